/*
 * Turns the settings into output in a fixed order: the checks come first, then the preview is
 * cleared, then a switch on the output target passes the work to the bitmap, metafile or printer
 * code. Creating and previewing share the style check and the clearing; creating also asks
 * PosterPaperFault and can run with no preview at all. StyleNote stands apart: it draws nothing
 * and only words what the chosen file format cannot keep.
 */
#include "commands.h"

#include "output/bitmap/bitmapoutput.h"
#include "output/fileformat.h"
#include "output/metafile/metafileoutput.h"
#include "output/outputerror.h"
#include "output/poster/posterpdf.h"
#include "output/printing/printeroutput.h"
#include "settings/language.h"
#include "settings/stylearguments.h"

#include <QStringList>

namespace tavolin {

namespace {

// White, or the sheet's background; a clear one shows as white here.
void ClearPreview(QImage &preview, const SheetStyle &look) {
  if (look.transparent || look.background == kWhite)
    preview.fill(Qt::white);
  else
    preview.fill(QColor::fromRgb(0xFF000000u | (look.background & 0xFFFFFFu)));
}

// A style the target cannot draw is refused before anything is drawn.
StyleArguments CheckedStyle(const SheetSettings &s) {
  if (const std::optional<QString> fault = StyleFault(s))
    throw OutputError(*fault);
  return StyleArgumentsOf(s);
}

void Create(const SheetSettings &s, QImage *preview,
            const OutputContext &context) {
  // Both checks throw before the preview is cleared, so a refused command leaves the old picture
  // standing.
  const StyleArguments style = CheckedStyle(s);
  if (const std::optional<QString> fault = PosterPaperFault(s))
    throw OutputError(*fault);
  if (preview)
    ClearPreview(*preview, s.Style);
  switch (s.OutPutTab) {
  case OutputTarget::Bitmap:
    // The bitmap target draws twice, preview before file, so a file that fails still leaves the
    // sheet on view. The other targets take the pointer itself, null included.
    if (preview)
      DrawBitmapPreview(s, style, *preview, context.screenDpi);
    CreateBitmapFile(s, style, context.screenDpi);
    break;
  case OutputTarget::Metafile:
    DrawMetafile(s, style, preview, context.screenDpi, true);
    break;
  case OutputTarget::Printer:
    PrintSheet(s, style, preview, context.screenDpi, context.printer);
    break;
  }
}

} // namespace

void CreateCommand(const SheetSettings &s, QImage &preview,
                   const OutputContext &context) {
  Create(s, &preview, context);
}

void CreateCommand(const SheetSettings &s, const OutputContext &context) {
  Create(s, nullptr, context);
}

void PreviewCommand(const SheetSettings &s, QImage &preview,
                    const OutputContext &context) {
  const StyleArguments style = CheckedStyle(s);
  ClearPreview(preview, s.Style);
  switch (s.OutPutTab) {
  case OutputTarget::Bitmap:
    DrawBitmapPreview(s, style, preview, context.screenDpi);
    break;
  case OutputTarget::Metafile:
    DrawMetafile(s, style, &preview, context.screenDpi, false);
    break;
  case OutputTarget::Printer:
    DrawPrinterPreview(s, style, preview, context.screenDpi, context.printer);
    break;
  }
}

namespace {

// Names with no known ending count too, since they fall back to Bmp or Wmf: a metafile named
// "sheet" gives true, "sheet.svg" false. The printer target gives false.
bool KeepsNoAlpha(const SheetSettings &s) {
  return (s.OutPutTab == OutputTarget::Bitmap &&
          BitmapFormatOf(s.BMPFileName) == BitmapFormat::Bmp) ||
         (s.OutPutTab == OutputTarget::Metafile &&
          (MetafileFormatOf(s.wmfFileName) == MetafileFormat::Emf ||
           MetafileFormatOf(s.wmfFileName) == MetafileFormat::Wmf));
}

} // namespace

std::optional<QString> StyleNote(const SheetSettings &s) {
  const SheetStyle &look = s.Style;
  if (!KeepsNoAlpha(s))
    return std::nullopt;
  QStringList notes;
  if (look.transparent)
    notes << Tr("Style", "この形式には透明な背景がないため、背景は白のままです");
  if (look.HasAlpha())
    notes << Tr("Style", "この形式は色の透明度を持てないため、"
                         "半透明の色は白い紙と背景に重ねた色で描きます");
  // The notes carry no closing full stop, so the joining text supplies the one between them.
  if (notes.isEmpty())
    return std::nullopt;
  // Both notes: two sentences of one text.
  return notes.size() == 1 ? notes[0]
                           : Tr("Style", "%1。%2").arg(notes[0], notes[1]);
}

} // namespace tavolin
