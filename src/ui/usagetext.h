#pragma once
// The usage text: a text file read whole, split into lines at each CR LF,
// lone CR or lone LF. Each language has its own: "hex.txt" in CP932 in
// Japanese, "hex.en.txt" in UTF-8 in English.

#include "settings/language.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavolin {

// The largest usage text read. Anything larger is no usage text, and the
// window would be frozen while it lays out the lines.
inline constexpr qint64 kUsageTextLimit = 4 * 1024 * 1024;

// The usage text of one language: its file's name and its bytes' encoding.
struct UsageTextFile {
  QString name;         // "hex.txt"
  const char *encoding; // "CP932"
};

UsageTextFile UsageTextFileFor(Language language);

// The lines of the bytes (CP932 unless told otherwise); a line break at the
// very end opens no line.
QStringList UsageLines(const QByteArray &bytes, const char *encoding = "CP932");

// Reads the file. Only a regular file of at most kUsageTextLimit bytes is
// read; a FIFO, a device or a directory is never opened for reading (it
// could block forever). Anything else throws std::runtime_error with
// "ファイル %s は開けません", the name as given, and the reason after it.
QStringList LoadUsageText(const QString &fileName, const char *encoding = "CP932");

// The copy of the usage text installed with the program, found from the
// program's own folder (bin/../share/tavolin/hex.txt), so that it follows
// the program wherever the installation was put: of the language in use,
// or of `file`.
QString InstalledUsageTextPath();
QString InstalledUsageTextPath(const UsageTextFile &file);

// Where the README installed with the program is: found from the program's
// own folder (bin/../share/doc/tavolin/README.md) when it is there, else
// where the Debian package puts it, /usr/share/doc/tavolin/README.md.
QString ReadmePath();

// The usage window's text: the file of the language in use (or `file`) from
// the current directory; when there is none, the installed copy at
// `installedCopy`. A file in the current directory that cannot be read is
// reported, not passed over. When neither exists the failure names the
// file by its name alone ("hex.txt").
QStringList LoadUsageTextOrInstalled(const QString &installedCopy);
QStringList LoadUsageTextOrInstalled(const UsageTextFile &file, const QString &installedCopy);

} // namespace tavolin
