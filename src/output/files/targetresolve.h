#pragma once
// Finds what an output name refers to by opened descriptors, so that every
// later decision (type, owner, mode, write access, which name to replace)
// is about the file that was looked at, not about whatever the name refers
// to a moment later.
//
// The path is walked one name at a time from opened folders, none followed
// by the kernel: each symbolic link on the way, among the folders or last,
// is read and followed here after the kernel's rule on links in shared
// folders: a link in a sticky folder that everyone may write to is followed
// only when it belongs to the caller or to the folder's owner. A link of /proc (as
// /dev/stdout leads to) is opened by the kernel, which knows what it refers
// to: there the name may not say it.

#include "output/files/uniquefd.h"

#include <QByteArray>
#include <sys/stat.h>

namespace tavolin {

struct ResolvedTarget {
  UniqueFd folder;   // the folder the last name lies in (O_PATH)
  QByteArray name;   // the last name, links followed
  UniqueFd file;     // what the name refers to (O_PATH); none for a new name
  struct stat st {}; // of file
  // Reached through a link of /proc: the file may have no name to replace.
  bool throughDescriptorLink = false;
};

// 0, or the errno value why the name cannot be used; EISDIR for a name that
// ends in "/" and is a folder.
int ResolveTarget(const QByteArray &path, ResolvedTarget &target);

// A sticky folder everyone may write to (/tmp): what lies there may have
// been put there by anyone.
bool IsSharedFolder(const struct stat &folder);

// The name under which the kernel reopens an open descriptor.
QByteArray DescriptorPath(int fd);

// True when descriptors can be reopened through /proc.
bool DescriptorPathsWork();

} // namespace tavolin
