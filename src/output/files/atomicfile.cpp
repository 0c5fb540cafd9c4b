#include "atomicfile.h"

#include "output/files/fileattributes.h"
#include "output/files/flushbehind.h"
#include "output/files/interruptcleanup.h"
#include "output/files/targetresolve.h"
#include "output/outputerror.h"
#include "settings/language.h"
#include "settings/nativetext.h"

#include <QRandomGenerator>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace tavolin {

namespace {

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

// Short, so that a target whose name is as long as names may be still gets
// one; hidden, so that a listing does not show it.
QByteArray HiddenName() {
  return ".tavolin-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

bool SameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the process may write to what fd refers to, by the real user as
// access() tells.
bool MayWrite(int fd) {
  if (::faccessat(fd, "", W_OK, AT_EMPTY_PATH) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS)
    return false;
  return ::access(DescriptorPath(fd).constData(), W_OK) == 0;
}

// The kernel's rule for FIFOs and devices in shared folders (as with
// fs.protected_fifos=2), whatever the system's setting: another user's node
// there would take the sheet to whoever reads it.
int MayWriteInto(const ResolvedTarget &target) {
  if (target.throughDescriptorLink)
    return 0;
  struct stat dir;
  if (::fstat(target.folder.Get(), &dir) != 0)
    return errno;
  const bool shared = S_ISDIR(dir.st_mode) && (dir.st_mode & S_ISVTX) &&
                      (dir.st_mode & (S_IWOTH | S_IWGRP));
  if (shared && target.st.st_uid != ::geteuid() && target.st.st_uid != dir.st_uid)
    return EACCES;
  return 0;
}

} // namespace

void AtomicFile::Fail(const QString &reason) {
  throw FileCreateError(path_, reason);
}

void AtomicFile::FailWithErrno(int error) { Fail(SystemReason(error)); }

AtomicFile::AtomicFile(const QString &path, std::chrono::milliseconds fifoWait)
    : path_(path), fifoWait_(fifoWait) {
  const std::optional<QByteArray> name = EncodeNative(path);
  if (!name)
    FailWithErrno(EILSEQ);
  if (name->isEmpty())
    FailWithErrno(ENOENT);

  ResolvedTarget target;
  if (const int error = ResolveTarget(*name, target)) {
    if (error == EISDIR)
      Fail(Tr("Files", "フォルダです"));
    FailWithErrno(error);
  }
  const struct stat &st = target.st;
  if (target.file.Valid()) {
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) {
      if (const int refused = MayWriteInto(target))
        FailWithErrno(refused);
      KeepInPlace(std::move(target), false);
      return;
    }
    if (S_ISDIR(st.st_mode))
      Fail(Tr("Files", "フォルダです"));
    if (S_ISBLK(st.st_mode))
      Fail(Tr("Files", "ブロックデバイスには書き込みません"));
    if (S_ISSOCK(st.st_mode))
      Fail(Tr("Files", "ソケットには書き込めません"));
    if (!S_ISREG(st.st_mode))
      Fail(Tr("Files", "通常のファイルではありません"));
    if (target.throughDescriptorLink) {
      KeepInPlace(std::move(target), true);
      return;
    }
    // A file that may not be written to is not replaced either.
    if (!MayWrite(target.file.Get()))
      FailWithErrno(errno);
    original_ = std::move(target.file);
    old_ = st;
  }
  folder_ = std::move(target.folder);
  name_ = target.name;
  OpenReplacement();
  const int fd = fd_;
  try {
    behind_ = std::make_unique<FlushBehind>(
        [fd] { return ::fdatasync(fd) == 0 ? 0 : errno; });
  } catch (const std::system_error &e) {
    DropTemporary();
    FailWithErrno(e.code().value());
  }
}

void AtomicFile::KeepInPlace(ResolvedTarget &&target, bool empty) {
  stream_ = true;
  emptyInPlace_ = empty;
  folder_ = std::move(target.folder);
  name_ = target.name;
  original_ = std::move(target.file);
  old_ = target.st;
}

// Reopens what the target's descriptor refers to for writing, through the
// descriptor, so that no other file can take its name in between. A FIFO
// is opened without waiting and tried again until its reader comes or the
// time is up: a run in a script must not hang on a pipe nobody reads.
void AtomicFile::OpenInPlace() {
  const bool fifo = S_ISFIFO(old_.st_mode);
  const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | (emptyInPlace_ ? O_TRUNC : 0) |
                    (fifo ? O_NONBLOCK : 0);
  const bool reopen = DescriptorPathsWork();
  // Without /proc: the name once more, no link followed, kept only when it
  // is the file that was checked.
  const QByteArray name = reopen ? DescriptorPath(original_.Get()) : name_;
  const int from = reopen ? AT_FDCWD : folder_.Get();
  const auto deadline = std::chrono::steady_clock::now() + fifoWait_;
  for (;;) {
    fd_ = ::openat(from, name.constData(), flags | (reopen ? 0 : O_NOFOLLOW));
    if (fd_ >= 0 || (errno != EINTR && !(fifo && errno == ENXIO)))
      break;
    if (errno == ENXIO) {
      if (std::chrono::steady_clock::now() >= deadline)
        Fail(Tr("Files", "FIFO を読むプロセスが %1 秒待っても現れません")
                 .arg(std::chrono::duration_cast<std::chrono::seconds>(fifoWait_).count()));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  if (fd_ < 0)
    FailWithErrno(errno);
  struct stat opened;
  if ((!reopen && (::fstat(fd_, &opened) != 0 || !SameFile(opened, old_))) ||
      (fifo && ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0)) {
    ::close(std::exchange(fd_, -1));
    Fail(Tr("Files", "書き込みの間にファイルが入れ替わりました"));
  }
}

void AtomicFile::OpenReplacement() {
  const bool replacing = original_.Valid();
  // Unnamed: nothing to leave behind, nothing another process could open.
  // Linking it in needs /proc.
  if (DescriptorPathsWork()) {
    fd_ = ::openat(folder_.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC,
                   replacing ? 0600 : 0666);
    if (fd_ >= 0) {
      unnamed_ = true;
      return;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
      FailWithErrno(errno);
  }
  // A named one, private while it is written; a new file has the mode of
  // any new file (0666 less the umask) from the start.
  for (int attempt = 0; fd_ < 0; ++attempt) {
    const RemovalHold hold;
    const QByteArray name = HiddenName();
    fd_ = ::openat(folder_.Get(), name.constData(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   replacing ? 0600 : 0666);
    if (fd_ >= 0) {
      temporary_ = name;
      temporaryKey_ = RemoveOnInterrupt(hold, folder_.Get(), name);
    } else if (errno != EEXIST || attempt >= 100) {
      FailWithErrno(errno);
    }
  }
}

void AtomicFile::DropTemporary() {
  behind_.reset(); // no flush may outlive the descriptor
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  if (!temporary_.isEmpty()) {
    const RemovalHold hold;
    (void)::unlinkat(folder_.Get(), temporary_.constData(), 0);
    ForgetRemoval(hold, temporaryKey_);
    temporary_.clear();
  }
}

AtomicFile::~AtomicFile() { DropTemporary(); }

void AtomicFile::Write(const char *data, qint64 size) {
  if (fd_ < 0 && stream_ && original_.Valid())
    OpenInPlace();
  if (fd_ < 0)
    FailWithErrno(EBADF);
  if (!WriteAll(fd_, data, size))
    FailWithErrno(errno);
  if (behind_)
    behind_->Written(size);
}

void AtomicFile::Restart() {
  if (fd_ < 0 || IsStream())
    FailWithErrno(fd_ < 0 ? EBADF : ESPIPE);
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
    FailWithErrno(errno);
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

// Gives the unnamed file a hidden name, registered for removal on an
// interrupt until it has been renamed.
QByteArray AtomicFile::LinkUnderHiddenName(int &key) {
  const QByteArray from = DescriptorPath(fd_);
  for (int attempt = 0;; ++attempt) {
    const RemovalHold hold;
    const QByteArray name = HiddenName();
    if (::linkat(AT_FDCWD, from.constData(), folder_.Get(), name.constData(),
                 AT_SYMLINK_FOLLOW) == 0) {
      key = RemoveOnInterrupt(hold, folder_.Get(), name);
      return name;
    }
    if (errno != EEXIST || attempt >= 100)
      FailWithErrno(errno);
  }
}

void AtomicFile::PutInPlace() {
  const bool replacing = original_.Valid();
  if (unnamed_ && !replacing) {
    // Fails rather than replace a file that took the name meanwhile.
    if (::linkat(AT_FDCWD, DescriptorPath(fd_).constData(), folder_.Get(),
                 name_.constData(), AT_SYMLINK_FOLLOW) != 0)
      FailWithErrno(errno);
    unnamed_ = false;
    return;
  }
  if (unnamed_) {
    temporary_ = LinkUnderHiddenName(temporaryKey_);
    unnamed_ = false;
  }
  if (replacing) {
    // Only the file that was checked is replaced.
    struct stat now;
    if (::fstatat(folder_.Get(), name_.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        !SameFile(now, old_))
      Fail(Tr("Files", "書き込みの間にファイルが入れ替わりました"));
  }
  const RemovalHold hold;
  int renamed = ::renameat2(folder_.Get(), temporary_.constData(), folder_.Get(),
                            name_.constData(), replacing ? 0 : RENAME_NOREPLACE);
  if (renamed != 0 && errno == EINVAL && !replacing)
    renamed = ::renameat(folder_.Get(), temporary_.constData(), folder_.Get(),
                         name_.constData());
  if (renamed != 0)
    FailWithErrno(errno);
  ForgetRemoval(hold, temporaryKey_);
  temporary_.clear();
}

void AtomicFile::Commit() {
  if (fd_ < 0 && stream_ && original_.Valid())
    OpenInPlace();
  if (fd_ < 0)
    FailWithErrno(EBADF);
  if (IsStream()) {
    const int fd = fd_;
    fd_ = -1;
    original_.Reset(); // done: never opened again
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
  if (original_.Valid()) {
    if (const int error = TakeOverAttributes(
            DescriptorPathsWork() ? DescriptorPath(original_.Get()) : QByteArray(), old_, fd_))
      FailWithErrno(error);
  }
  PutInPlace();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR)
    FailWithErrno(errno);
}

} // namespace tavolin
