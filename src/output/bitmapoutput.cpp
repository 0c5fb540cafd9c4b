#include "bitmapoutput.h"

#include "bitmapstrips.h"
#include "bmpfile.h"
#include "outputerror.h"
#include "rastersurface.h"
#include "settings/scaling.h"

namespace tavolin {

namespace {
constexpr int kMaxCount = 9999;
}

void DrawBitmapPreview(const SheetSettings &s, const StyleArguments &style,
                       QImage &preview, int screenDpi) {
  RasterSurface surface(preview, screenDpi);
  DrawSheet(surface, style, kMaxCount, kMaxCount, BitmapScaling(s.BMPHexSize),
            preview.width(), preview.height());
}

void CreateBitmapFile(const SheetSettings &s, const StyleArguments &style,
                      int screenDpi) {
  if (s.BMPXSize <= 0 || s.BMPYSize <= 0)
    throw OutputError(QStringLiteral("BMPの幅と高さは1ピクセル以上にしてください"));
  // Drawn and written a band at a time: the file is that of one drawing into
  // the whole bitmap, but no size of sheet needs the whole bitmap's memory.
  BmpWriter writer(s.BMPFileName, s.BMPXSize, s.BMPYSize);
  DrawBitmapBands(writer, style, kMaxCount, kMaxCount,
                  BitmapScaling(s.BMPHexSize), s.BMPXSize, s.BMPYSize,
                  screenDpi, BandRows(s.BMPXSize));
  writer.Finish();
}

} // namespace tavolin
