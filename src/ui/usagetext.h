#pragma once
// The usage text: a CP932 text file read whole, split into lines at each
// CR LF, lone CR or lone LF.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavolin {

// The lines of CP932 bytes; a line break at the very end opens no line.
QStringList UsageLines(const QByteArray &bytes);

// Reads the file; a file that cannot be opened throws std::runtime_error
// with "ファイル %s は開けません" and the name as given.
QStringList LoadUsageText(const QString &fileName);

} // namespace tavolin
