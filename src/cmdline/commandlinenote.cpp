#include "commandlinenote.h"

#include "settings/language.h"
#include "settings/nativetext.h"
#include "settings/quotedtext.h"

#include <cstdio>

namespace tavolin {

QString NoteMessage(const CommandLineNote &note) {
  const QString position = QString::number(note.position);
  if (note.used.isEmpty()) // an argument that is not read at all
    return Tr("CommandLine", "引数%1 \"%2\": %3")
        .arg(position, QuotedText(note.given), note.reason);
  return Tr("CommandLine", "引数%1 \"%2\": %3。代わりに %4 を使います")
      .arg(position, QuotedText(note.given), note.reason, QuotedText(note.used));
}

void PrintNotes(const QList<CommandLineNote> &notes) {
  // A file name in the given text reads as the bytes the user gave.
  for (const CommandLineNote &note : notes)
    std::fprintf(stderr, "tavolin: %s\n",
                 NativeForMessage(FinishedSentence(NoteMessage(note))).constData());
  std::fflush(stderr);
}

} // namespace tavolin
