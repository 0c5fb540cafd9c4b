#include "targetresolve.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace tavolin {

namespace {

constexpr int kMaxLinks = 40; // as many as the kernel follows

void Split(const QByteArray &path, QByteArray &folder, QByteArray &last) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) {
    folder = ".";
    last = path;
    return;
  }
  folder = slash == 0 ? QByteArray("/") : path.left(slash);
  last = path.mid(slash + 1);
}

// The kernel's rule for following a link that lies in a sticky folder
// everyone may write to, applied whatever the system's setting: another
// user could have put it there to lead the caller's write elsewhere.
int MayFollow(int folder, const struct stat &link) {
  struct stat dir;
  if (::fstat(folder, &dir) != 0)
    return errno;
  const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
  if (shared && link.st_uid != ::geteuid() && link.st_uid != dir.st_uid)
    return EACCES;
  return 0;
}

bool InProc(int folder) {
  struct statfs fs;
  return ::fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The text of the link that fd has open; empty with errno set on failure.
QByteArray LinkText(int fd) {
  QByteArray text(4096, '\0');
  const ssize_t n = ::readlinkat(fd, "", text.data(), size_t(text.size()));
  if (n < 0)
    return {};
  if (n >= text.size()) {
    errno = ENAMETOOLONG;
    return {};
  }
  if (n == 0) {
    errno = ENOENT;
    return {};
  }
  text.truncate(n);
  return text;
}

} // namespace

QByteArray DescriptorPath(int fd) {
  return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

bool DescriptorPathsWork() { return ::access("/proc/self/fd", X_OK) == 0; }

int ResolveTarget(const QByteArray &path, ResolvedTarget &target) {
  UniqueFd base; // the folder a relative link text starts from
  QByteArray rest = path;
  for (int links = 0;;) {
    const int from = base.Valid() ? base.Get() : AT_FDCWD;
    if (rest.isEmpty())
      return ENOENT;
    if (rest.endsWith('/')) {
      const UniqueFd dir(::openat(from, rest.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      return dir.Valid() ? EISDIR : errno;
    }
    QByteArray folderName, last;
    Split(rest, folderName, last);
    UniqueFd folder(::openat(from, folderName.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid())
      return errno;
    UniqueFd file(::openat(folder.Get(), last.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!file.Valid() && errno != ENOENT)
      return errno;
    struct stat st {};
    if (file.Valid() && ::fstat(file.Get(), &st) != 0)
      return errno;
    if (!file.Valid() || !S_ISLNK(st.st_mode)) {
      target.folder = std::move(folder);
      target.name = last;
      target.file = std::move(file);
      target.st = st;
      return 0;
    }
    if (++links > kMaxLinks)
      return ELOOP;
    if (const int refused = MayFollow(folder.Get(), st))
      return refused;
    if (InProc(folder.Get())) {
      // Only the kernel knows where a descriptor's link leads; its text
      // may name another file or none ("pipe:[…]", "… (deleted)").
      UniqueFd behind(::openat(folder.Get(), last.constData(), O_PATH | O_CLOEXEC));
      if (!behind.Valid() || ::fstat(behind.Get(), &st) != 0)
        return errno;
      target.folder = std::move(folder);
      target.name = last;
      target.file = std::move(behind);
      target.st = st;
      target.throughDescriptorLink = true;
      return 0;
    }
    rest = LinkText(file.Get());
    if (rest.isEmpty())
      return errno;
    base = std::move(folder);
  }
}

} // namespace tavolin
