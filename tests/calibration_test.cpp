// Printer calibration: reading the measured lengths, keeping them in the
// user's configuration, and the stretch it gives a page in printer pixels.
#include "output/outputerror.h"
#include "output/printing/calibration.h"
#include "privateconfig.h"
#include "settings/scaling.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

// The stretch of a page in printer pixels on a table of printer resolutions:
// the 25 mm sheet's pitches, drawn in the stretched units, cover 150 / across
// and 150 / down of their printer pixels, each axis with its own resolution.
TEST(Calibration, StretchesThePageInPrinterPixels) {
  const struct {
    int dpiX, dpiY;
    Calibration c;
  } cases[] = {
      {300, 300, {151.5, 148.5}}, {600, 600, {151.5, 148.5}},
      {600, 300, {151.5, 148.5}}, {1200, 1200, {148, 152}},
      {600, 300, {150, 150}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.dpiX << "x" << c.dpiY << " " << c.c.across
                                    << "/" << c.c.down);
    QImage page(100, 100, QImage::Format_Grayscale8);
    page.setDotsPerMeterX(int(std::lround(c.dpiX / 0.0254)));
    page.setDotsPerMeterY(int(std::lround(c.dpiY / 0.0254)));
    QPainter painter(&page);
    painter.translate(7, 11); // the printable area's corner
    const int width = 4961, height = 3508;
    const CalibratedArea area = Calibrate(painter, c.c, width, height);

    const Pitches p = PrinterScaling(HundredthsPitch(25, 0), c.dpiX, c.dpiY, HexLayout::FlatOdd);
    const QPointF origin = painter.transform().map(QPointF(0, 0));
    const QPointF col = painter.transform().map(QPointF(p.ColPitch, 0)) - origin;
    const QPointF row = painter.transform().map(QPointF(0, p.RowPitch)) - origin;
    EXPECT_EQ(origin, QPointF(7, 11));
    EXPECT_EQ(col.y(), 0);
    EXPECT_EQ(row.x(), 0);
    const double colMm = 25 * std::sqrt(3.0) / 2 * 150 / c.c.across;
    EXPECT_NEAR(col.x(), colMm / kMmPerInch * c.dpiX, 1e-9);
    EXPECT_NEAR(row.y(), 25 * 150 / c.c.down / kMmPerInch * c.dpiY, 1e-9);

    // The stretched area reaches the printable edges and no further than
    // one unit beyond them.
    EXPECT_GE(area.width * c.c.ScaleX(), width - 1e-9);
    EXPECT_LT((area.width - 1) * c.c.ScaleX(), width);
    EXPECT_GE(area.height * c.c.ScaleY(), height - 1e-9);
    EXPECT_LT((area.height - 1) * c.c.ScaleY(), height);
  }
}

TEST(Calibration, ScaleTextGivesEachAxisInPercent) {
  EXPECT_EQ(ScaleText({151.5, 148.5}), QStringLiteral("横 99.01 %、縦 101.01 %"));
  EXPECT_EQ(ScaleText({}), QStringLiteral("横 100.00 %、縦 100.00 %"));
}

} // namespace
} // namespace tavolin
