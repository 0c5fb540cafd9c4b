#pragma once
// Whether the window system that the environment names answers. Qt aborts the
// program when the display it picks cannot be opened (a DISPLAY left over after
// its desktop has gone, a dead Wayland socket), and waits for ever on one that
// takes the connection but never answers (a stale forwarded display), so the
// program asks first, with a time limit: a batch run then goes on without a
// display, and a window start says what is wrong.

#include <QByteArray>
#include <QString>

namespace tavolin {

// How long the displays named may take to answer, all together.
constexpr int kDisplayWaitMs = 3000;

struct DisplayChoice {
  // A window can be opened.
  bool reachable = false;
  // The platform to name in QT_QPA_PLATFORM so that Qt picks the display that
  // answers; empty to leave Qt's own choice.
  QByteArray platform;
  // The display that was named but did not answer, for messages; empty when
  // none was named.
  QString tried;
  // When QT_QPA_PLATFORM names platforms but no display that answers: its
  // value, for messages. Empty when it names none, or only "offscreen".
  QString unusablePlatform;
};

// Looks at QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY and tries what they
// name, within kDisplayWaitMs. Only X11 and Wayland count: any other platform
// named in QT_QPA_PLATFORM (a frame buffer, a remote-view server, offscreen)
// shows no window on this desktop and is passed over, as is a display that
// does not answer in time.
DisplayChoice ChooseDisplay();

} // namespace tavolin
