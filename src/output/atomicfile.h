#pragma once
// Writes an output file whole or not at all where the target allows it.
//
// A new name or an existing regular file: the data goes to a temporary file
// beside the target, which is flushed to disk (a piece at a time while it is
// written) and renamed over the target only once everything has been
// written. An existing file survives any
// failure untouched, and its replacement keeps its mode and, where the
// process may set them, its owner and group. A symbolic link stays a link:
// the file it points to is replaced.
//
// An existing FIFO or character device (a pipe, /dev/stdout, a terminal) is
// not replaced but written into, in order: such a target cannot seek, and
// what has been written before a failure has gone.
//
// A directory, a block device or a socket is refused.

#include <QByteArray>
#include <QString>
#include <memory>

namespace tavolin {

class FlushBehind;

class AtomicFile {
public:
  // Opens the temporary file, or the FIFO or device itself (which waits for
  // a FIFO's reader). Throws FileCreateError, with the reason, when it cannot.
  explicit AtomicFile(const QString &path);
  ~AtomicFile(); // removes the temporary file unless committed
  AtomicFile(const AtomicFile &) = delete;
  AtomicFile &operator=(const AtomicFile &) = delete;

  // Appends bytes; throws FileCreateError on a failed write (a full disk).
  void Write(const char *data, qint64 size);
  void Write(const QByteArray &bytes) { Write(bytes.constData(), bytes.size()); }
  // Finishes the file: flushes it to disk and puts it in place, or closes
  // the stream. Throws FileCreateError.
  void Commit();

  // True when the target is written straight into and cannot seek.
  bool IsStream() const { return stream_; }
  // True when an AtomicFile for path would write straight into it: an
  // existing FIFO or character device. Tells before opening, which waits
  // for a FIFO's reader.
  static bool WritesInPlace(const QString &path);
  // Writes bytes over what was written at offset, within what has been
  // written; only where the target is no stream. Throws FileCreateError.
  void WriteAt(qint64 offset, const char *data, qint64 size);

private:
  [[noreturn]] void Fail(const QString &reason);
  [[noreturn]] void FailWithErrno(int error);

  QString path_;     // as given, for messages
  QByteArray target_; // the file to replace, links resolved
  QByteArray temporary_; // until it has been renamed or removed
  bool stream_ = false;  // writing straight into the target
  int fd_ = -1;
  // Flushes the temporary file while it is written.
  std::unique_ptr<FlushBehind> behind_;
};

} // namespace tavolin
