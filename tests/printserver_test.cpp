// The print server as the printing system meets it before anything else: a
// server that takes the connection and never answers, or none at all, is
// reported with its name and the reason, and the printer list then neither
// waits for it nor lets a job or the set-up dialog begin.

#include "output/outputerror.h"
#include "output/printing/printserver.h"
#include "output/printing/qtprinting.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstring>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tavolin {
namespace {

// A Unix socket that takes connections into its backlog and never reads or
// answers, as a server behind a stalled tunnel does.
class SilentSocket {
public:
  explicit SilentSocket(const QByteArray &path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    ok_ = fd_ >= 0 &&
          ::bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
          ::listen(fd_, 16) == 0;
  }
  ~SilentSocket() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  bool ok() const { return ok_; }

private:
  int fd_ = -1;
  bool ok_ = false;
};

class PrintServerTest : public ::testing::Test {
protected:
  void TearDown() override { cupsSetServer(nullptr); } // back to the system's
  QTemporaryDir dir_;
};

TEST_F(PrintServerTest, ServerThatDoesNotAnswerIsNamedWithTheReason) {
  ASSERT_TRUE(dir_.isValid());
  const QByteArray silent = (dir_.path() + QStringLiteral("/silent.sock")).toLocal8Bit();
  const SilentSocket listener(silent);
  ASSERT_TRUE(listener.ok());
  const QByteArray missing = (dir_.path() + QStringLiteral("/none.sock")).toLocal8Bit();
  const struct {
    QByteArray server;
    QString reason;
  } cases[] = {
      {silent, QStringLiteral("応答がありません")},
      {missing, QString::fromLocal8Bit(std::strerror(ENOENT))},
      {dir_.path().toLocal8Bit(), QString::fromLocal8Bit(std::strerror(ECONNREFUSED))},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.server.constData());
    cupsSetServer(c.server.constData());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(cups::ServerSilence(), c.reason);
    // Bounded by the limits, not by the library's own minutes.
    EXPECT_LT(clock.elapsed(), cups::kConnectMs + cups::kReplyMs + 2000);
    EXPECT_EQ(cups::UnreachableServerMessage(c.reason),
              QStringLiteral("印刷サーバー %1 に接続できません（%2）")
                  .arg(QString::fromLocal8Bit(c.server), c.reason));
  }
}

TEST_F(PrintServerTest, NetworkServerIsNamedWithItsPort) {
  cupsSetServer("print.example.org:6310");
  EXPECT_EQ(cups::ServerName(), QStringLiteral("print.example.org:6310"));
}

TEST_F(PrintServerTest, PrintingWithASilentServerHasNoPrintersAndSaysWhy) {
  ASSERT_TRUE(dir_.isValid());
  const QByteArray silent = (dir_.path() + QStringLiteral("/silent.sock")).toLocal8Bit();
  const SilentSocket listener(silent);
  ASSERT_TRUE(listener.ok());
  cupsSetServer(silent.constData());
  const QString expected = cups::UnreachableServerMessage(QStringLiteral("応答がありません"));

  QtPrinting printing; // asks nothing yet
  EXPECT_TRUE(printing.Names().isEmpty());
  EXPECT_EQ(printing.CurrentIndex(), -1);
  EXPECT_FALSE(printing.SelectPrinter(QStringLiteral("anything")));
  bool drawn = false;
  try {
    printing.PrintOnePage(QStringLiteral("sheet"),
                          [&drawn](Surface &, int, int, int, int) { drawn = true; });
    ADD_FAILURE() << "a page was printed without a print server";
  } catch (const OutputError &e) {
    EXPECT_EQ(e.Message(), expected);
  }
  EXPECT_FALSE(drawn);
  // The set-up dialog would wait for the server too: it is not offered.
  try {
    printing.CurrentPrinter();
    ADD_FAILURE() << "the set-up dialog got a printer without a print server";
  } catch (const OutputError &e) {
    EXPECT_EQ(e.Message(), expected);
  }
}

} // namespace
} // namespace tavolin
