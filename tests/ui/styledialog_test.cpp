#include "mainformfixture.h"
#include "styledialog.h"

#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

namespace tavolin::test {
namespace {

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
  Open(QStringList{"--line-color=#ff0000", "--background=#0000ff"} + kBmpLine);
  form->btnPreviewClick();
  const QImage &preview = form->PreviewPicture();
  int red = 0, blue = 0, other = 0;
  for (int y = 0; y < preview.height(); ++y)
    for (int x = 0; x < preview.width(); ++x) {
      const QRgb p = preview.pixel(x, y) & 0xFFFFFF;
      red += p == 0xFF0000;
      blue += p == 0x0000FF;
      if (p != 0xFF0000 && p != 0x0000FF && other++ == 0)
        ADD_FAILURE() << std::hex << p << " at " << std::dec << x << "," << y;
    }
  EXPECT_GT(red, 0);
  EXPECT_GT(blue, red);
  EXPECT_EQ(other, 0);
}

TEST(StyleDialog, EveryChangeIsHandedOn) {
  SheetStyle seen;
  int calls = 0;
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
  EXPECT_EQ(seen.lineWidth, (LineWidth{0.5, WidthUnit::Millimetre}));
  unit->setCurrentIndex(int(WidthUnit::Thinnest));
  EXPECT_TRUE(seen.lineWidth.IsThinnest());
  EXPECT_FALSE(width->isEnabled());
  EXPECT_EQ(dialog.Style(), seen);
  EXPECT_GE(calls, 3);
  EXPECT_EQ(dialog.ColourButton(0)->text(), QStringLiteral("#808080"));
  auto *layout = dialog.findChild<QComboBox *>(QStringLiteral("cmbLayout"));
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->currentIndex(), 0);
  EXPECT_TRUE(layout->currentText().contains(QStringLiteral("flat-odd")));
  layout->setCurrentIndex(3);
  EXPECT_EQ(seen.layout, HexLayout::PointyEven);
}

TEST_F(MainFormTest, TheLayoutReachesThePreviewAndTheCopiedLine) {
  Open(kBmpLine);
  form->btnPreviewClick();
  const QImage flat = form->PreviewPicture().copy();
  Open(QStringList{"--layout=pointy-even"} + kBmpLine);
  EXPECT_EQ(form->ReadSettings().Style.layout, HexLayout::PointyEven);
  form->btnPreviewClick();
  const QImage pointy = form->PreviewPicture().copy();
  ASSERT_EQ(pointy.size(), flat.size());
  EXPECT_NE(pointy, flat);
  // The top-left hex of a pointy-even sheet lies half a hex to the right:
  // its row's first edge leaves the left border, which a flat sheet's
  // first column touches at mid-height of its top hex.
  const auto dark = [](const QImage &image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
  };
  EXPECT_TRUE(dark(flat, 0, 16));
  EXPECT_FALSE(dark(pointy, 0, 16));
  form->C1Click();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
      QStringLiteral("--layout=pointy-even /set T F XY D ")))
      << QGuiApplication::clipboard()->text().toStdString();
}

} // namespace
} // namespace tavolin::test
