#pragma once
// The usage text: a CP932 text file read whole, split into lines at each
// CR LF, lone CR or lone LF.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavolin {

// The largest usage text read. Anything larger is no usage text, and the
// window would be frozen while it lays out the lines.
inline constexpr qint64 kUsageTextLimit = 4 * 1024 * 1024;

// The lines of CP932 bytes; a line break at the very end opens no line.
QStringList UsageLines(const QByteArray &bytes);

// Reads the file. Only a regular file of at most kUsageTextLimit bytes is
// read; a FIFO, a device or a directory is never opened for reading (it
// could block forever). Anything else throws std::runtime_error with
// "ファイル %s は開けません", the name as given, and the reason after it.
QStringList LoadUsageText(const QString &fileName);

// The copy of the usage text installed with the program, found from the
// program's own folder (bin/../share/tavolin/hex.txt), so that it follows
// the program wherever the installation was put.
QString InstalledUsageTextPath();

// Where the README installed with the program is: found from the program's
// own folder (bin/../share/doc/tavolin/README.md) when it is there, else
// where the Debian package puts it, /usr/share/doc/tavolin/README.md.
QString ReadmePath();

// The usage window's text: "hex.txt" from the current directory; when there
// is none, the installed copy at `installedCopy`. A "hex.txt" in the current
// directory that cannot be read is reported, not passed over. When neither
// exists the failure names "hex.txt".
QStringList LoadUsageTextOrInstalled(const QString &installedCopy);

} // namespace tavolin
