#pragma once
// What the reader of a settings command line did not take as written: an
// argument that was no number and let a fallback apply, a value clamped to
// its range, a word it does not know and ignored. The reader only collects
// them; a batch run prints them, one line each.

#include <QList>
#include <QString>

namespace tavolin {

struct CommandLineNote {
  int position = 0; // 1-based, as in the format
  QString given;    // the argument as it was given
  QString used;     // the value the setting took instead; empty: not read
  QString reason;   // why the argument was not taken as written

  bool operator==(const CommandLineNote &) const = default;
};

// "引数13 "12.5": 整数ではありません。代わりに ... を使います"
QString NoteMessage(const CommandLineNote &note);

// One "tavolin: " line on stderr for each note, in order.
void PrintNotes(const QList<CommandLineNote> &notes);

} // namespace tavolin
