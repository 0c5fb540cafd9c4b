#include "pagecount.h"

#include "output/outputerror.h"
#include "output/poster/posterpdf.h"
#include "output/printing/printeroutput.h"
#include "settings/sheetsettings.h"

#include <QLabel>
#include <cmath>

namespace tavolin {

namespace {

QString Millimetres(double mm) {
  return QString::number(std::round(mm * 10) / 10, 'g', 6);
}

void ShowLayout(QLabel &label, const PosterLayout &layout) {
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
}

void ShowFault(QLabel &label, const OutputError &fault) {
  label.setText(QStringLiteral("? ページ"));
  label.setToolTip(fault.Message());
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
    ShowLayout(label, LayOutPrintedPoster(s, printer->CurrentPaper()));
  } catch (const OutputError &e) {
    ShowFault(label, e);
  }
}

void ShowPdfPageCount(QLabel &label, const SheetSettings &s) {
  if (!s.Poster.paper) {
    label.setText(QStringLiteral("1 ページ"));
    label.setToolTip(QStringLiteral("用紙なし: シートの大きさの 1 ページです"));
    return;
  }
  try {
    ShowLayout(label, LayOutPosterPdf(s));
  } catch (const OutputError &e) {
    ShowFault(label, e);
  }
}

} // namespace tavolin
