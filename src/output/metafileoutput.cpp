/*
 * Records the sheet once, replays that recording onto the preview and, when saving, hands it to
 * the EMF, PDF, SVG or WMF writer that the file name selects. Pitches, text measuring, frame and
 * preview share one dpi, so their pixels agree.
 */
#include "metafileoutput.h"

#include "emffile.h"
#include "fileformat.h"
#include "hex/numeric.h"
#include "hex/recordedpicture.h"
#include "rastersurface.h"
#include "settings/scaling.h"
#include "textfont.h"
#include "vector/pdffile.h"
#include "vector/svgfile.h"
#include "wmffile.h"

namespace tavolin {

void DrawMetafile(const SheetSettings &s, const StyleArguments &style,
                  QImage &preview, int screenDpi, bool save) {
  const double p = HundredthsPitch(s.wmfSize, s.cmbWMFunit);
  const Pitches pitches = ScreenScaling(p, screenDpi);
  // Each side spans one pitch more than its hex count, rounded only after multiplying: 10 columns
  // at a pitch of 24.6 give 11 * 24.6 = 270.6, so 271 pixels.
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
  // The preview is drawn by now, so it keeps the new sheet even when a writer throws.
  if (!save)
    return;
  switch (MetafileFormatOf(s.wmfFileName)) {
  case MetafileFormat::Emf:
    WriteEmfFile(s.wmfFileName, picture, frame);
    break;
  case MetafileFormat::Pdf:
    WritePdfFile(s.wmfFileName, picture, frame);
    break;
  case MetafileFormat::Svg:
    WriteSvgFile(s.wmfFileName, picture, frame);
    break;
  case MetafileFormat::Wmf:
    WriteWmfFile(s.wmfFileName, picture, frame);
    break;
  }
}

} // namespace tavolin
