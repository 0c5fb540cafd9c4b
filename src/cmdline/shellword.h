#pragma once
// One argument written so that a POSIX shell (sh, dash, bash, zsh) hands the
// program back exactly its bytes, and expands, substitutes or runs nothing
// of the argument's own text.

#include <QString>
#include <QStringView>

namespace tavolin {

// The argument as a shell word. Text made only of characters that no shell
// treats specially anywhere in a word stays plain; anything else, the empty
// argument included, goes between single quotes, a single quote being
// written '\''. A byte that is no part of valid UTF-8 (see nativetext.h)
// cannot travel as text on the clipboard: it is written as an octal escape
// for the shell's built-in printf, "$(printf '\351')", whose output is that
// byte alone. Only that fixed text of digits is ever substituted.
QString ShellWord(QStringView argument);

} // namespace tavolin
