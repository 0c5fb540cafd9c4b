#include "bitmapoutput.h"

#include "output/bitmap/bitmapstrips.h"
#include "output/bitmap/bmpfile.h"
#include "output/bitmap/pngfile.h"
#include "output/fileformat.h"
#include "output/outputerror.h"
#include "output/raster/rastersurface.h"
#include "settings/bitmapsize.h"
#include "settings/language.h"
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

// A bitmap sized to its hexes draws those and no cut hex beyond them.
int MaxColumns(const SheetSettings &s) {
  return s.BMPHexColumns > 0 && s.BMPHexRows > 0 ? s.BMPHexColumns : kMaxCount;
}
int MaxRows(const SheetSettings &s) {
  return s.BMPHexColumns > 0 && s.BMPHexRows > 0 ? s.BMPHexRows : kMaxCount;
}

// With a resolution the number font's points are points on paper; without
// one, points on the screen.
int NumberFontDpi(const SheetSettings &s, int screenDpi) {
  return s.BMPDpi > 0 ? s.BMPDpi : screenDpi;
}

template <typename Writer>
void DrawInto(Writer &writer, const SheetSettings &s, const StyleArguments &style,
              int width, int height, int screenDpi) {
  // With a resolution a line width's millimetres and points are on paper too.
  DrawBitmapBands(writer, style, MaxColumns(s), MaxRows(s), BitmapScaling(s.BMPHexSize, style.Layout),
                  width, height, NumberFontDpi(s, screenDpi), BitmapPixelsPerInch(s),
                  BandRows(width, BandBytesPerPixel(style.Style, writer.TakesAlpha())));
  writer.Finish();
}

} // namespace

void DrawBitmapPreview(const SheetSettings &s, const StyleArguments &style,
                       QImage &preview, int screenDpi) {
  // Pixel for pixel the bitmap's own pitch, line width and number font.
  RasterSurface surface(preview, NumberFontDpi(s, screenDpi));
  DrawSheet(surface, style, MaxColumns(s), MaxRows(s), BitmapScaling(s.BMPHexSize, style.Layout),
            preview.width(), preview.height(), style.BitmapLookAt(BitmapPixelsPerInch(s)));
}

void CreateBitmapFile(const SheetSettings &s, const StyleArguments &style,
                      int screenDpi) {
  if (const std::optional<QString> fault = BitmapSizeFault(s))
    throw OutputError(*fault);
  const BitmapPixels size = BitmapImageSize(s);
  const int width = int(size.width), height = int(size.height);
  if (width <= 0 || height <= 0)
    throw OutputError(Tr("Bitmap", "BMPの幅と高さは1ピクセル以上にしてください"));
  // Drawn and written a band at a time: the file is that of one drawing into
  // the whole bitmap, but no size of sheet needs the whole bitmap's memory.
  if (BitmapFormatOf(s.BMPFileName) == BitmapFormat::Png) {
    PngWriter writer(s.BMPFileName, width, height, PngPixelsOf(style), DrawingThreads(),
                     s.BMPDpi);
    DrawInto(writer, s, style, width, height, screenDpi);
  } else {
    // BMP keeps no alpha: translucent colours are laid over the paper.
    StyleArguments opaque = style;
    opaque.Style = style.Style.OnOpaquePaper();
    BmpWriter writer(s.BMPFileName, width, height, s.BMPDpi);
    DrawInto(writer, s, opaque, width, height, screenDpi);
  }
}

} // namespace tavolin
