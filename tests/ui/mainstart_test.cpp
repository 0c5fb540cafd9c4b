#include "fontdialog.h"
#include "mainformfixture.h"
#include "updown.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tavolin::test {
namespace {

QStringList Args(const char *line) {
  return QString::fromUtf8(line).split(u' ');
}

TEST_F(MainFormTest, FreshStartCopiesTheWriterLine) {
  struct Row {
    const char *page, *line;
  } rows[] = {
      {"PrinterTab", "/set T F XY D 01 01 '' 0 0 PRN '' 25 0 0 'ＭＳ Ｐゴシック' 9 "},
      {"BMPTab", "/set T F XY D 01 01 '' 0 0 BMP '' 32 640 480 'ＭＳ Ｐゴシック' 9 "},
  };
  for (const Row &row : rows) {
    Open();
    W<QTabWidget>("OutPutTab")->setCurrentWidget(W<QWidget>(row.page));
    QGuiApplication::clipboard()->clear();
    Child<QAction>(*form, "C1")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(row.line)) << row.page;
  }
}

TEST_F(MainFormTest, ShowAppliesASettingsLine) {
  ScratchDirectory scratch;
  Open(Args("/SET F T YX C A 0x00 - 2 12.25 BMP out.bmp 64 320 240 IPAGothic 14 b"));
  EXPECT_FALSE(W<QCheckBox>("chkDrawHex")->isChecked());
  EXPECT_TRUE(W<QCheckBox>("chkUseNum")->isChecked());
  EXPECT_EQ(W<QComboBox>("cmbXYFlg")->currentIndex(), 1);
  EXPECT_EQ(W<QComboBox>("cmbUDFlg")->currentIndex(), 2);
  EXPECT_EQ(W<QComboBox>("cmbXtype")->currentIndex(), 3);
  EXPECT_EQ(W<QComboBox>("cmbYType")->currentIndex(), 6);
  EXPECT_EQ(W<QComboBox>("cmbSep")->currentText(), "-");
  EXPECT_TRUE(W<QCheckBox>("chkStar")->isChecked());
  EXPECT_EQ(W<QComboBox>("cmbStarType")->currentIndex(), 1);
  EXPECT_EQ(W<UpDown>("StarUpDown")->position(), 122);
  EXPECT_EQ(W<QLineEdit>("StarSize")->text(), "12.2") << "the position, not the typed value";
  EXPECT_EQ(W<UpDown>("StarUpDown")->increment(), 1) << "the reader leaves the step";
  EXPECT_EQ(W<QTabWidget>("OutPutTab")->currentWidget()->objectName(), "BMPTab");
  EXPECT_EQ(W<QLineEdit>("BMPFileName")->text(), "out.bmp");
  EXPECT_EQ(W<QAbstractSpinBox>("BMPHexSize")->text(), "64");
  EXPECT_EQ(W<QAbstractSpinBox>("BMPXSize")->text(), "320");
  EXPECT_EQ(W<QAbstractSpinBox>("BMPYSize")->text(), "240");
  // The font step and the enabling ran after the line was applied.
  EXPECT_EQ(form->FntD()->Font().face, "IPAGothic");
  EXPECT_EQ(form->FntD()->Font().size, -14);
  EXPECT_TRUE(form->FntD()->Font().bold);
  EXPECT_EQ(W<QLabel>("lblSample")->text(), "IPAGothic");
  EXPECT_EQ(W<QLabel>("lblSize")->text(), "14pt.");
  EXPECT_TRUE(W<QComboBox>("cmbXYFlg")->isEnabled());
  EXPECT_TRUE(W<QComboBox>("cmbStarType")->isEnabled());

  QTest::qWait(50);
  EXPECT_TRUE(form->isVisible()) << "/SET creates nothing and stays";
  EXPECT_FALSE(QFile::exists(scratch.Path("out.bmp")));
  EXPECT_TRUE(reports.texts.isEmpty());
}

TEST_F(MainFormTest, MarkSizeThatIsNoNumberSetsOnlyThePosition) {
  Create(Args("/SET T F XY D 01 01 - 1 abc PRN x 25 0 0"));
  W<QLineEdit>("StarSize")->setText("7.5");
  W<UpDown>("StarUpDown")->setPosition(75);
  form->show();
  EXPECT_EQ(W<UpDown>("StarUpDown")->position(), 0);
  EXPECT_EQ(W<QLineEdit>("StarSize")->text(), "7.5");
}

TEST_F(MainFormTest, BatchRequestCreatesAndCloses) {
  ScratchDirectory scratch;
  const QString path = scratch.Path("sheet.bmp");
  QStringList args = Args("/exec T T XY D 01 01 - 1 50 BMP NAME 32 64 48");
  args[11] = path;
  Open(args);
  EXPECT_TRUE(QFile::exists(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.read(2), "BM");
  EXPECT_FALSE(form->BatchFailed());
  // The close is a request that the loop takes up after the show.
  QTRY_VERIFY(!form->isVisible());
  EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
}

TEST_F(MainFormTest, FailedBatchReportsAndStaysOpen) {
  ScratchDirectory scratch;
  Open(Args("/EXEC T T YX D 01 01 - 0 0 BMP no/such/folder/x.bmp 32 64 48"));
  ASSERT_EQ(reports.texts.size(), 1);
  EXPECT_TRUE(reports.texts[0].startsWith(u"ファイル no/such/folder/x.bmp を作成できません（"))
      << reports.texts[0].toStdString();
  EXPECT_TRUE(form->BatchFailed());
  QTest::qWait(50);
  EXPECT_TRUE(form->isVisible());
  // The settings of the line were applied all the same.
  EXPECT_EQ(W<QComboBox>("cmbXYFlg")->currentIndex(), 1);
  EXPECT_EQ(W<QTabWidget>("OutPutTab")->currentWidget()->objectName(), "BMPTab");
  EXPECT_TRUE(W<QComboBox>("cmbXYFlg")->isEnabled());
}

// Asking for the printers may wait for the print server: a batch request
// that makes a file never asks, one that prints does, and so does the window
// opened to be worked in.
TEST_F(MainFormTest, OnlyARunThatMayPrintAsksForThePrinters) {
  struct Row {
    const char *line;
    bool asks;
  } rows[] = {
      {"/EXEC T T XY D 01 01 - 1 50 BMP NAME 32 64 48", false},
      {"/exec T T XY D 01 01 - 1 50 wmf NAME 25 4 4", false},
      {"/Exec T T XY D 01 01 - 1 50 EMF NAME 25 4 4", false},
      {"/EXEC T T XY D 01 01 - 1 50 PRN office 25 0 0", true},
      // An unknown target keeps the current page, the printer's.
      {"/EXEC T T XY D 01 01 - 1 50 XYZ NAME 25 0 0", true},
      {"/SET T T XY D 01 01 - 1 50 BMP NAME 32 64 48", true},
      {"", true},
  };
  for (const Row &row : rows) {
    ScratchDirectory scratch;
    printers = FakePrinters({"office", "plotter"}, 1);
    QStringList args = row.line[0] ? Args(row.line) : QStringList();
    if (args.size() > 11 && args[11] == u"NAME")
      args[11] = scratch.Path("sheet");
    Open(args);
    EXPECT_EQ(printers.queries > 0, row.asks) << row.line;
    EXPECT_EQ(W<QComboBox>("PrinterCombo")->count(), row.asks ? 2 : 0) << row.line;
    form.reset();
  }
}

// A window that started without the list fills it, with the current printer
// selected, once the printer page is shown.
TEST_F(MainFormTest, PrinterPageFillsTheListLeftEmpty) {
  ScratchDirectory scratch;
  printers = FakePrinters({"office", "plotter"}, 1);
  QStringList args = Args("/EXEC T T XY D 01 01 - 1 50 BMP NAME 32 64 48");
  args[11] = scratch.Path("sheet.bmp");
  Open(args);
  ASSERT_TRUE(QFile::exists(args[11]));
  ASSERT_EQ(printers.queries, 0);
  auto *combo = W<QComboBox>("PrinterCombo");
  W<QTabWidget>("OutPutTab")->setCurrentWidget(W<QWidget>("PrinterTab"));
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentText(), "plotter");
  EXPECT_EQ(form->ReadSettings().PrinterCombo, 1);
  Child<QAction>(*form, "C1")->trigger();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(" PRN plotter "))
      << QGuiApplication::clipboard()->text().toStdString();
}

// Create from the menu keeps the focus in the size field, so a typed size
// is not yet applied; a click on the button moves the focus and applies it.
TEST_F(MainFormTest, MenuCreateUsesThePositionBeforeTheTypedSize) {
  ScratchDirectory scratch;
  QStringList args = Args("/SET T F XY D 01 01 - 1 0 BMP NAME 32 64 48");
  args[11] = scratch.Path("sheet.bmp");
  Open(args);
  Activate();
  auto *size = W<QLineEdit>("StarSize");
  size->setFocus();
  size->selectAll();
  QTest::keyClicks(size, "50");

  // Opening the menu takes the focus to the popup for a moment; that is no
  // exit from the field.
  QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
  QApplication::sendEvent(size, &toMenu);
  Child<QAction>(*form, "N2")->trigger();
  EXPECT_EQ(W<UpDown>("StarUpDown")->position(), 0);
  EXPECT_EQ(size->text(), "50");
  const QImage fromMenu = form->PreviewPicture().copy();

  QTest::mouseClick(W<QPushButton>("btnExecute"), Qt::LeftButton);
  EXPECT_EQ(W<UpDown>("StarUpDown")->position(), 500);
  EXPECT_EQ(size->text(), "50.0");
  const QImage fromButton = form->PreviewPicture().copy();
  EXPECT_NE(fromMenu, fromButton) << "the marks grew";

  // The menu's picture is the one of the old size.
  W<QLineEdit>("StarSize")->setText("0");
  form->StarSizeExit();
  Child<QAction>(*form, "N2")->trigger();
  EXPECT_EQ(form->PreviewPicture(), fromMenu);
  EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
}

TEST_F(MainFormTest, ResizeCropsAndWidensThePictureWithoutRedrawing) {
  Open();
  W<QTabWidget>("OutPutTab")->setCurrentWidget(W<QWidget>("BMPTab"));
  QTest::mouseClick(W<QPushButton>("btnPreview"), Qt::LeftButton);
  const QImage drawn = form->PreviewPicture().copy();
  ASSERT_EQ(drawn.size(), QSize(355, 494));
  QImage blank(drawn.size(), QImage::Format_RGB32);
  blank.fill(Qt::white);
  ASSERT_NE(drawn, blank) << "the grid was drawn";

  const QSize full = form->size();
  form->resize(full.width() - 100, full.height() - 40);
  QTRY_COMPARE(form->PreviewPicture().size(), QSize(255, 454));
  EXPECT_EQ(form->PreviewPicture(), drawn.copy(0, 0, 255, 454));

  form->resize(full);
  QTRY_COMPARE(form->PreviewPicture().size(), QSize(355, 494));
  const QImage widened = form->PreviewPicture();
  EXPECT_EQ(widened.copy(0, 0, 255, 454), drawn.copy(0, 0, 255, 454));
  const auto white = [](int w, int h) {
    QImage blank(w, h, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
  };
  EXPECT_EQ(widened.copy(255, 0, 100, 494), white(100, 494));
  EXPECT_EQ(widened.copy(0, 454, 355, 40), white(355, 40));
}

} // namespace
} // namespace tavolin::test

namespace tavolin::test {
namespace {

// Pitches with decimals show in the fields, come back from the typed text
// with either separator, and copy as --pitch beside the rounded position;
// the bitmap page's size by hexes sets the size and travels with --hexes.
TEST_F(MainFormTest, DecimalPitchesAndHexesShowAndCopy) {
  Open(Args("--pitch=5/8in /SET T F XY D 01 01 - 0 0 WMF w.pdf 25 20 15"));
  EXPECT_EQ(W<QAbstractSpinBox>("wmfSize")->text(), "62.5");
  EXPECT_EQ(W<QComboBox>("cmbWMFunit")->currentIndex(), 1);
  QGuiApplication::clipboard()->clear();
  Child<QAction>(*form, "C1")->trigger();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
      "--pitch=0.625in /set T F XY D 01 01 - 0 0 WMF w.pdf 63i 20 15 "))
      << QGuiApplication::clipboard()->text().toStdString();

  for (const char *typed : {"15.875", "15,875"}) {
    W<QComboBox>("cmbWMFunit")->setCurrentIndex(0);
    auto *field = W<QAbstractSpinBox>("wmfSize");
    field->findChild<QLineEdit *>()->setText(QString::fromLatin1(typed));
    Child<QAction>(*form, "C1")->trigger();
    const QString line = QGuiApplication::clipboard()->text();
    // "," counts only where it is the locale's separator.
    EXPECT_EQ(line.startsWith("--pitch=15.875mm /set"),
              QString::fromLatin1(typed).contains(u'.') || QLocale().decimalPoint() == u",")
        << typed << ": " << line.toStdString();
  }

  W<QTabWidget>("OutPutTab")->setCurrentWidget(W<QWidget>("BMPTab"));
  W<QAbstractSpinBox>("BMPHexSize")->findChild<QLineEdit *>()->setText("100");
  auto *byHexes = W<QCheckBox>("chkBMPHexes");
  EXPECT_TRUE(W<QWidget>("BMPXSize")->isEnabled());
  byHexes->setChecked(true);
  EXPECT_FALSE(W<QWidget>("BMPXSize")->isEnabled());
  W<QAbstractSpinBox>("BMPHexColumns")->findChild<QLineEdit *>()->setText("30");
  W<QAbstractSpinBox>("BMPHexRows")->findChild<QLineEdit *>()->setText("20");
  Child<QAction>(*form, "C1")->trigger();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
      "--hexes=30x20 /set T F XY D 01 01 - 0 0 BMP '' 100 2628 2051 "))
      << QGuiApplication::clipboard()->text().toStdString();
}

} // namespace
} // namespace tavolin::test
