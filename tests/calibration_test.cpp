// Printer calibration: reading the measured lengths, keeping them in the
// user's configuration, and the stretch it gives a page in printer pixels.
#include "output/outputerror.h"
#include "output/printing/calibration.h"
#include "output/printing/calibrationstore.h"
#include "privateconfig.h"
#include "settings/scaling.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavolin {
namespace {

constexpr double kMmPerInch = 25.4;

TEST(Calibration, ReadsLengthsAndRefusesWhatIsNoMeasurement) {
  const struct {
    const char *text;
    QChar separator;
    double mm; // 0: refused
  } cases[] = {
      {"151.5", QLatin1Char('.'), 151.5},   {" 148.5 ", QLatin1Char('.'), 148.5},
      {"148,5", QLatin1Char(','), 148.5},   {"150", QLatin1Char(','), 150},
      {"151.5", QLatin1Char(','), 151.5},   {"135", QLatin1Char('.'), 135},
      {"165", QLatin1Char('.'), 165},       {"134.9", QLatin1Char('.'), 0},
      {"165.01", QLatin1Char('.'), 0},      {"300", QLatin1Char('.'), 0},
      {"148,5", QLatin1Char('.'), 0},       {"abc", QLatin1Char('.'), 0},
      {"", QLatin1Char('.'), 0},            {"nan", QLatin1Char('.'), 0},
      {"inf", QLatin1Char('.'), 0},         {"1,500", QLatin1Char('.'), 0},
      {"150mm", QLatin1Char('.'), 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    if (c.mm > 0) {
      EXPECT_EQ(ParseMeasuredLength(QString::fromUtf8(c.text), c.separator), c.mm);
    } else {
      try {
        ParseMeasuredLength(QString::fromUtf8(c.text), c.separator);
        ADD_FAILURE() << "accepted";
      } catch (const OutputError &e) {
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.text).trimmed()))
            << e.Message().toStdString();
      }
    }
  }
}

// The configuration lives in a private XDG folder for each test.
class CalibrationStoreTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(config_.IsValid()); }
  QString File() const { return config_.Path() + QStringLiteral("/Tavolin/calibration.ini"); }

  test::PrivateConfig config_;
};

TEST_F(CalibrationStoreTest, KeepsPerQueueInTheUsersConfigurationUntilReset) {
  EXPECT_EQ(CalibrationStore::UserFile(), File());
  const CalibrationStore store;
  EXPECT_FALSE(store.Read(QStringLiteral("tavolin-test")).kept);
  EXPECT_FALSE(QFile::exists(File())); // reading writes nothing

  store.Keep(QStringLiteral("tavolin-test"), {151.5, 148.5});
  store.Keep(QStringLiteral("プリンタ 2"), {148.3, 150});
  store.Keep(QStringLiteral("tavolin-test"), {151.5, 148.4}); // replaces
  // A fresh store over the same file, as the next run of the program.
  const CalibrationStore next;
  const CalibrationStore::Reading a = next.Read(QStringLiteral("tavolin-test"));
  ASSERT_TRUE(a.kept);
  EXPECT_EQ(*a.kept, (Calibration{151.5, 148.4}));
  EXPECT_TRUE(a.warning.isEmpty());
  const CalibrationStore::Reading b = next.Read(QStringLiteral("プリンタ 2"));
  ASSERT_TRUE(b.kept);
  EXPECT_EQ(*b.kept, (Calibration{148.3, 150}));
  // The file is plain INI text a user can read.
  QFile ini(File());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QByteArray text = ini.readAll();
  EXPECT_TRUE(text.contains("[tavolin-test]")) << text.constData();
  EXPECT_TRUE(text.contains("across=151.5")) << text.constData();
  EXPECT_TRUE(text.contains("down=148.4")) << text.constData();

  EXPECT_TRUE(next.Remove(QStringLiteral("tavolin-test")));
  EXPECT_FALSE(next.Remove(QStringLiteral("tavolin-test")));
  EXPECT_FALSE(next.Read(QStringLiteral("tavolin-test")).kept);
  EXPECT_TRUE(next.Read(QStringLiteral("プリンタ 2")).kept); // the other stays
}

TEST_F(CalibrationStoreTest, AFileItCannotUseWarnsAndIsNeverOverwritten) {
  QDir().mkpath(QFileInfo(File()).absolutePath());
  const struct {
    const char *name;
    QByteArray content; // empty: the file is a folder
  } cases[] = {
      {"not a number", "[q]\nacross=abc\ndown=150\n"},
      {"too far off", "[q]\nacross=300.0\ndown=150\n"},
      {"one length only", "[q]\nacross=151\n"},
      {"a folder", {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QDir(File()).removeRecursively();
    QFile::remove(File());
    if (c.content.isEmpty()) {
      ASSERT_TRUE(QDir().mkpath(File()));
    } else {
      QFile f(File());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.content);
    }
    const CalibrationStore store;
    const CalibrationStore::Reading r = store.Read(QStringLiteral("q"));
    EXPECT_FALSE(r.kept);
    EXPECT_TRUE(r.warning.contains(File())) << r.warning.toStdString();

    // Printing goes on uncalibrated, with the warning passed on.
    QStringList warnings;
    const Calibration used =
        KeptCalibration([&](const QString &w) { warnings << w; })(QStringLiteral("q"));
    EXPECT_EQ(used, Calibration{});
    EXPECT_EQ(warnings.size(), 1);

    if (c.content.isEmpty()) {
      EXPECT_THROW(store.Keep(QStringLiteral("other"), {151, 149}), OutputError);
      EXPECT_TRUE(QFileInfo(File()).isDir());
    }
  }
}

// What a user wrote in the file stays: comments, other sections, other
// keys, and sections whose names INI cannot hold as they stand.
TEST_F(CalibrationStoreTest, KeepsTheUsersLinesAndNamesThatNeedEscaping) {
  QDir().mkpath(QFileInfo(File()).absolutePath());
  {
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("; my printers\n[q]\n# measured on A4\nacross=151\ndown=149\nnote=keep me\n"
            "\n[q/x]\nacross=140\ndown=140\n[other]\nacross=150\ndown=150\n");
  }
  const CalibrationStore store;
  store.Keep(QStringLiteral("q"), {151.5, 148.5});
  store.Keep(QStringLiteral("a]b=c;d"), {152, 148});
  QFile f(File());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_EQ(text, "; my printers\n[q]\n# measured on A4\nacross=151.5\ndown=148.5\n"
                  "note=keep me\n\n[q/x]\nacross=140\ndown=140\n[other]\nacross=150\n"
                  "down=150\n\n[a%5Db%3Dc%3Bd]\nacross=152\ndown=148\n");
  EXPECT_EQ(store.Read(QStringLiteral("a]b=c;d")).kept, (Calibration{152, 148}));
  EXPECT_EQ(store.Read(QStringLiteral("other")).kept, (Calibration{150, 150}));
  // "[q/x]" is no queue's section: an instance of q reads q's own.
  EXPECT_EQ(store.Read(QStringLiteral("q/x")).kept, (Calibration{151.5, 148.5}));
  EXPECT_TRUE(store.Remove(QStringLiteral("q")));
  EXPECT_FALSE(store.Read(QStringLiteral("q")).kept);
  EXPECT_EQ(store.Read(QStringLiteral("other")).kept, (Calibration{150, 150}));

  const QString names[] = {QStringLiteral("plain-1"), QStringLiteral("プリンタ 2"),
                           QStringLiteral(" [x%/y\\\"#] "), QStringLiteral("a\nb")};
  for (const QString &name : names)
    EXPECT_EQ(ParseIniSectionName(IniSectionName(name)), name) << name.toStdString();
  // As the file's earlier writer escaped names.
  EXPECT_EQ(ParseIniSectionName(u"%U30D7%U30EA%U30F3%U30BF%202"), QStringLiteral("プリンタ 2"));
  EXPECT_EQ(ParseIniSectionName(u"bad%2"), std::nullopt);
}

// Whatever is at the file's name that is no regular file is reported and
// printing goes on uncorrected, at once: nothing is waited on or read whole.
TEST_F(CalibrationStoreTest, AFifoADeviceOrAHugeFileIsReportedNotWaitedOn) {
  QDir().mkpath(QFileInfo(File()).absolutePath());
  const QByteArray file = QFile::encodeName(File());
  const struct {
    const char *name;
    std::function<bool()> make;
  } cases[] = {
      {"fifo", [&] { return ::mkfifo(file.constData(), 0600) == 0; }},
      {"link to /dev/zero", [&] { return ::symlink("/dev/zero", file.constData()) == 0; }},
      {"too large",
       [&] {
         QFile f(File());
         return f.open(QIODevice::WriteOnly) &&
                f.write(QByteArray(CalibrationStore::kMaxFileSize + 1, ';')) > 0;
       }},
      {"not text", [&] {
         QFile f(File());
         return f.open(QIODevice::WriteOnly) && f.write(QByteArray("[q]\0\xff\n", 6)) > 0;
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(File());
    ASSERT_TRUE(c.make());
    QStringList warnings;
    const Calibration used =
        KeptCalibration([&](const QString &w) { warnings << w; })(QStringLiteral("q"));
    EXPECT_EQ(used, Calibration{});
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(File())) << warnings[0].toStdString();
    // Never replaced by a write either.
    EXPECT_THROW(CalibrationStore().Keep(QStringLiteral("q"), {151, 149}), OutputError);
  }
  QFile::remove(File());
}

TEST_F(CalibrationStoreTest, ARelativeConfigurationHomeIsIgnored) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", "relative/config");
  const QString file = CalibrationStore::UserFile();
  qputenv("XDG_CONFIG_HOME", saved);
  EXPECT_EQ(file, QDir::homePath() + QStringLiteral("/.config/Tavolin/calibration.ini"));
}

// Root never writes through a folder of another user's: a link planted
// there could lead the write to any file of root's.
TEST_F(CalibrationStoreTest, RootRefusesToWriteInAnotherUsersFolder) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root";
  const QString folder = QFileInfo(File()).absolutePath();
  QDir().mkpath(folder);
  ASSERT_EQ(::chown(QFile::encodeName(config_.Path()).constData(), 65534, 65534), 0);
  QTemporaryDir elsewhere;
  const QString victim = elsewhere.filePath(QStringLiteral("root-only"));
  {
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("secret\n");
  }
  ASSERT_TRUE(QFile::link(victim, File()));
  try {
    CalibrationStore().Keep(QStringLiteral("q"), {151, 149});
    ADD_FAILURE() << "written";
  } catch (const OutputError &e) {
    EXPECT_TRUE(e.Message().contains(config_.Path())) << e.Message().toStdString();
  }
  QFile f(victim);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "secret\n");
}

// The stretch of a page in printer pixels on a table of printer resolutions:
// the 25 mm sheet's pitches, drawn in the stretched units, cover 150 / across
// of their printer pixels along the printer's across axis and 150 / down
// along its down axis, each axis with its own resolution. A landscape page
// lies turned on the paper: its horizontal is the printer's down axis.
TEST(Calibration, StretchesThePageAlongThePrintersOwnAxes) {
  constexpr auto kUp = QPageLayout::Portrait, kTurned = QPageLayout::Landscape;
  const struct {
    int dpiX, dpiY; // the page's, as it lies
    Calibration c;
    QPageLayout::Orientation orientation;
  } cases[] = {
      {300, 300, {151.5, 148.5}, kUp},   {600, 600, {151.5, 148.5}, kUp},
      {600, 300, {151.5, 148.5}, kUp},   {1200, 1200, {148, 152}, kUp},
      {600, 300, {150, 150}, kUp},       {300, 300, {151.5, 148.5}, kTurned},
      {300, 600, {151.5, 148.5}, kTurned}, {600, 600, {150, 152}, kTurned},
  };
  for (const auto &c : cases) {
    const bool turned = c.orientation == kTurned;
    SCOPED_TRACE(testing::Message() << c.dpiX << "x" << c.dpiY << " " << c.c.across
                                    << "/" << c.c.down << (turned ? " landscape" : ""));
    QImage page(100, 100, QImage::Format_Grayscale8);
    page.setDotsPerMeterX(int(std::lround(c.dpiX / 0.0254)));
    page.setDotsPerMeterY(int(std::lround(c.dpiY / 0.0254)));
    QPainter painter(&page);
    painter.translate(7, 11); // the printable area's corner
    const int width = 4961, height = 3508;
    const PageScale scale = ScaleOnPage(c.c, c.orientation);
    const CalibratedArea area = Calibrate(painter, scale, width, height);

    const Pitches p = PrinterScaling(HundredthsPitch(25, 0), c.dpiX, c.dpiY, HexLayout::FlatOdd);
    const QPointF origin = painter.transform().map(QPointF(0, 0));
    const QPointF col = painter.transform().map(QPointF(p.ColPitch, 0)) - origin;
    const QPointF row = painter.transform().map(QPointF(0, p.RowPitch)) - origin;
    EXPECT_EQ(origin, QPointF(7, 11));
    EXPECT_EQ(col.y(), 0);
    EXPECT_EQ(row.x(), 0);
    // The measured lengths of the rulers along the page's two axes.
    const double alongX = turned ? c.c.down : c.c.across;
    const double alongY = turned ? c.c.across : c.c.down;
    const double colMm = 25 * std::sqrt(3.0) / 2 * 150 / alongX;
    EXPECT_NEAR(col.x(), colMm / kMmPerInch * c.dpiX, 1e-9);
    EXPECT_NEAR(row.y(), 25 * 150 / alongY / kMmPerInch * c.dpiY, 1e-9);

    // The stretched area reaches the printable edges and no further than
    // one unit beyond them.
    EXPECT_GE(area.width * scale.x, width - 1e-9);
    EXPECT_LT((area.width - 1) * scale.x, width);
    EXPECT_GE(area.height * scale.y, height - 1e-9);
    EXPECT_LT((area.height - 1) * scale.y, height);
  }
}

TEST(Calibration, ScaleTextGivesEachAxisInPercent) {
  EXPECT_EQ(ScaleText({151.5, 148.5}), QStringLiteral("横 99.01 %、縦 101.01 %"));
  EXPECT_EQ(ScaleText({}), QStringLiteral("横 100.00 %、縦 100.00 %"));
}

} // namespace
} // namespace tavolin
