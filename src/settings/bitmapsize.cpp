/*
 * Moves a waiting pitch option into the pitch field of the chosen target, and works out a bitmap's
 * pixel size and whether it exceeds the limit. The size functions read the stored bitmap pitch, so
 * ApplyPitchOption has to run before them. Faults come back as text, nullopt meaning none.
 */
#include "bitmapsize.h"

#include "hex/sheetextent.h"
#include "language.h"
#include "scaling.h"

namespace tavolin {

namespace {

QString RangeText(const IntRange &range, const QString &unit) {
  return Tr("Sizes", "%1〜%2 %3").arg(range.min).arg(range.max).arg(unit);
}

} // namespace

std::optional<QString> ApplyPitchOption(SheetSettings &s) {
  if (!s.pitchOption)
    return std::nullopt;
  const PitchLength length = *s.pitchOption;
  if (s.OutPutTab == OutputTarget::Bitmap) {
    long double pixels = FieldValue(length);
    if (length.unit != LengthUnit::Pixel) {
      // Only a resolution turns millimetres or inches into pixels, so this test precedes PixelsAt.
      if (s.BMPDpi == 0)
        return Tr("Sizes", "--pitch の値をミリやインチで指定するときは --dpi も指定してください"
                           "（ビットマップの間隔はピクセル）");
      pixels = PixelsAt(length, s.BMPDpi);
    }
    if (!kBmpHexSizeRange.Holds(pixels))
      return Tr("Sizes", "--pitch の値はビットマップでは %1 にしてください")
          .arg(RangeText(kBmpHexSizeRange, Tr("Sizes", "ピクセル")));
    s.BMPHexSize = double(pixels);
  } else {
    if (length.unit == LengthUnit::Pixel)
      return Tr("Sizes", "--pitch の値はプリンタとメタファイルでは mm か in で指定してください");
    const long double field = FieldValue(length);
    const IntRange range = s.OutPutTab == OutputTarget::Printer ? kPrtSizeRange : kWmfSizeRange;
    // One range serves both units; the message divides it by 100 for inches, so a bound of 50
    // would read as 50 mm or 0.5 inches.
    if (!range.Holds(field))
      return Tr("Sizes", "--pitch の値は %1 か %2 にしてください")
          .arg(RangeText(range, Tr("Sizes", "ミリ")))
          .arg(Tr("Sizes", "%1〜%2 インチ").arg(range.min / 100.0).arg(range.max / 100.0));
    const int unit = length.unit == LengthUnit::Inch ? 1 : 0;
    if (s.OutPutTab == OutputTarget::Printer) {
      s.PrtSize = double(field);
      s.cmbPrtUnit = unit;
    } else {
      s.wmfSize = double(field);
      s.cmbWMFunit = unit;
    }
  }
  // Reached only after a pitch was stored; a fault leaves the option waiting, and a second call
  // after success does nothing.
  s.pitchOption.reset();
  return std::nullopt;
}

double BitmapPixelsPerInch(const SheetSettings &s) {
  return s.BMPDpi > 0 ? s.BMPDpi : kNominalPixelsPerInch;
}

BitmapPixels BitmapImageSize(const SheetSettings &s) {
  // Columns and rows count only together: if either is zero or less, the stored pixel size holds.
  if (s.BMPHexColumns <= 0 || s.BMPHexRows <= 0)
    return {s.BMPXSize, s.BMPYSize};
  const Pitches p = BitmapScaling(s.BMPHexSize, s.Style.layout);
  const SheetExtent e = HexesExtent(s.Style.layout, s.BMPHexColumns, s.BMPHexRows, p.ColPitch, p.RowPitch);
  return {e.width, e.height};
}

// Judges only sizes worked out from hexes; a size given in pixels returns nullopt here.
std::optional<QString> BitmapSizeFault(const SheetSettings &s) {
  if (s.BMPHexColumns <= 0 || s.BMPHexRows <= 0)
    return std::nullopt;
  const BitmapPixels size = BitmapImageSize(s);
  if (size.width <= kBmpPixelRange.max && size.height <= kBmpPixelRange.max)
    return std::nullopt;
  return Tr("Sizes", "%1 列 %2 行のヘクスは %3 x %4 ピクセルで、ビットマップの上限 %5 ピクセルを超えます")
      .arg(s.BMPHexColumns)
      .arg(s.BMPHexRows)
      .arg(size.width)
      .arg(size.height)
      .arg(kBmpPixelRange.max);
}

} // namespace tavolin
