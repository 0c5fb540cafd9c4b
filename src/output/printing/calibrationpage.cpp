#include "calibrationpage.h"

#include "calibration.h"
#include "output/commands.h"
#include "output/outputerror.h"
#include "qtprinting.h"
#include "settings/language.h"

#include <algorithm>
#include <cmath>

namespace tavolin {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kLastMm = 150;

// One axis of the page: millimetres to whole printer pixels, each position
// rounded on its own so that no error adds up along a ruler.
struct Axis {
  int dpi;
  int operator()(double mm) const { return int(std::lround(mm * dpi / kMmPerInch)); }
};

double TickMm(int mm) {
  if (mm % 10 == 0)
    return 5;
  if (mm % 5 == 0)
    return 3.5;
  return 2;
}

FontSpec Font(int points) {
  FontSpec font;
  font.size = points;
  return font;
}

} // namespace

void DrawCalibrationPage(Surface &page, const QString &queue, int dpiX, int dpiY,
                         int width, int height) {
  const Axis x{dpiX}, y{dpiY};
  using R = CalibrationRulers;
  if (width < x(R::kNeedWidth) || height < y(R::kNeedHeight)) {
    // What is kept applies to every paper of the printer: the page can be
    // printed on a larger paper of the same printer.
    const auto mm = [](int pixels, int dpi) {
      return QString::number(int(std::floor(pixels * kMmPerInch / dpi)));
    };
    throw OutputError(
        Tr("CalibrationPage",
           "用紙の印刷できる範囲（%1 × %2 mm）が小さすぎて、150 mm の目盛りが入りません"
           "（%3 × %4 mm 必要）。A4 以上の用紙で印刷してください"
           "（lpoptions -p %5 -o media=A4 の後でもう一度、またはウィンドウの"
           "［プリンタ］ページの［設定］で用紙を選んでから［較正(K)...］で）。"
           "補正はどの用紙にも使われます")
            .arg(mm(width, dpiX), mm(height, dpiY))
            .arg(R::kNeedWidth)
            .arg(R::kNeedHeight)
            .arg(queue));
  }

  // Lines a little heavier than one printer dot, so the ticks are easy to
  // read against a ruler: about 0.1 mm.
  page.SetPenColor(kBlack);
  page.SetPenStyle(PenStyle::Solid);
  page.SetPenWidth(std::max(1, int(std::lround(0.1 * std::min(dpiX, dpiY) / kMmPerInch))));
  page.SetBrushStyle(BrushStyle::Clear);
  page.SetFontColor(kBlack);

  page.SetFont(Font(11));
  page.TextOut(x(R::kAcrossStartX), y(5),
               Tr("CalibrationPage", "Tavolin 較正ページ（プリンタ %1）").arg(queue));

  // Across: the baseline, ticks hanging below it, numbers under the long ones.
  page.SetFont(Font(7));
  const int baseY = y(R::kAcrossY);
  page.MoveTo(x(R::kAcrossStartX), baseY);
  page.LineTo(x(R::kAcrossStartX + kLastMm) + 1, baseY);
  for (int mm = 0; mm <= kLastMm; ++mm) {
    const int at = x(R::kAcrossStartX + mm);
    page.MoveTo(at, baseY);
    page.LineTo(at, baseY + y(TickMm(mm)));
    if (mm % 10 == 0) {
      const QString n = QString::number(mm);
      page.TextOut(at - page.TextWidth(n) / 2, baseY + y(6), n);
    }
  }
  page.TextOut(x(R::kAcrossStartX + kLastMm + 3), baseY - y(1.5), Tr("CalibrationPage", "横"));

  // Down: the baseline, ticks to its right, numbers beside the long ones.
  const int baseX = x(R::kDownX);
  page.MoveTo(baseX, y(R::kDownStartY));
  page.LineTo(baseX, y(R::kDownStartY + kLastMm) + 1);
  for (int mm = 0; mm <= kLastMm; ++mm) {
    const int at = y(R::kDownStartY + mm);
    page.MoveTo(baseX, at);
    page.LineTo(baseX + x(TickMm(mm)), at);
    if (mm % 10 == 0) {
      const QString n = QString::number(mm);
      page.TextOut(baseX + x(6), at - page.TextHeight(n) / 2, n);
    }
  }
  page.TextOut(baseX - x(1.5), y(R::kDownStartY + kLastMm + 3), Tr("CalibrationPage", "縦"));

  page.SetFont(Font(9));
  // Each step is one text, broken into lines where its language breaks it.
  const QStringList steps = {
      Tr("CalibrationPage", "1. 横の目盛りと縦の目盛りの 0 から 150 までの長さを、\n"
                            "   それぞれ定規で 0.1 mm まで測ってください。"),
      Tr("CalibrationPage", "2. 測った長さ（mm）を入力してください：\n"
                            "   tavolin --calibrate %1 横の長さ 縦の長さ\n"
                            "   （例: tavolin --calibrate %1 151.5 148.5）\n"
                            "   ウィンドウでは［プリンタ］ページの［較正(K)...］から入力できます。")
          .arg(queue),
      Tr("CalibrationPage", "3. これからこのプリンタに印刷するシートは、その長さで補正されます。\n"
                            "   補正をやめるには: tavolin --calibrate %1 reset")
          .arg(queue),
      Tr("CalibrationPage", "このページ自体は補正せずに印刷されます。"),
  };
  QStringList lines;
  for (const QString &step : steps)
    lines << step.split(u'\n');
  int lineY = y(R::kDownStartY);
  for (const QString &line : lines) {
    page.TextOut(x(45), lineY, line);
    lineY += y(6);
  }
}

void PrintCalibrationPage(QtPrinting &printing, const QString &queue) {
  // The rulers show the printer's own error: the page is never calibrated.
  struct Suspended {
    QtPrinting &printing;
    CalibrationLookup kept;
    ~Suspended() { printing.SetCalibration(std::move(kept)); }
  } suspended{printing, printing.CalibrationSource()};
  printing.SetCalibration({});
  printing.PrintOnePage(QString::fromLatin1(kApplicationTitle),
                        [&](Surface &page, int dpiX, int dpiY, int width, int height) {
                          DrawCalibrationPage(page, queue, dpiX, dpiY, width, height);
                        });
}

} // namespace tavolin
