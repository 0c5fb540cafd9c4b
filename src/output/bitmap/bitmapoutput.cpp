#include "bitmapoutput.h"

#include "output/bitmap/bitmapstrips.h"
#include "output/bitmap/bmpfile.h"
#include "output/bitmap/pngfile.h"
#include "output/fileformat.h"
#include "output/outputerror.h"
#include "output/raster/rastersurface.h"
#include "settings/scaling.h"

namespace tavolin {

namespace {
constexpr int kMaxCount = 9999;

// In its plain look the renderer draws in black on a white ground, with
// aliased lines and ellipses; only text is drawn with shades of grey at its
// edges. So such a sheet without numbers is black and white, and any is
// grey. Other looks are grey when all their colours are, else in colour,
// with alpha when the ground is clear.
PngPixels PngPixelsOf(const StyleArguments &style) {
  const SheetStyle &look = style.Style;
  if (look.HasPlainLook())
    return style.NumberPos > 0 ? PngPixels::Grey : PngPixels::BlackWhite;
  if (look.HasClearGround())
    return look.IsGrey() ? PngPixels::GreyAlpha : PngPixels::Rgba;
  return look.IsGrey() ? PngPixels::Grey : PngPixels::Rgb;
}

template <typename Writer>
void DrawInto(Writer &writer, const SheetSettings &s, const StyleArguments &style,
              int screenDpi) {
  DrawBitmapBands(writer, style, kMaxCount, kMaxCount,
                  BitmapScaling(s.BMPHexSize, style.Layout), s.BMPXSize, s.BMPYSize, screenDpi,
                  BandRows(s.BMPXSize, BandBytesPerPixel(style.Style, writer.TakesAlpha())));
  writer.Finish();
}

} // namespace

void DrawBitmapPreview(const SheetSettings &s, const StyleArguments &style,
                       QImage &preview, int screenDpi) {
  RasterSurface surface(preview, screenDpi);
  DrawSheet(surface, style, kMaxCount, kMaxCount, BitmapScaling(s.BMPHexSize, style.Layout),
            preview.width(), preview.height(), kNominalPixelsPerInch);
}

void CreateBitmapFile(const SheetSettings &s, const StyleArguments &style,
                      int screenDpi) {
  if (s.BMPXSize <= 0 || s.BMPYSize <= 0)
    throw OutputError(QStringLiteral("BMPの幅と高さは1ピクセル以上にしてください"));
  // Drawn and written a band at a time: the file is that of one drawing into
  // the whole bitmap, but no size of sheet needs the whole bitmap's memory.
  if (BitmapFormatOf(s.BMPFileName) == BitmapFormat::Png) {
    PngWriter writer(s.BMPFileName, s.BMPXSize, s.BMPYSize, PngPixelsOf(style));
    DrawInto(writer, s, style, screenDpi);
  } else {
    BmpWriter writer(s.BMPFileName, s.BMPXSize, s.BMPYSize);
    DrawInto(writer, s, style, screenDpi);
  }
}

} // namespace tavolin
