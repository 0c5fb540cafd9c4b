/*
 * Finds the usage text for a language, reads it within a size limit and splits it into lines.
 * ReadRegularFile() returns a failure as data instead of throwing, because
 * LoadUsageTextOrInstalled() must recognise a missing file and try the installed copy first. Only
 * when the final result is known does Refuse() turn a failure into an exception; otherwise
 * UsageLines() decodes the bytes.
 */
#include "usagetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tavolin {

namespace {

// At most one of error and reason is set. When neither is, bytes holds the whole file, which may
// be empty.
struct ReadResult {
  QByteArray bytes;
  int error = 0;     // errno of a failed open or read, else 0
  QString reason;    // why the file was refused, when it was
};

// Closes the descriptor on every way out of ReadRegularFile(). Copying is deleted because two
// owners would close the same number twice.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

ReadResult ReadRegularFile(const QString &fileName) {
  ReadResult result;
  // O_NONBLOCK: opening a FIFO for reading must not wait for a writer. It
  // changes nothing for a regular file, the only kind that is read.
  Descriptor fd(::open(QFile::encodeName(fileName).constData(),
                       O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    // errno is saved before another call can overwrite it.
    result.error = errno;
    return result;
  }
  struct stat st {};
  // Asking the open descriptor, not the name, makes the checks apply to the very file that is
  // read, even if the name is given to another file meanwhile.
  if (::fstat(fd.get(), &st) != 0) {
    result.error = errno;
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.reason = S_ISDIR(st.st_mode) ? Tr("UsageText", "フォルダです")
                                         : Tr("UsageText", "通常のファイルではありません");
    return result;
  }
  const QString tooLarge = Tr("UsageText", "%1 MB を超えています")
                               .arg(kUsageTextLimit / (1024 * 1024));
  // Exactly 4194304 bytes are still accepted; one more is refused.
  if (st.st_size > kUsageTextLimit) {
    result.reason = tooLarge;
    return result;
  }
  // The file may grow while it is read: read to its end, but stop as soon
  // as more than the limit has come.
  result.bytes.reserve(qsizetype(st.st_size));
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    // A signal interrupted the read before any byte came, so it is simply tried again.
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      result.error = errno;
      // What was read before the failure is dropped, so a failed result carries no partial text.
      result.bytes.clear();
      return result;
    }
    if (n == 0)
      return result;
    result.bytes.append(chunk, n);
    if (result.bytes.size() > kUsageTextLimit) {
      result.bytes.clear();
      result.reason = tooLarge;
      return result;
    }
  }
}

// A system error takes precedence over a reason. strerror() answers in the locale's encoding,
// hence fromLocal8Bit().
[[noreturn]] void Refuse(const QString &fileName, const ReadResult &result) {
  const QString reason = result.error != 0
                             ? QString::fromLocal8Bit(std::strerror(result.error))
                             : result.reason;
  throw std::runtime_error(Tr("UsageText", "ファイル %1 は開けません（%2）")
                               .arg(fileName, reason)
                               .toStdString());
}

} // namespace

UsageTextFile UsageTextFileFor(Language language) {
  if (language == Language::Japanese)
    return {QStringLiteral("hex.txt"), "CP932"};
  return {QStringLiteral("hex.en.txt"), "UTF-8"};
}

// Breaks are looked for after decoding, in characters and not in bytes. "a", CR LF, CR, "b" gives
// three lines: "a", an empty one and "b".
QStringList UsageLines(const QByteArray &bytes, const char *encoding) {
  QStringDecoder decode(encoding);
  const QString text = decode(bytes);
  QStringList lines;
  QString line;
  for (qsizetype k = 0; k < text.size(); ++k) {
    const QChar c = text[k];
    if (c == u'\r' || c == u'\n') {
      lines.append(line);
      line.clear();
      // The LF of a CR LF pair is skipped here, or it would add an empty line.
      if (c == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n')
        ++k;
    } else {
      line.append(c);
    }
  }
  // Keeps a last line that has no break after it.
  if (!line.isEmpty())
    lines.append(line);
  return lines;
}

QStringList LoadUsageText(const QString &fileName, const char *encoding) {
  const ReadResult result = ReadRegularFile(fileName);
  if (result.error != 0 || !result.reason.isEmpty())
    Refuse(fileName, result);
  return UsageLines(result.bytes, encoding);
}

QString InstalledUsageTextPath() {
  return InstalledUsageTextPath(UsageTextFileFor(CurrentLanguage()));
}

QString InstalledUsageTextPath(const UsageTextFile &file) {
  return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/" TAVOLIN_DATA_FROM_BIN "/") + file.name);
}

QString ReadmePath() {
  const QString installed = QDir::cleanPath(
      QCoreApplication::applicationDirPath() +
      QStringLiteral("/" TAVOLIN_DOC_FROM_BIN "/README.md"));
  // The fallback path is returned without a look at whether it exists.
  return QFileInfo(installed).isFile() ? installed
                                       : QStringLiteral("/usr/share/doc/tavolin/README.md");
}

QStringList LoadUsageTextOrInstalled(const QString &installedCopy) {
  return LoadUsageTextOrInstalled(UsageTextFileFor(CurrentLanguage()), installedCopy);
}

QStringList LoadUsageTextOrInstalled(const UsageTextFile &file, const QString &installedCopy) {
  const QString &local = file.name;
  // The bare file name is relative, so it is looked up in the current directory.
  ReadResult result = ReadRegularFile(local);
  QString name = local;
  // Only a missing local file leads on to the installed copy; a folder of that name or a lack of
  // permission keeps its own failure.
  if (result.error == ENOENT && !installedCopy.isEmpty()) {
    ReadResult installed = ReadRegularFile(installedCopy);
    // With no installed copy either, the user is told about the file the
    // usage text is known by, not about a path inside the installation.
    if (installed.error != ENOENT) {
      // This also takes over a failure other than a missing file, such as EACCES, and the message
      // then names the installed path.
      result = std::move(installed);
      name = installedCopy;
    }
  }
  if (result.error != 0 || !result.reason.isEmpty())
    Refuse(name, result);
  return UsageLines(result.bytes, file.encoding);
}

} // namespace tavolin
