#include "metafileoutput.h"

#include "hex/numeric.h"
#include "hex/operationsurface.h"
#include "output/fileformat.h"
#include "output/metafile/emffile.h"
#include "output/metafile/wmffile.h"
#include "output/poster/posterpdf.h"
#include "output/printing/posterpreview.h"
#include "output/raster/rastersurface.h"
#include "output/raster/textfont.h"
#include "output/vector/pdffile.h"
#include "output/vector/svgfile.h"
#include "settings/scaling.h"

namespace tavolin {

void DrawMetafile(const SheetSettings &s, const StyleArguments &style,
                  QImage *preview, int screenDpi, bool save) {
  const double p = HundredthsPitch(s.wmfSize, s.cmbWMFunit);
  const Pitches pitches = ScreenScaling(p, screenDpi, style.Layout);
  const MetafileFrame frame = MakeMetafileFrame(
      int(Round((Extended(s.wmfXSize) + 1) * pitches.ColPitch)),
      int(Round((Extended(s.WMFYSize) + 1) * pitches.RowPitch)), screenDpi);

  // The limits are out of reach: only the counts stop the grid.
  constexpr double kFar = 2147483647.0;
  const SheetDrawing draw = [&](Surface &surface) {
    DrawSheet(surface, style, s.wmfXSize, s.WMFYSize, pitches, kFar, kFar,
              screenDpi);
  };
  // A poster PDF's preview is its page layout on the paper, as the
  // printer's poster shows it; Create still shows the sheet itself.
  if (preview && !save && IsPdfPoster(s)) {
    DrawPosterPreview(LayOutPosterPdf(s), style, *preview, screenDpi);
    return;
  }
  if (preview) {
    // What replaying the recorded picture gives: text measured as the
    // metafile measures it, at the screen's resolution.
    const QtTextMeasurer measurer(screenDpi);
    RasterSurface onPreview(*preview, screenDpi);
    ForwardingSurface recorded(measurer, onPreview);
    draw(recorded);
  }
  if (!save)
    return;
  if (IsPdfPoster(s)) {
    WritePosterPdf(s, style);
    return;
  }
  // EMF and WMF have no page colour of their own: a coloured background is
  // a rectangle over the frame, under the grid. White draws nothing, so
  // that a default sheet's file stays as it always was. Neither keeps
  // alpha: translucent colours are laid over the paper and the background.
  StyleArguments opaque = style;
  opaque.Style = style.Style.OnOpaquePaper();
  const SheetDrawing drawOnGround = [&](Surface &surface) {
    FillBackground(surface, opaque.Style, frame.width, frame.height);
    DrawSheet(surface, opaque, s.wmfXSize, s.WMFYSize, pitches, kFar, kFar, screenDpi);
  };
  switch (MetafileFormatOf(s.wmfFileName)) {
  // The records go to the file as they are made: a sheet of any size is
  // written in bounded memory.
  case MetafileFormat::Emf:
    WriteEmfFile(s.wmfFileName, frame, drawOnGround);
    break;
  case MetafileFormat::Wmf:
    WriteWmfFile(s.wmfFileName, frame, drawOnGround);
    break;
  case MetafileFormat::Pdf:
  case MetafileFormat::Svg: {
    if (MetafileFormatOf(s.wmfFileName) == MetafileFormat::Pdf)
      WritePdfFile(s.wmfFileName, draw, frame, s.Style);
    else
      WriteSvgFile(s.wmfFileName, draw, frame, s.Style);
    break;
  }
  }
}

} // namespace tavolin
