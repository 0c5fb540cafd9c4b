#include "stylearguments.h"

#include "hex/hexgrid.h"
#include "hex/numbertype.h"
#include "scaling.h"

namespace tavolin {

namespace {

// The most columns or rows a sheet of the target can have, for the numbers
// they must be able to show: the bitmap's renderer bound, the metafile's
// counts, and for a page more than any paper holds at the smallest pitch.
constexpr long long kBitmapCount = 9999;
constexpr long long kPageCount = 1000000;

long long CountOf(const SheetSettings &s, bool columns) {
  switch (s.OutPutTab) {
  case OutputTarget::Bitmap:
    return kBitmapCount;
  case OutputTarget::Metafile:
    return std::max(columns ? s.wmfXSize : s.WMFYSize, 1);
  case OutputTarget::Printer:
    // A poster has its columns and rows; a filled page as many as it takes.
    if (s.PrtXSize != 0 || s.PrtYSize != 0)
      return std::max(columns ? s.PrtXSize : s.PrtYSize, 1);
    break;
  }
  return kPageCount;
}

int BaseOf(const std::optional<int> &first, int type, long long count) {
  return first ? NumberBase(*first, type, count).value_or(0) : 0;
}

} // namespace

GridLook StyleArguments::LookAt(double unitsPerInch) const {
  GridLook look;
  look.lineColor = Style.lineColor;
  look.textColor = Style.textColor;
  look.markColor = Style.markColor;
  look.lineWidth = Style.lineWidth.Units(unitsPerInch);
  return look;
}

StyleArguments StyleArgumentsOf(const SheetSettings &s) {
  StyleArguments a;
  a.HexPenStyle = s.chkDrawHex ? PenStyle::Solid : PenStyle::Clear;
  a.MarkRatio = double(s.StarUpDown) / 1000;
  if (s.chkStar) {
    const int item = s.cmbStarType >= 0 && s.cmbStarType < 3 ? s.cmbStarType : 0;
    a.MarkKind = QString::fromUtf8(kStarTypeItems[item]).left(1);
  }
  a.Separator = s.cmbSep;
  a.XType = NumberTypeDisplay(s.cmbXtype);
  a.YType = NumberTypeDisplay(s.cmbYType);
  a.YXOrder = s.cmbXYFlg != 0;
  a.NumberPos = s.chkUseNum ? s.cmbUDFlg + 1 : 0;
  a.NumberFont = s.FntD;
  a.Layout = s.Style.layout;
  a.ColBase = BaseOf(s.Style.firstColumn, s.cmbXtype, CountOf(s, true));
  a.RowBase = BaseOf(s.Style.firstRow, s.cmbYType, CountOf(s, false));
  a.Style = s.Style;
  return a;
}

std::optional<QString> StyleFault(const SheetSettings &s) {
  const SheetStyle &style = s.Style;
  // Both in hundredths of an inch: a bitmap's pixels at 96 per inch.
  double pitch = 0, width = 0;
  if (s.OutPutTab == OutputTarget::Bitmap) {
    pitch = s.BMPHexSize;
    width = style.lineWidth.Units(kNominalPixelsPerInch);
  } else {
    pitch = s.OutPutTab == OutputTarget::Metafile
                ? HundredthsPitch(s.wmfSize, s.cmbWMFunit)
                : HundredthsPitch(s.PrtSize, s.cmbPrtUnit);
    width = style.lineWidth.Units(100);
  }
  if (width > pitch)
    return QStringLiteral("線の幅 %1 がへクスの中心間の距離より大きくなっています")
        .arg(style.lineWidth.Text());
  const auto check = [&](const std::optional<int> &first, int type, bool columns,
                         const char *option) -> std::optional<QString> {
    if (first && !NumberBase(*first, type, CountOf(s, columns)))
      return QStringLiteral("番号の種類 %1 では最初の番号 %2 を表せません（--%3）")
          .arg(NumberTypeDisplay(type), QString::number(*first), QLatin1String(option));
    return std::nullopt;
  };
  if (auto fault = check(style.firstColumn, s.cmbXtype, true, "first-column"))
    return fault;
  return check(style.firstRow, s.cmbYType, false, "first-row");
}

void DrawSheet(Surface &surface, const StyleArguments &a, int maxCols,
               int maxRows, const Pitches &p, double limitX, double limitY,
               double unitsPerInch) {
  DrawHexGrid(surface, maxCols, maxRows, a.Layout, p.ColPitch, p.RowPitch,
              limitX, limitY,
              a.NumberFont, a.NumberPos, a.YXOrder, a.XType, a.YType,
              a.Separator, a.ColBase, a.RowBase, a.MarkKind, a.MarkRatio,
              a.HexPenStyle, a.LookAt(unitsPerInch));
}

void FillBackground(Surface &surface, const SheetStyle &style, int width,
                    int height) {
  if (style.transparent || style.background == kWhite)
    return;
  surface.SetBrushStyle(BrushStyle::Solid);
  surface.SetBrushColor(style.background);
  surface.FillRectangle(0, 0, width, height);
  surface.SetBrushColor(kWhite);
}

} // namespace tavolin
