/*
 * Lays out a poster to learn its page count and puts the outcome on a label, or asks the user
 * about it before output is made. Both label functions end in one of three forms: the layout, a
 * count above the bound, or a fault with its reason as tooltip. The bound arrives as a
 * PosterPageBoundError, which the labels only display and CreateAcceptingPages turns into a
 * question.
 */
#include "pagecount.h"

#include "output/outputerror.h"
#include "output/poster/posterpdf.h"
#include "output/printing/printeroutput.h"
#include "settings/sheetsettings.h"
#include "settings/stylearguments.h"
#include "settings/language.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <algorithm>
#include <cmath>

namespace tavolin {

QString PagesText(qint64 pages) {
  // The count chooses the form ("1 page", "2 pages"); the number itself
  // may be beyond what the form's int holds.
  const int form = int(std::clamp<qint64>(pages, 0, 2));
  return QCoreApplication::translate("PageCount", "%1 ページ", nullptr, form).arg(pages);
}

namespace {

// Rounds to a tenth, and 'g' then drops a needless ".0": 210 gives "210", 215.94 gives "215.9".
QString Millimetres(double mm) {
  return QString::number(std::round(mm * 10) / 10, 'g', 6);
}

void ShowLayout(QLabel &label, const PosterLayout &layout) {
  label.setText(PagesText(layout.PageCount()));
  label.setToolTip(
      Tr("PageCount", "横 %1 × 縦 %2 ページ、用紙 %3 × %4 mm（%5）、のりしろ %6 mm、"
                         "シート %7 × %8 mm")
          .arg(layout.across)
          .arg(layout.down)
          .arg(Millimetres(layout.paperMm.width()))
          .arg(Millimetres(layout.paperMm.height()))
          .arg(layout.orientation == QPageLayout::Landscape ? Tr("PageCount", "横向き")
                                                            : Tr("PageCount", "縦向き"))
          .arg(Millimetres(layout.request.overlapMm))
          .arg(Millimetres(layout.inkMm.width()))
          .arg(Millimetres(layout.inkMm.height())));
}

// There is no layout to describe here, so count and paper come from the exception itself.
void ShowBound(QLabel &label, const PosterPageBoundError &bound) {
  label.setText(PagesText(bound.Pages()));
  label.setToolTip(Tr("PageCount", "用紙 %1 で %2 ページ: 上限を超えるため、作成するときに確かめます")
                       .arg(bound.Paper())
                       .arg(bound.Pages()));
}

void ShowFault(QLabel &label, const OutputError &fault) {
  label.setText(Tr("PageCount", "? ページ"));
  label.setToolTip(fault.Message());
}

} // namespace

void ShowPageCount(QLabel &label, const SheetSettings &s, PrinterDevice *printer) {
  if (!IsPrintedPoster(s)) {
    label.setText(PagesText(1));
    label.setToolTip(Tr("PageCount", "0 列 0 行: 1 ページいっぱいに印刷します"));
    return;
  }
  try {
    // Thrown to be caught below, so a missing printer takes the same path to the label as a sheet
    // that cannot be laid out.
    if (!printer)
      throw OutputError(Tr("PageCount", "デフォルト プリンタが存在しません"));
    if (const std::optional<QString> fault = StyleFault(s))
      throw OutputError(*fault);
    ShowLayout(label, LayOutPrintedPoster(s, StyleArgumentsOf(s), printer->CurrentPaper()));
  } catch (const PosterPageBoundError &e) {
    // Keep this handler ahead of the one for OutputError, so that too many pages show as a count
    // and not as a fault.
    ShowBound(label, e);
  } catch (const OutputError &e) {
    ShowFault(label, e);
  }
}

void ShowPdfPageCount(QLabel &label, const SheetSettings &s) {
  if (!s.Poster.paper) {
    label.setText(PagesText(1));
    label.setToolTip(Tr("PageCount", "用紙なし: シートの大きさの 1 ページです"));
    return;
  }
  try {
    if (const std::optional<QString> fault = StyleFault(s))
      throw OutputError(*fault);
    ShowLayout(label, LayOutPosterPdf(s));
  } catch (const PosterPageBoundError &e) {
    ShowBound(label, e);
  } catch (const OutputError &e) {
    ShowFault(label, e);
  }
}

// The settings are a copy, so raising the bound leaves the caller's record alone; create receives
// the raised one and must use its argument. It may run twice, each time from the start.
bool CreateAcceptingPages(QWidget *parent, SheetSettings settings,
                          const std::function<void(const SheetSettings &)> &create) {
  try {
    create(settings);
    return true;
  } catch (const PosterPageBoundError &e) {
    const QString question =
        Tr("PageCount", "ポスターは用紙 %1 で %2 ページになります。%2 ページを%3しますか？")
            .arg(e.Paper())
            .arg(e.Pages())
            .arg(settings.OutPutTab == OutputTarget::Printer ? Tr("PageCount", "印刷")
                                                             : Tr("PageCount", "書き出"));
    // No is the default button, and any answer but Yes counts as declining.
    if (QMessageBox::question(parent, QStringLiteral("Tavolin"), question,
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
      return false;
    // The bound becomes the very count the user saw: after a yes to 250 pages, maxPages is 250.
    settings.Poster.maxPages = e.Pages();
  }
  // Outside the try, so a failure of the second run, even another bound error, goes to the caller
  // without a second question.
  create(settings);
  return true;
}

} // namespace tavolin
