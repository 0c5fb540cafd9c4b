#include "pagecount.h"

#include "output/outputerror.h"
#include "output/printing/printeroutput.h"
#include "settings/sheetsettings.h"

#include <QLabel>
#include <cmath>

namespace tavolin {

namespace {

QString Millimetres(double mm) {
  return QString::number(std::round(mm * 10) / 10, 'g', 6);
}

} // namespace

void ShowPageCount(QLabel &label, const SheetSettings &s, PrinterDevice *printer) {
  if (!IsPrintedPoster(s)) {
    label.setText(QStringLiteral("1 ページ"));
    label.setToolTip(QStringLiteral("0 列 0 行: 1 ページいっぱいに印刷します"));
    return;
  }
  try {
    if (!printer)
      throw OutputError(QStringLiteral("デフォルト プリンタが存在しません"));
    const PosterLayout layout = LayOutPrintedPoster(s, printer->CurrentPaper());
    label.setText(QStringLiteral("%1 ページ").arg(layout.PageCount()));
    label.setToolTip(
        QStringLiteral("横 %1 × 縦 %2 ページ、用紙 %3 × %4 mm（%5）、のりしろ %6 mm、"
                       "シート %7 × %8 mm")
            .arg(layout.across)
            .arg(layout.down)
            .arg(Millimetres(layout.paperMm.width()))
            .arg(Millimetres(layout.paperMm.height()))
            .arg(layout.orientation == QPageLayout::Landscape ? QStringLiteral("横向き")
                                                              : QStringLiteral("縦向き"))
            .arg(Millimetres(layout.request.overlapMm))
            .arg(Millimetres(layout.sheetMm.width()))
            .arg(Millimetres(layout.sheetMm.height())));
  } catch (const OutputError &e) {
    label.setText(QStringLiteral("? ページ"));
    label.setToolTip(e.Message());
  }
}

} // namespace tavolin
