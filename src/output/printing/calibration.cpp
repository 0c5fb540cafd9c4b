/*
 * Checks measured ruler lengths and turns calibrations into scales for the painter.
 * ParseMeasuredLength gives a length in range or throws; ScaleOnPage then assigns a calibration's
 * two scales to the page's axes, and Calibrate applies them. KeptCalibration supplies the
 * calibration for a queue and falls back to the neutral one, so an unreadable entry doesn't stop a
 * job.
 */
#include "calibration.h"

#include "output/outputerror.h"
#include "output/printing/calibrationstore.h"
#include "settings/language.h"
#include "settings/quotedtext.h"

#include <QLocale>
#include <QPainter>
#include <cmath>

namespace tavolin {

namespace {

QLocale Plain() {
  QLocale c = QLocale::c();
  // Grouped digits are refused, so "1,500" is no number rather than 1500.
  c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
  return c;
}

std::optional<double> Length(const QString &text) {
  bool ok = false;
  const double value = Plain().toDouble(text.trimmed(), &ok);
  // Qt parses "inf" and "nan" as numbers; neither is a length.
  if (!ok || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// The tiny slack keeps rounding from refusing a length exactly at the limit.
bool InRange(double mm) { return std::fabs(mm - kRulerMm) <= kMostOffMm + 1e-9; }

} // namespace

double ParseMeasuredLength(const QString &text, QChar localeSeparator) {
  // Works on a copy, so that the messages quote what the user typed. With ',' as separator,
  // "151,5" is read as 151.5.
  QString plain = text;
  if (localeSeparator != QLatin1Char('.'))
    plain.replace(localeSeparator, QLatin1Char('.'));
  const std::optional<double> mm = Length(plain);
  if (!mm)
    throw OutputError(Tr("Calibration", "長さ「%1」は数値ではありません").arg(QuotedText(text)));
  if (!InRange(*mm))
    throw OutputError(
        Tr("Calibration", "長さ %1 mm は 150 mm との差が 10 % を超えています（135～165 mm）")
            .arg(QuotedText(text.trimmed())));
  return *mm;
}

QString ScaleText(const Calibration &calibration) {
  const auto percent = [](double scale) {
    return QLocale::c().toString(scale * 100, 'f', 2);
  };
  return Tr("Calibration", "横 %1 %、縦 %2 %")
      .arg(percent(calibration.ScaleX()), percent(calibration.ScaleY()));
}

CalibrationLookup KeptCalibration(std::function<void(const QString &)> warn) {
  return [warn = std::move(warn)](const QString &queue) {
    const CalibrationStore::Reading reading = CalibrationStore().Read(queue);
    // Without a warn callback the problem passes silently.
    if (!reading.warning.isEmpty() && warn)
      warn(Tr("Calibration", "%1。較正せずに印刷します").arg(reading.warning));
    return reading.kept.value_or(Calibration{});
  };
}

PageScale ScaleOnPage(const Calibration &calibration, QPageLayout::Orientation orientation) {
  if (orientation == QPageLayout::Landscape)
    return {calibration.ScaleY(), calibration.ScaleX()};
  return {calibration.ScaleX(), calibration.ScaleY()};
}

CalibratedArea Calibrate(QPainter &painter, const PageScale &scale, int width, int height) {
  // An exact comparison is enough here: a measured 150 gives 150 / 150, which is exactly 1.
  if (scale == PageScale{})
    return {width, height};
  // This multiplies into the painter's present transform, so a second call without a restore would
  // compound the scale.
  painter.scale(scale.x, scale.y);
  const auto units = [](int pixels, double by) {
    // At scale 150 / 151.5, 4960 pixels become 5009.6 units, rounded up to 5010. Taking off 1e-9
    // stops floating-point noise above a whole number from adding a unit.
    return int(std::ceil(pixels / by - 1e-9));
  };
  return {units(width, scale.x), units(height, scale.y)};
}

} // namespace tavolin
