#include "atomicfile.h"

#include "flushbehind.h"
#include "outputerror.h"
#include "settings/nativetext.h"

#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavolin {

namespace {

constexpr int kMaxLinks = 40; // as the kernel allows when it follows links

QByteArray Folder(const QByteArray &path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0)
    return ".";
  if (slash == 0)
    return "/";
  return path.left(slash);
}

// Where a symbolic link leads, followed to the end, also when the end does not
// exist yet (writing through a dangling link makes the file it names).
// Returns the path itself when it is no link. Sets errno and returns an empty
// array on failure.
QByteArray FollowLinks(QByteArray path) {
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
      return errno == ENOENT ? path : QByteArray();
    if (!S_ISLNK(st.st_mode))
      return path;
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(path.constData(), target.data(), target.size());
    if (n < 0)
      return {};
    if (n >= target.size()) {
      errno = ENAMETOOLONG;
      return {};
    }
    target.truncate(n);
    path = target.startsWith('/') ? target : Folder(path) + '/' + target;
  }
  errno = ELOOP;
  return {};
}

// Writes fully; retries after signals and partial writes. False with errno set.
bool WriteAll(int fd, const char *data, qint64 size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size_t(size));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

} // namespace

void AtomicFile::Fail(const QString &reason) {
  throw FileCreateError(path_, reason);
}

void AtomicFile::FailWithErrno(int error) { Fail(SystemReason(error)); }

AtomicFile::AtomicFile(const QString &path) : path_(path) {
  const std::optional<QByteArray> name = EncodeNative(path);
  if (!name)
    FailWithErrno(EILSEQ);
  if (name->isEmpty())
    FailWithErrno(ENOENT);

  struct stat st;
  const bool exists = ::stat(name->constData(), &st) == 0;
  if (!exists && errno != ENOENT)
    FailWithErrno(errno);

  if (exists && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
    // A FIFO blocks here until its reader opens it.
    do
      fd_ = ::open(name->constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
      FailWithErrno(errno);
    stream_ = true;
    return;
  }
  if (exists && S_ISDIR(st.st_mode))
    Fail(QStringLiteral("フォルダです"));
  if (exists && S_ISBLK(st.st_mode))
    Fail(QStringLiteral("ブロックデバイスには書き込みません"));
  if (exists && S_ISSOCK(st.st_mode))
    Fail(QStringLiteral("ソケットには書き込めません"));
  if (exists && !S_ISREG(st.st_mode))
    Fail(QStringLiteral("通常のファイルではありません"));
  // A file that may not be written to is not replaced either.
  if (exists && ::access(name->constData(), W_OK) != 0)
    FailWithErrno(errno);

  target_ = FollowLinks(*name);
  if (target_.isEmpty())
    FailWithErrno(errno);

  // The temporary file lies in the target's folder, so that renaming it over
  // the target is one step of the file system. Its name is short, so that a
  // target whose name is as long as names may be still gets one.
  const QByteArray folder = Folder(target_);
  for (int attempt = 0; fd_ < 0; ++attempt) {
    temporary_ = folder + "/.tavolin-" +
                 QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    // The mode is that of a new file: 0666 less the umask.
    fd_ = ::open(temporary_.constData(),
                 O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && (errno != EEXIST || attempt >= 100)) {
      const int error = errno;
      temporary_.clear();
      FailWithErrno(error);
    }
  }
  if (exists) {
    // The owner first: changing it clears the set-user and set-group bits.
    // A process that may not give the file away keeps what it may: the group
    // when it belongs to it, else its own.
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0 &&
        ::fchown(fd_, uid_t(-1), st.st_gid) != 0) {
      // Neither: the file stays the process's own, which is no failure.
    }
    if (::fchmod(fd_, st.st_mode & 07777) != 0) {
      const int error = errno;
      ::close(fd_);
      fd_ = -1;
      ::unlink(temporary_.constData());
      temporary_.clear();
      FailWithErrno(error);
    }
  }
  const int fd = fd_;
  behind_ = std::make_unique<FlushBehind>(
      [fd] { return ::fdatasync(fd) == 0 ? 0 : errno; });
}

AtomicFile::~AtomicFile() {
  behind_.reset(); // no flush may outlive the descriptor
  if (fd_ >= 0)
    ::close(fd_);
  if (!temporary_.isEmpty())
    ::unlink(temporary_.constData());
}

void AtomicFile::Write(const char *data, qint64 size) {
  if (fd_ < 0)
    FailWithErrno(EBADF);
  if (!WriteAll(fd_, data, size))
    FailWithErrno(errno);
  if (behind_)
    behind_->Written(size);
}

bool AtomicFile::WritesInPlace(const QString &path) {
  const std::optional<QByteArray> name = EncodeNative(path);
  struct stat st;
  return name && !name->isEmpty() && ::stat(name->constData(), &st) == 0 &&
         (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
}

void AtomicFile::WriteAt(qint64 offset, const char *data, qint64 size) {
  if (fd_ < 0 || IsStream())
    FailWithErrno(fd_ < 0 ? EBADF : ESPIPE);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd_, data, size_t(size), off_t(offset));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      FailWithErrno(errno);
    }
    data += n;
    size -= n;
    offset += n;
  }
}

void AtomicFile::Commit() {
  if (fd_ < 0)
    FailWithErrno(EBADF);
  if (IsStream()) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
      FailWithErrno(errno);
    return;
  }
  // The data reaches the disk before the name points to it, so that a crash
  // leaves the old file or the new one, never a part.
  const int behind = behind_ ? behind_->Stop() : 0;
  if (::fdatasync(fd_) != 0)
    FailWithErrno(errno);
  if (behind != 0)
    FailWithErrno(behind);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0)
    FailWithErrno(errno);
  if (::rename(temporary_.constData(), target_.constData()) != 0)
    FailWithErrno(errno);
  temporary_.clear();
}

} // namespace tavolin
