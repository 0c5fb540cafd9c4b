#pragma once
// Writes a file whole or not at all: the data goes to a temporary file
// beside the target, which replaces the target only once everything has been
// written and flushed. An existing file survives any failure untouched.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QSaveFile;

namespace tavolin {

class AtomicFile {
public:
  // Opens the temporary file; throws FileCreateError when it cannot.
  explicit AtomicFile(const QString &path);
  ~AtomicFile(); // discards the temporary file unless committed
  AtomicFile(const AtomicFile &) = delete;
  AtomicFile &operator=(const AtomicFile &) = delete;

  // Appends bytes; throws FileCreateError on a failed write (a full disk).
  void Write(const char *data, qint64 size);
  void Write(const QByteArray &bytes) { Write(bytes.constData(), bytes.size()); }
  // Flushes to disk and replaces the target; throws FileCreateError.
  void Commit();

private:
  QString path_;
  std::unique_ptr<QSaveFile> file_;
};

} // namespace tavolin
