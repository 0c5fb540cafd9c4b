#pragma once
// Writes an output file whole or not at all where the target allows it.
//
// A new name or an existing regular file: the data goes to a file of its own
// in the target's folder, unnamed where the file system allows it, which is
// flushed to disk (a piece at a time while it is written) and put in place
// only once everything has been written. An existing file survives any
// failure untouched; it is replaced only if the name still refers to the
// file that was checked, and its replacement takes over its mode, owner,
// group, access control list and extended attributes without widening
// access (see fileattributes.h). A symbolic link stays a link: the file it
// points to is replaced (see targetresolve.h for which links are followed).
// A new name is never put over a file that appeared while writing.
//
// An existing FIFO or character device (a pipe, a terminal) is not replaced
// but written into, in order, once the first bytes are written (so that a
// writer can refuse its sheet before a FIFO's reader is waited for, and
// waits at most kFifoWait for one). In a sticky folder that others may
// write to, only the caller's own node or the folder owner's is written
// into. Such a target cannot seek, and what has been written before a
// failure has gone. So is a regular file reached through a
// descriptor's link (/dev/stdout, /proc/self/fd/N): it is emptied and
// written from the start, as a shell's ">" does, because no name of it can
// be replaced safely (it may have none left).
//
// A directory, a block device or a socket is refused.
//
// A temporary file that has a name is removed when an interrupt ends the
// process (see interruptcleanup.h).

#include "output/files/uniquefd.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <memory>
#include <sys/stat.h>

namespace tavolin {

class FlushBehind;
struct ResolvedTarget;

class AtomicFile {
public:
  // Looks the target up once and opens the temporary file; a FIFO or device
  // is opened by the first Write or Commit. Throws FileCreateError, with the
  // reason, when it cannot.
  explicit AtomicFile(const QString &path,
                      std::chrono::milliseconds fifoWait = kFifoWait);
  static constexpr std::chrono::milliseconds kFifoWait{10000};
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
  // Empties what has been written, to write it again from the start; only
  // where the target is no stream. Throws FileCreateError.
  void Restart();
  // Writes bytes over what was written at offset, within what has been
  // written; only where the target is no stream. Throws FileCreateError.
  void WriteAt(qint64 offset, const char *data, qint64 size);

private:
  [[noreturn]] void Fail(const QString &reason);
  [[noreturn]] void FailWithErrno(int error);
  void KeepInPlace(ResolvedTarget &&target, bool empty);
  void OpenInPlace();
  void OpenReplacement();
  QByteArray LinkUnderHiddenName(int &key);
  void PutInPlace();
  void DropTemporary();

  QString path_;      // as given, for messages
  UniqueFd folder_;   // where the target's name lies
  QByteArray name_;   // the target's name in it
  UniqueFd original_; // the file checked, when one has the name
  struct stat old_ {}; // its status
  QByteArray temporary_; // a named temporary file until it is in place
  int temporaryKey_ = -1; // its registration for removal on an interrupt
  bool unnamed_ = false;  // the temporary file has no name yet
  bool stream_ = false;   // writing straight into the target
  bool emptyInPlace_ = false; // emptied when opened in place
  std::chrono::milliseconds fifoWait_;
  int fd_ = -1;
  // Flushes the temporary file while it is written.
  std::unique_ptr<FlushBehind> behind_;
};

} // namespace tavolin
