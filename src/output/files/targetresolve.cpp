#include "targetresolve.h"

#include <QList>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace tavolin {

namespace {

constexpr int kMaxLinks = 40; // as many as the kernel follows

// The kernel's rule for following a link that lies in a sticky folder
// everyone may write to, applied whatever the system's setting and to every
// link on the way: another user could have put it there to lead the
// caller's write elsewhere.
int MayFollow(int folder, const struct stat &link) {
  struct stat dir;
  if (::fstat(folder, &dir) != 0)
    return errno;
  if (IsSharedFolder(dir) && link.st_uid != ::geteuid() && link.st_uid != dir.st_uid)
    return EACCES;
  return 0;
}

// The names of a path in order; "" stands last for a path that ends in "/"
// (the folder itself).
void PushFront(std::deque<QByteArray> &names, const QByteArray &path) {
  QList<QByteArray> parts = path.split('/');
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    // Empty names between slashes mean nothing; a last one marks a folder.
    if (it->isEmpty() && !(it == parts.rbegin() && parts.size() > 1))
      continue;
    names.push_front(*it);
  }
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

bool IsSharedFolder(const struct stat &folder) {
  return S_ISDIR(folder.st_mode) && (folder.st_mode & S_ISVTX) &&
         (folder.st_mode & S_IWOTH);
}

// Walks the path one name at a time from opened folders, so that each link
// is seen, judged and followed here, never by the kernel behind our back.
int ResolveTarget(const QByteArray &path, ResolvedTarget &target) {
  if (path.isEmpty())
    return ENOENT;
  const auto openFolder = [](int from, const char *name) {
    return UniqueFd(::openat(from, name, O_PATH | O_DIRECTORY | O_CLOEXEC));
  };
  std::deque<QByteArray> names;
  PushFront(names, path);
  UniqueFd folder = openFolder(AT_FDCWD, path.startsWith('/') ? "/" : ".");
  if (!folder.Valid())
    return errno;
  int links = 0;
  while (!names.empty()) {
    const QByteArray name = names.front();
    names.pop_front();
    const bool last = names.empty();
    if (name.isEmpty() || name == "." || name == "..") {
      if (name == "..") {
        folder = openFolder(folder.Get(), "..");
        if (!folder.Valid())
          return errno;
      }
      if (last)
        return EISDIR; // the name of a folder
      continue;
    }
    UniqueFd file(::openat(folder.Get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!file.Valid() && (errno != ENOENT || !last))
      return errno;
    struct stat st {};
    if (file.Valid() && ::fstat(file.Get(), &st) != 0)
      return errno;
    // What the name leads to: the target when it is the last name, else
    // the next folder to look in.
    const auto reached = [&](UniqueFd &&what, bool throughDescriptor) {
      if (last) {
        target.folder = std::move(folder);
        target.name = name;
        target.file = std::move(what);
        target.st = st;
        target.throughDescriptorLink = throughDescriptor;
        return 0;
      }
      if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
      folder = std::move(what);
      return -1;
    };
    if (!file.Valid() || !S_ISLNK(st.st_mode)) {
      if (const int done = reached(std::move(file), false); done >= 0)
        return done;
      continue;
    }
    if (++links > kMaxLinks)
      return ELOOP;
    if (const int refused = MayFollow(folder.Get(), st))
      return refused;
    if (InProc(folder.Get())) {
      // Only the kernel knows where a descriptor's link leads; its text
      // may name another file or none ("pipe:[…]", "… (deleted)").
      UniqueFd behind(::openat(folder.Get(), name.constData(), O_PATH | O_CLOEXEC));
      if (!behind.Valid() || ::fstat(behind.Get(), &st) != 0)
        return errno;
      if (const int done = reached(std::move(behind), true); done >= 0)
        return done;
      continue;
    }
    const QByteArray text = LinkText(file.Get());
    if (text.isEmpty())
      return errno;
    PushFront(names, text);
    if (text.startsWith('/')) {
      folder = openFolder(AT_FDCWD, "/");
      if (!folder.Valid())
        return errno;
    }
  }
  return EISDIR;
}

} // namespace tavolin
