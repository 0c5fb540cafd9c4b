#pragma once
// User input (an argument, a file or queue name, an option's value) as a
// one-line message shows it: unchanged when it holds no control character,
// else quoted as a shell would read it back ('a'$'\n''b'), so that a newline
// cannot split the message, forge a line of its own, nor an escape sequence
// reach the terminal. Every message that quotes input puts it through this.

#include <QString>
#include <QStringView>

namespace tavolin {

QString QuotedText(QStringView text);

} // namespace tavolin
