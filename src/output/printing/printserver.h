#pragma once
// The print server that the printing system talks to, asked with bounded
// waits. Qt's printing and the library's default connection wait as long as
// a server keeps a connection open without answering (minutes, or for ever
// on a stale tunnel); the program asks first, within a few seconds, and
// leaves a server that does not answer alone.

#include <QString>

typedef struct _http_s http_t;

namespace tavolin::cups {

// How long connecting to the server, and then each wait for its answer, may
// take.
constexpr int kConnectMs = 3000;
constexpr int kReplyMs = 3000;

// The server as the library names it: a socket path, or host:port.
QString ServerName();

// Sends the server one small request within the time limits. Returns an
// empty text when it answered (with any status), else the reason: the
// system's reason for a failed connection, "応答がありません" when it kept
// silent.
QString ServerSilence();

// The program's own connection to the server, connected within kConnectMs,
// each later wait for the server limited to kRequestMs: pass it where the
// library takes a connection, in place of its default one, which waits as
// long as the server holds the connection. The library's default connection
// when connecting fails (the request then fails with the library's reason).
constexpr int kRequestMs = 10000;
http_t *BoundedServer();

// The one-line message for a server that did not answer, naming it and the
// reason.
QString UnreachableServerMessage(const QString &reason);

} // namespace tavolin::cups
