#pragma once
// Whether the window system that the environment names answers. Qt aborts the
// program when the display it picks cannot be opened (a DISPLAY left over after
// its desktop has gone, a dead Wayland socket), so the program asks first: a batch
// run then goes on without a display, and a window start says what is wrong.

#include <QByteArray>
#include <QString>

namespace tavolin {

struct DisplayChoice {
  // A window can be opened.
  bool reachable = false;
  // The platform to name in QT_QPA_PLATFORM so that Qt picks the display that
  // answers; empty to leave Qt's own choice.
  QByteArray platform;
  // The display that was named but did not answer, for messages; empty when
  // none was named.
  QString tried;
};

// Looks at QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY and tries what they
// name. A platform other than X11 and Wayland named in QT_QPA_PLATFORM is
// taken as reachable, except offscreen, which shows nothing.
DisplayChoice ChooseDisplay();

} // namespace tavolin
