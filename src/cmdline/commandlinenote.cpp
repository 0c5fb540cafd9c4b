#include "commandlinenote.h"

#include "settings/nativetext.h"
#include "settings/quotedtext.h"

#include <cstdio>

namespace tavolin {

QString NoteMessage(const CommandLineNote &note) {
  const QString head =
      QStringLiteral("引数%1 \"%2\": %3").arg(note.position).arg(QuotedText(note.given), note.reason);
  if (note.used.isEmpty())
    return head; // an argument that is not read at all
  return head + QStringLiteral("。代わりに %1 を使います").arg(QuotedText(note.used));
}

void PrintNotes(const QList<CommandLineNote> &notes) {
  // A file name in the given text reads as the bytes the user gave.
  for (const CommandLineNote &note : notes)
    std::fprintf(stderr, "tavolin: %s\n", NativeForMessage(NoteMessage(note)).constData());
  std::fflush(stderr);
}

} // namespace tavolin
