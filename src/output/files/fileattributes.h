#pragma once
// What a replacement takes over from the file it replaces, as a careful copy
// does: owner and group where the process may give them, the mode, the
// access control list and the extended attributes (user.*, and security.*
// and trusted.* where the process may set them). Access never widens: a
// list the folder's default gave the replacement is removed when the old
// file had none, a group that could not be kept gets no more than others,
// and set-user and set-group bits go with an owner or group not kept.

#include <QByteArray>
#include <sys/stat.h>

namespace tavolin {

// original: a name under which the old file can be read (its descriptor's
// /proc name), or empty when there is none; old: its status; to: the
// replacement, open for writing. Returns 0 or the errno value of a mode that
// could not be set; attributes that cannot be copied are left out.
int TakeOverAttributes(const QByteArray &original, const struct stat &old, int to);

} // namespace tavolin
