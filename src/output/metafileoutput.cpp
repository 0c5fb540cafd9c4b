#include "metafileoutput.h"

#include "emffile.h"
#include "hex/numeric.h"
#include "hex/recordedpicture.h"
#include "rastersurface.h"
#include "settings/scaling.h"
#include "textfont.h"
#include "wmffile.h"

namespace tavolin {

bool IsEmfName(const QString &fileName) {
  // Only the ASCII letters compare without case.
  if (fileName.size() < 4)
    return false;
  const QString tail = fileName.right(4);
  const char *emf = ".EMF";
  for (int i = 0; i < 4; ++i) {
    char16_t c = tail[i].unicode();
    if (c >= 'a' && c <= 'z')
      c = c - 'a' + 'A';
    if (c != char16_t(emf[i]))
      return false;
  }
  return true;
}

void DrawMetafile(const SheetSettings &s, const StyleArguments &style,
                  QImage &preview, int screenDpi, bool save) {
  const double p = HundredthsPitch(s.wmfSize, s.cmbWMFunit);
  const Pitches pitches = ScreenScaling(p, screenDpi);
  const MetafileFrame frame = MakeMetafileFrame(
      int(Round((Extended(s.wmfXSize) + 1) * pitches.ColPitch)),
      int(Round((Extended(s.WMFYSize) + 1) * pitches.RowPitch)), screenDpi);

  // The limits are out of reach: only the counts stop the grid.
  constexpr double kFar = 2147483647.0;
  const QtTextMeasurer measurer(screenDpi);
  RecordedPicture picture(measurer);
  DrawSheet(picture, style, s.wmfXSize, s.WMFYSize, pitches, kFar, kFar);

  RasterSurface onPreview(preview, screenDpi);
  picture.ReplayOnto(onPreview);
  if (!save)
    return;
  if (IsEmfName(s.wmfFileName))
    WriteEmfFile(s.wmfFileName, picture, frame);
  else
    WriteWmfFile(s.wmfFileName, picture, frame);
}

} // namespace tavolin
