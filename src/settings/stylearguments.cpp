#include "stylearguments.h"

#include "bitmapsize.h"
#include "hex/hexgrid.h"
#include "hex/numeric.h"
#include "hex/numbertype.h"
#include "language.h"
#include "scaling.h"

namespace tavolin {

namespace {

// The most columns or rows a sheet of the target can have, for the numbers
// they must be able to show: the bitmap's renderer bound, the metafile's
// counts, and for a page more than any paper holds at the smallest pitch.
constexpr long long kBitmapCount = 9999;
constexpr long long kPageCount = 1000000;

bool IsLetterType(int type) { return type == 3 || type == 4; }

// The columns (or rows) of a bitmap: 0 and each k with Round(k × pitch)
// within the image, as the renderer draws them.
long long BitmapCount(const SheetSettings &s, bool columns) {
  const Pitches p = BitmapScaling(s.BMPHexSize, s.Style.layout);
  const double pitch = columns ? p.ColPitch : p.RowPitch;
  const int limit = columns ? s.BMPXSize : s.BMPYSize;
  if (!(pitch > 0))
    return 1;
  long long k = std::min<long long>(kBitmapCount, (long long)(limit / pitch) + 2);
  while (k > 0 && (k >= kBitmapCount || Round(k * pitch) > limit))
    --k;
  return k + 1;
}

// Letters run out after ZZ, so a letter type is checked against the sheet's
// own count where it is known before drawing; decimal types against the most
// a sheet of the target can have.
long long CountOf(const SheetSettings &s, bool columns) {
  const int type = columns ? s.cmbXtype : s.cmbYType;
  switch (s.OutPutTab) {
  case OutputTarget::Bitmap:
    return IsLetterType(type) ? BitmapCount(s, columns) : kBitmapCount;
  case OutputTarget::Metafile:
    return std::max(columns ? s.wmfXSize : s.WMFYSize, 1);
  case OutputTarget::Printer:
    // A poster has its columns and rows; a filled page as many as it takes.
    if (s.PrtXSize != 0 || s.PrtYSize != 0)
      return std::max(columns ? s.PrtXSize : s.PrtYSize, 1);
    // A filled page's count is the paper's, not known here: only the
    // first letters are checked.
    if (IsLetterType(type))
      return 1;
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

GridLook StyleArguments::BitmapLookAt(double dpi) const {
  GridLook look = LookAt(dpi);
  look.lineWidth = Style.lineWidth.BitmapPixels(dpi);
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

std::optional<QString> FirstNumberFault(const SheetSettings &s, bool columns,
                                        FaultNaming naming) {
  const std::optional<int> &first = columns ? s.Style.firstColumn : s.Style.firstRow;
  const int type = columns ? s.cmbXtype : s.cmbYType;
  if (!first || NumberBase(*first, type, CountOf(s, columns)))
    return std::nullopt;
  const QString where =
      naming == FaultNaming::Option
          ? (columns ? QStringLiteral("--first-column") : QStringLiteral("--first-row"))
          : (columns ? Tr("Style", "スタイルの「最初の列の番号」")
                     : Tr("Style", "スタイルの「最初の行の番号」"));
  return Tr("Style", "番号の種類 %1 では最初の番号 %2 を表せません（%3）")
      .arg(NumberTypeDisplay(type), QString::number(*first), where);
}

std::optional<QString> StyleFault(const SheetSettings &s, FaultNaming naming) {
  const SheetStyle &style = s.Style;
  // Both in the bitmap's pixels, or in hundredths of an inch.
  double pitch = 0, width = 0;
  if (s.OutPutTab == OutputTarget::Bitmap) {
    pitch = s.BMPHexSize;
    width = style.lineWidth.BitmapPixels(BitmapPixelsPerInch(s));
  } else {
    pitch = s.OutPutTab == OutputTarget::Metafile
                ? HundredthsPitch(s.wmfSize, s.cmbWMFunit)
                : HundredthsPitch(s.PrtSize, s.cmbPrtUnit);
    width = style.lineWidth.Units(100);
  }
  if (width > pitch)
    return Tr("Style", "線の幅 %1 がへクスの中心間の距離より大きくなっています")
        .arg(style.lineWidth.Text());
  if (auto fault = FirstNumberFault(s, true, naming))
    return fault;
  return FirstNumberFault(s, false, naming);
}

void DrawSheet(Surface &surface, const StyleArguments &a, int maxCols,
               int maxRows, const Pitches &p, double limitX, double limitY,
               double unitsPerInch) {
  DrawSheet(surface, a, maxCols, maxRows, p, limitX, limitY, a.LookAt(unitsPerInch));
}

void DrawSheet(Surface &surface, const StyleArguments &a, int maxCols,
               int maxRows, const Pitches &p, double limitX, double limitY,
               const GridLook &look) {
  DrawHexGrid(surface, maxCols, maxRows, a.Layout, p.ColPitch, p.RowPitch,
              limitX, limitY,
              a.NumberFont, a.NumberPos, a.YXOrder, a.XType, a.YType,
              a.Separator, a.ColBase, a.RowBase, a.MarkKind, a.MarkRatio,
              a.HexPenStyle, look);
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
