/*
 * Follows the look of a sheet from the named options through the window's settings to the preview
 * and the copied command line, and through the style dialog, which edits a SheetStyle and hands it
 * to a callback. The window tests open the form with a command line and compare what it reads,
 * draws and copies. The last two tests give first numbers that the chosen number type cannot show,
 * and expect a report in the words of the dialog's field and no result: the dialog stays open, or
 * no file is written.
 */
#include "mainformfixture.h"
#include "styledialog.h"

#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>

namespace tavolin::test {
namespace {

// The tests put their named options in front of this line, so that only the options differ between
// them.
const QStringList kBmpLine = {"/SET", "T", "F", "XY", "D", "01", "01", "", "0", "25.5",
                              "BMP",  "a.bmp", "32", "640", "480"};

TEST_F(MainFormTest, NamedOptionsSetTheLookAndTheCopiedLineKeepsThem) {
  Open(QStringList{"--line-color=#ff0000", "--first-row=5"} + kBmpLine);
  const SheetSettings s = form->ReadSettings();
  EXPECT_EQ(s.Style.lineColor, 0xFF0000u);
  EXPECT_EQ(s.Style.firstRow, 5);
  // The positions behind the options were read as positions.
  EXPECT_EQ(s.OutPutTab, OutputTarget::Bitmap);
  EXPECT_EQ(W<QLineEdit>("StarSize")->text(), QStringLiteral("25.5"));
  form->C1Click();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
      QStringLiteral("--line-color=#ff0000 --first-row=5 /set T F XY D ")))
      << QGuiApplication::clipboard()->text().toStdString();
}

TEST_F(MainFormTest, ThePreviewDrawsTheLook) {
  // Two pure colours leave no room for a blend: a pixel that is neither shows smoothing or a part
  // drawn without the style.
  Open(QStringList{"--line-color=#ff0000", "--background=#0000ff"} + kBmpLine);
  form->btnPreviewClick();
  const QImage &preview = form->PreviewPicture();
  int red = 0, blue = 0, other = 0;
  for (int y = 0; y < preview.height(); ++y)
    for (int x = 0; x < preview.width(); ++x) {
      // Drops the alpha byte, so that only red, green and blue are compared.
      const QRgb p = preview.pixel(x, y) & 0xFFFFFF;
      red += p == 0xFF0000;
      blue += p == 0x0000FF;
      // The count is raised only for a stray pixel, and only the first one is reported; the total
      // is checked after the loop.
      if (p != 0xFF0000 && p != 0x0000FF && other++ == 0)
        ADD_FAILURE() << std::hex << p << " at " << std::dec << x << "," << y;
    }
  EXPECT_GT(red, 0);
  // The lines cover less of the sheet than the ground between them.
  EXPECT_GT(blue, red);
  EXPECT_EQ(other, 0);
}

TEST(StyleDialog, EveryChangeIsHandedOn) {
  SheetStyle seen;
  int calls = 0;
  // The callback keeps the latest style, so each check below sees what the last change handed on.
  StyleDialog dialog(SheetStyle(), [&](const SheetStyle &s) {
    seen = s;
    ++calls;
  });
  dialog.SetColour(0, 0x808080);
  EXPECT_EQ(seen.lineColor, 0x808080u);
  auto *unit = dialog.findChild<QComboBox *>(QStringLiteral("cmbWidthUnit"));
  auto *width = dialog.findChild<QDoubleSpinBox *>();
  ASSERT_TRUE(unit && width);
  unit->setCurrentIndex(int(WidthUnit::Millimetre));
  width->setValue(0.5);
  // The number and its unit travel as one value: a change of either hands on both.
  EXPECT_EQ(seen.lineWidth, (LineWidth{0.5, WidthUnit::Millimetre}));
  unit->setCurrentIndex(int(WidthUnit::Thinnest));
  EXPECT_TRUE(seen.lineWidth.IsThinnest());
  // The thinnest line has no number to enter, so the field is greyed out.
  EXPECT_FALSE(width->isEnabled());
  EXPECT_EQ(dialog.Style(), seen);
  // A lower bound, as one edit may call back more than once.
  EXPECT_GE(calls, 3);
  EXPECT_EQ(dialog.ColourButton(0)->text(), QStringLiteral("#808080"));
  auto *layout = dialog.findChild<QComboBox *>(QStringLiteral("cmbLayout"));
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->currentIndex(), 0);
  EXPECT_TRUE(layout->currentText().contains(QStringLiteral("flat-odd")));
  // The list's index stands for the layout, with flat-odd at 0 and pointy-even at 3; reordering
  // the list breaks this.
  layout->setCurrentIndex(3);
  EXPECT_EQ(seen.layout, HexLayout::PointyEven);
}

TEST_F(MainFormTest, TheLayoutReachesThePreviewAndTheCopiedLine) {
  Open(kBmpLine);
  form->btnPreviewClick();
  // Kept apart from the form, because the next Open() and preview must not touch the picture
  // compared with.
  const QImage flat = form->PreviewPicture().copy();
  Open(QStringList{"--layout=pointy-even"} + kBmpLine);
  EXPECT_EQ(form->ReadSettings().Style.layout, HexLayout::PointyEven);
  form->btnPreviewClick();
  const QImage pointy = form->PreviewPicture().copy();
  // Pictures of different sizes would be unequal anyway, and the next check would then prove
  // nothing about the layout.
  ASSERT_EQ(pointy.size(), flat.size());
  EXPECT_NE(pointy, flat);
  // The top-left hex of a pointy-even sheet lies half a hex to the right:
  // its row's first edge leaves the left border, which a flat sheet's
  // first column touches at mid-height of its top hex.
  const auto dark = [](const QImage &image, int x, int y) {
    // A threshold rather than pure black, so that a smoothed line still counts.
    return qGray(image.pixel(x, y)) < 128;
  };
  // The hex size in kBmpLine is 32, which puts the mid-height of the top hex at y = 16.
  EXPECT_TRUE(dark(flat, 0, 16));
  EXPECT_FALSE(dark(pointy, 0, 16));
  form->C1Click();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
      QStringLiteral("--layout=pointy-even /set T F XY D ")))
      << QGuiApplication::clipboard()->text().toStdString();
}

} // namespace
} // namespace tavolin::test

namespace tavolin::test {
namespace {

// Letters (type index 3) cannot show a first number below 1; decimals can.
TEST_F(MainFormTest, OkChecksTheFirstNumbersAgainstTheNumberTypes) {
  SheetSettings sheet;
  // Columns count in decimals and rows in letters, so -3 passes as a first column, while a first
  // row of -3 or 0 is refused and 1 is the lowest allowed.
  sheet.chkUseNum = true;
  sheet.cmbXtype = 0;
  sheet.cmbYType = 3;
  const struct {
    std::optional<int> column, row;
    const char *field; // the field named and focused, or null when OK closes
  } rows[] = {
      {std::nullopt, -3, "最初の行の番号"},
      {std::nullopt, 0, "最初の行の番号"},
      {-3, 2, nullptr},
      {std::nullopt, 1, nullptr},
  };
  for (const auto &row : rows) {
    // The rows share one fixture, so an earlier report would spoil the count of 1 below.
    reports.texts.clear();
    SheetStyle look;
    look.firstColumn = row.column;
    look.firstRow = row.row;
    StyleDialog dialog(look, nullptr);
    dialog.SetSheet(sheet);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.accept();
    const std::string shown = std::to_string(row.row.value_or(0));
    if (!row.field) {
      EXPECT_EQ(dialog.result(), QDialog::Accepted) << shown;
      EXPECT_TRUE(reports.texts.isEmpty()) << shown;
      continue;
    }
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open: " << shown;
    ASSERT_EQ(reports.texts.size(), 1) << shown;
    EXPECT_TRUE(reports.texts[0].contains(QString::fromUtf8(row.field)))
        << reports.texts[0].toStdString();
    // The user of the dialog typed no option, so the report must not speak of one.
    EXPECT_FALSE(reports.texts[0].contains(QStringLiteral("--first"))) << shown;
    // Relies on the first row's spin box being the last one found in the dialog; a spin box added
    // behind it breaks this check.
    EXPECT_EQ(dialog.focusWidget(), dialog.findChildren<QSpinBox *>().last()) << shown;
  }
}

TEST_F(MainFormTest, CreateNamesTheStyleFieldNotTheOption) {
  ScratchDirectory scratch;
  // Unlike kBmpLine, the second flag is T and the second number type is "A", which makes a first
  // row of -3 impossible to show.
  Open(QStringList{"--first-row=-3", "/SET", "T", "T", "XY", "D", "01", "A", "", "0", "0",
                   "BMP", "a.bmp", "32", "64", "48"});
  W<QPushButton>("btnExecute")->click();
  ASSERT_EQ(reports.texts.size(), 1);
  EXPECT_TRUE(reports.texts[0].contains(QStringLiteral("スタイルの「最初の行の番号」")))
      << reports.texts[0].toStdString();
  EXPECT_FALSE(reports.texts[0].contains(QStringLiteral("--first-row")));
  // The refusal has to come before the output file is created.
  EXPECT_FALSE(QFile::exists(scratch.Path("a.bmp")));
}

} // namespace
} // namespace tavolin::test
