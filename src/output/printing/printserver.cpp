#include "printserver.h"

#include "settings/language.h"

#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavolin::cups {

namespace {

QString NoAnswer() { return Tr("Printing", "応答がありません"); }

// Called by the library when a wait reaches the time limit: 0 gives up.
// user_data, when given, is a bool set to say so.
int GiveUp(http_t *, void *timedOut) {
  if (timedOut)
    *static_cast<bool *>(timedOut) = true;
  return 0;
}

struct HttpCloser {
  void operator()(http_t *http) const { httpClose(http); }
};

QString SystemReason(int error) {
  if (error == ETIMEDOUT || error == 0)
    return NoAnswer();
  return QString::fromLocal8Bit(std::strerror(error));
}

// The outcome of a connection in progress on the non-blocking socket, at
// most kConnectMs later: 0 or the reason.
int ConnectOutcome(int fd) {
  pollfd ready{fd, POLLOUT, 0};
  if (::poll(&ready, 1, kConnectMs) != 1)
    return ETIMEDOUT;
  int error = 0;
  socklen_t size = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
    return errno;
  return error;
}

// Tries each of the server's addresses once more to learn why connecting
// fails: the library reports every failure as "Host is down".
QString ConnectFailure() {
  const QByteArray port = QByteArray::number(ippPort());
  http_addrlist_t *addresses = httpAddrGetList(cupsServer(), AF_UNSPEC, port.constData());
  if (!addresses)
    return QString::fromUtf8(cupsLastErrorString()); // the name does not resolve
  int error = 0;
  for (http_addrlist_t *a = addresses; a; a = a->next) {
    const int fd =
        ::socket(httpAddrFamily(&a->addr), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      error = errno;
      continue;
    }
    if (::connect(fd, &a->addr.addr, socklen_t(httpAddrLength(&a->addr))) == 0)
      error = 0;
    else
      error = errno == EINPROGRESS ? ConnectOutcome(fd) : errno;
    ::close(fd);
    if (error == 0)
      break;
  }
  httpAddrFreeList(addresses);
  return error != 0 ? SystemReason(error) : QString::fromUtf8(cupsLastErrorString());
}

} // namespace

QString ServerName() {
  const QString server = QString::fromUtf8(cupsServer());
  if (server.startsWith(QLatin1Char('/')))
    return server;
  return QStringLiteral("%1:%2").arg(server).arg(ippPort());
}

QString ServerSilence() {
  std::unique_ptr<http_t, HttpCloser> http(
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                   /*blocking=*/1, kConnectMs, nullptr));
  if (!http)
    return ConnectFailure();
  bool timedOut = false;
  httpSetTimeout(http.get(), kReplyMs / 1000.0, GiveUp, &timedOut);
  ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
               nullptr, cupsUser());
  // Any answer, "no default printer" included, shows a working server.
  if (ipp_t *response = cupsDoRequest(http.get(), request, "/")) {
    ippDelete(response);
    return {};
  }
  const int error = httpError(http.get());
  if (timedOut || error == ETIMEDOUT)
    return NoAnswer();
  if (error != 0)
    return SystemReason(error); // the connection broke
  // An HTTP refusal (authorisation, say) is an answer too: the requests of
  // a job say what they meet.
  return {};
}

http_t *BoundedServer() {
  // One connection per server: the program names none of its own, but the
  // library's may change (cupsSetServer).
  static std::unique_ptr<http_t, HttpCloser> server;
  static QString connectedTo;
  if (!server || connectedTo != ServerName()) {
    connectedTo = ServerName();
    server.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                              /*blocking=*/1, kConnectMs, nullptr));
    if (server)
      httpSetTimeout(server.get(), kRequestMs / 1000.0, GiveUp, nullptr);
  }
  return server ? server.get() : CUPS_HTTP_DEFAULT;
}

QString UnreachableServerMessage(const QString &reason) {
  return Tr("Printing", "印刷サーバー %1 に接続できません（%2）").arg(ServerName(), reason);
}

} // namespace tavolin::cups
