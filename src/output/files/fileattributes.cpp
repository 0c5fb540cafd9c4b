#include "fileattributes.h"

#include <QList>
#include <cerrno>
#include <sys/xattr.h>
#include <unistd.h>

namespace tavolin {

namespace {

constexpr char kAccessList[] = "system.posix_acl_access";

QByteArray Names(const QByteArray &file) {
  for (;;) {
    const ssize_t size = ::listxattr(file.constData(), nullptr, 0);
    if (size <= 0)
      return {};
    QByteArray names(size, '\0');
    const ssize_t n = ::listxattr(file.constData(), names.data(), size_t(names.size()));
    if (n >= 0)
      return names.left(n);
    if (errno != ERANGE) // grown in between: ask again
      return {};
  }
}

bool Copy(const QByteArray &file, const char *name, int to) {
  for (;;) {
    const ssize_t size = ::getxattr(file.constData(), name, nullptr, 0);
    if (size < 0)
      return false;
    QByteArray value(size, '\0');
    const ssize_t n = ::getxattr(file.constData(), name, value.data(), size_t(value.size()));
    if (n < 0 && errno == ERANGE)
      continue;
    return n >= 0 && ::fsetxattr(to, name, value.constData(), size_t(n), 0) == 0;
  }
}

bool Copied(const QByteArray &name) {
  return name == kAccessList || name.startsWith("user.") ||
         name.startsWith("security.") || name.startsWith("trusted.");
}

} // namespace

int TakeOverAttributes(const QByteArray &original, const struct stat &old, int to) {
  // The owner first: giving a file away clears its set-user bit and its
  // capabilities.
  // A process that may not give the file away keeps the group where it may;
  // what it kept is read back below, so neither call's result is needed.
  if (::fchown(to, old.st_uid, old.st_gid) != 0 &&
      ::fchown(to, uid_t(-1), old.st_gid) != 0) {
  }
  struct stat now;
  if (::fstat(to, &now) != 0)
    return errno;
  const bool ownerKept = now.st_uid == old.st_uid;
  const bool groupKept = now.st_gid == old.st_gid;

  bool hadList = false, listCopied = false;
  if (!original.isEmpty()) {
    const QByteArray names = Names(original);
    for (const QByteArray &name : names.split('\0')) {
      if (name.isEmpty() || !Copied(name))
        continue;
      // The list's group entry speaks for the old group only.
      hadList = hadList || name == kAccessList;
      if (name == kAccessList && !groupKept)
        continue;
      const bool done = Copy(original, name.constData(), to);
      if (name == kAccessList)
        listCopied = done;
    }
  }
  if (!listCopied)
    (void)::fremovexattr(to, kAccessList);

  mode_t mode = old.st_mode & 07777;
  if (!ownerKept)
    mode &= ~mode_t(S_ISUID);
  // With a list, the mode's group bits are its mask, not what the group
  // may do; without the list they would become that.
  if (!groupKept || (hadList && !listCopied))
    mode = (mode & ~mode_t(S_ISGID | S_IRWXG)) | (mode & (mode << 3) & S_IRWXG);
  return ::fchmod(to, mode) == 0 ? 0 : errno;
}

} // namespace tavolin
