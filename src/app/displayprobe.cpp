#include "displayprobe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace tavolin {

namespace {

QByteArray Env(const char *name) { return qgetenv(name); }

// The time left until a common deadline, in milliseconds, never negative.
class Deadline {
public:
  explicit Deadline(int ms) : ms_(ms) { clock_.start(); }
  int Left() const { return int(std::max<qint64>(0, ms_ - clock_.elapsed())); }

private:
  QElapsedTimer clock_;
  int ms_;
};

// Connects as Qt would, authorisation included, in a child process: the
// library's connect has no time limit, and a child that is still waiting at
// the deadline is killed. Started before the other display is tried, so that
// both wait at the same time.
class X11Probe {
public:
  explicit X11Probe(const QByteArray &display) {
    if (display.isEmpty())
      return;
    // An ignored SIGCHLD, inherited from whoever started the program, would
    // reap the child before its status could be read.
    struct sigaction reap {};
    reap.sa_handler = SIG_DFL;
    restoreChild_ = ::sigaction(SIGCHLD, &reap, &previousChild_) == 0;
    pid_ = ::fork();
    if (pid_ == 0)
      ::_exit(Connects(display) ? 0 : 1);
    // Without a child to spare, ask here, as Qt itself is about to.
    if (pid_ < 0)
      answeredHere_ = Connects(display);
  }
  X11Probe(const X11Probe &) = delete;
  X11Probe &operator=(const X11Probe &) = delete;
  ~X11Probe() { Answered(Deadline(0)); }

  // Whether the display answered by the deadline; asked once.
  bool Answered(const Deadline &deadline) {
    const bool answered = Wait(deadline);
    if (restoreChild_)
      ::sigaction(SIGCHLD, &previousChild_, nullptr);
    restoreChild_ = false;
    return answered;
  }

private:
  bool Wait(const Deadline &deadline) {
    if (pid_ <= 0)
      return answeredHere_;
    int status = 0;
    pid_t done = 0;
    for (;;) {
      done = ::waitpid(pid_, &status, WNOHANG);
      if (done != 0 && !(done < 0 && errno == EINTR))
        break;
      if (deadline.Left() == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
        return false;
      }
      ::usleep(5000);
    }
    pid_ = 0;
    return done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  static bool Connects(const QByteArray &display) {
    xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
    const bool ok = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return ok;
  }

  pid_t pid_ = 0;
  bool answeredHere_ = false;
  bool restoreChild_ = false;
  struct sigaction previousChild_ {};
};

bool WaylandPluginInstalled() {
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                       QStringLiteral("/platforms"));
  return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

// Waits for the socket to become ready for `events`; false at the deadline.
bool WaitFor(int fd, short events, const Deadline &deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, deadline.Left());
    if (n > 0)
      return (p.revents & events) != 0;
    if (n == 0 || errno != EINTR)
      return false;
  }
}

// A compositor listens on $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY, or on the path
// itself when it is absolute. It answers when it replies to a sync request
// of the display object, the first thing every client may send.
bool WaylandAnswers(const QByteArray &display, const Deadline &deadline) {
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
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0)
    return false;
  bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 ||
            (errno == EAGAIN && WaitFor(fd, POLLOUT, deadline));
  if (ok) {
    // wl_display (object 1) sync (request 0), its callback to be object 2;
    // the words in the host's order, as the protocol has them.
    const std::uint32_t sync[3] = {1, (12u << 16) | 0u, 2};
    ok = ::send(fd, sync, sizeof sync, MSG_NOSIGNAL) == ssize_t(sizeof sync) &&
         WaitFor(fd, POLLIN, deadline);
    char reply[64];
    ok = ok && ::recv(fd, reply, sizeof reply, 0) > 0;
  }
  ::close(fd);
  return ok;
}

QString Tried(const QByteArray &x11, const QByteArray &wayland) {
  return QString::fromLocal8Bit(!x11.isEmpty() ? x11 : wayland);
}

bool IsWayland(const QByteArray &name) { return name.startsWith("wayland"); }

// The platform's name in an entry "name:options".
QByteArray PlatformName(const QByteArray &entry) {
  const qsizetype colon = entry.indexOf(':');
  return colon < 0 ? entry : entry.left(colon);
}

} // namespace

DisplayChoice ChooseDisplay() {
  const QByteArray x11 = Env("DISPLAY");
  const QByteArray wayland = Env("WAYLAND_DISPLAY");
  const QByteArray named = Env("QT_QPA_PLATFORM");
  DisplayChoice choice;

  if (!named.isEmpty()) {
    // A list "a;b" is tried in order; "name:options" carries options.
    QList<QByteArray> entries;
    bool wantX11 = false, wantWayland = false, onlyOffscreen = true;
    for (const QByteArray &entry : named.split(';')) {
      const QByteArray name = PlatformName(entry);
      wantX11 = wantX11 || name == "xcb";
      wantWayland = wantWayland || IsWayland(name);
      onlyOffscreen = onlyOffscreen && (name == "offscreen" || name.isEmpty());
      entries << entry;
    }
    const Deadline deadline(kDisplayWaitMs);
    X11Probe x11Probe(wantX11 ? x11 : QByteArray());
    const bool waylandAnswers = wantWayland && WaylandAnswers(wayland, deadline);
    const bool x11Answers = wantX11 && x11Probe.Answered(deadline);
    for (const QByteArray &entry : entries) {
      const QByteArray name = PlatformName(entry);
      if ((name == "xcb" && x11Answers) || (IsWayland(name) && waylandAnswers)) {
        choice.reachable = true;
        choice.platform = entry;
        return choice;
      }
    }
    if (wantX11 || wantWayland)
      choice.tried = Tried(wantX11 ? x11 : QByteArray(), wantWayland ? wayland : QByteArray());
    else if (!onlyOffscreen)
      choice.unusablePlatform = QString::fromLocal8Bit(named);
    return choice;
  }

  const Deadline deadline(kDisplayWaitMs);
  X11Probe x11Probe(x11);
  const bool waylandAnswers = WaylandAnswers(wayland, deadline);
  const bool x11Answers = x11Probe.Answered(deadline);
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
