#include "bitmapoutput.h"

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
  QImage bitmap(s.BMPXSize, s.BMPYSize, QImage::Format_RGB32);
  if (bitmap.isNull())
    throw OutputError(QStringLiteral("メモリが不足しています"));
  bitmap.fill(Qt::white);
  RasterSurface surface(bitmap, screenDpi);
  DrawSheet(surface, style, kMaxCount, kMaxCount, BitmapScaling(s.BMPHexSize),
            s.BMPXSize, s.BMPYSize);
  WriteBmpFile(s.BMPFileName, bitmap);
}

} // namespace tavolin
