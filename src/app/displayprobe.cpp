#include "displayprobe.h"

#include <QDir>
#include <QLibraryInfo>
#include <QList>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace tavolin {

namespace {

QByteArray Env(const char *name) { return qgetenv(name); }

// Connects as Qt would, authorisation included.
bool X11Answers(const QByteArray &display) {
  if (display.isEmpty())
    return false;
  xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
  const bool ok = xcb_connection_has_error(c) == 0;
  xcb_disconnect(c);
  return ok;
}

bool WaylandPluginInstalled() {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                       QStringLiteral("/platforms"));
  return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

// A compositor listens on $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY, or on the path
// itself when it is absolute.
bool WaylandAnswers(const QByteArray &display) {
  if (display.isEmpty() || !WaylandPluginInstalled())
    return false;
  QByteArray path = display;
  if (!path.startsWith('/')) {
    const QByteArray runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
      return false;
    path = runtime + '/' + display;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= qsizetype(sizeof address.sun_path))
    return false;
  std::copy(path.begin(), path.end(), address.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

QString Tried(const QByteArray &x11, const QByteArray &wayland) {
  return QString::fromLocal8Bit(!x11.isEmpty() ? x11 : wayland);
}

} // namespace

DisplayChoice ChooseDisplay() {
  const QByteArray x11 = Env("DISPLAY");
  const QByteArray wayland = Env("WAYLAND_DISPLAY");
  const QByteArray named = Env("QT_QPA_PLATFORM");
  DisplayChoice choice;

  if (!named.isEmpty()) {
    // A list "a;b" is tried in order; "name:options" carries options.
    bool triedDisplay = false;
    for (const QByteArray &entry : named.split(';')) {
      const qsizetype colon = entry.indexOf(':');
      const QByteArray name = colon < 0 ? entry : entry.left(colon);
      if (name == "xcb") {
        choice.reachable = X11Answers(x11);
        triedDisplay = true;
      } else if (name.startsWith("wayland")) {
        choice.reachable = WaylandAnswers(wayland);
        triedDisplay = true;
      } else {
        choice.reachable = name != "offscreen";
      }
      if (choice.reachable)
        return choice;
    }
    if (triedDisplay)
      choice.tried = Tried(x11, wayland);
    return choice;
  }

  const bool x11Answers = X11Answers(x11);
  const bool waylandAnswers = WaylandAnswers(wayland);
  choice.reachable = x11Answers || waylandAnswers;
  // When only one answers, name it, so that Qt does not pick the other.
  if (x11Answers && !waylandAnswers)
    choice.platform = "xcb";
  else if (waylandAnswers && !x11Answers)
    choice.platform = "wayland";
  if (!choice.reachable)
    choice.tried = Tried(x11, wayland);
  return choice;
}

} // namespace tavolin
