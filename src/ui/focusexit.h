#pragma once
// Whether a focus loss means the user left a field for another control of
// the same window. Opening a menu or switching to another window is no exit:
// the field keeps its typed text until the user really moves on.

#include <Qt>

namespace tavolin {

inline bool IsFieldExit(Qt::FocusReason reason) {
  return reason != Qt::ActiveWindowFocusReason &&
         reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

} // namespace tavolin
