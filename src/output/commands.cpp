#include "commands.h"

#include "bitmapoutput.h"
#include "metafileoutput.h"
#include "printeroutput.h"
#include "settings/stylearguments.h"

namespace tavolin {

namespace {

void ClearPreview(QImage &preview) { preview.fill(Qt::white); }

void Create(const SheetSettings &s, QImage *preview,
            const OutputContext &context) {
  const StyleArguments style = StyleArgumentsOf(s);
  if (preview)
    ClearPreview(*preview);
  switch (s.OutPutTab) {
  case OutputTarget::Bitmap:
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
  const StyleArguments style = StyleArgumentsOf(s);
  ClearPreview(preview);
  switch (s.OutPutTab) {
  case OutputTarget::Bitmap:
    DrawBitmapPreview(s, style, preview, context.screenDpi);
    break;
  case OutputTarget::Metafile:
    DrawMetafile(s, style, &preview, context.screenDpi, false);
    break;
  case OutputTarget::Printer:
    DrawPrinterPreview(s, style, preview, context.screenDpi);
    break;
  }
}

} // namespace tavolin
