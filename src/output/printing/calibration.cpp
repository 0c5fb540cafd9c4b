#include "calibration.h"

#include "output/outputerror.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>

namespace tavolin {

namespace {

const QString kAcross = QStringLiteral("across");
const QString kDown = QStringLiteral("down");

QLocale Plain() {
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
  return c;
}

std::optional<double> Length(const QString &text) {
  bool ok = false;
  const double value = Plain().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// An instance of a queue ("queue/instance") prints on the queue's printer.
QString Key(const QString &queue) { return queue.section(QLatin1Char('/'), 0, 0); }

bool InRange(double mm) { return std::fabs(mm - kRulerMm) <= kMostOffMm + 1e-9; }

QString LengthText(double mm) {
  return Plain().toString(mm, 'g', QLocale::FloatingPointShortest);
}

QString ReadFailure(const QString &file) {
  return QStringLiteral("較正の設定ファイル %1 を読めません").arg(file);
}

// Why the file cannot be used as it stands; empty when it can (a file that
// is not there yet is an empty one).
QString Unusable(const QString &file, const QSettings &settings) {
  const QFileInfo info(file);
  if (!info.exists())
    return {};
  if (!info.isFile() || !info.isReadable() || settings.status() == QSettings::AccessError)
    return ReadFailure(file);
  if (settings.status() == QSettings::FormatError)
    return QStringLiteral("較正の設定ファイル %1 の書式が正しくありません").arg(file);
  return {};
}

void Save(QSettings &settings, const QString &file) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  // QSettings replaces the file through a temporary one: a failed write
  // leaves the old file as it was.
  settings.sync();
  if (settings.status() != QSettings::NoError)
    throw OutputError(QStringLiteral("較正の設定ファイル %1 を書き込めません").arg(file));
}

} // namespace

double ParseMeasuredLength(const QString &text, QChar localeSeparator) {
  QString plain = text;
  if (localeSeparator != QLatin1Char('.'))
    plain.replace(localeSeparator, QLatin1Char('.'));
  const std::optional<double> mm = Length(plain);
  if (!mm)
    throw OutputError(QStringLiteral("長さ「%1」は数値ではありません").arg(text));
  if (!InRange(*mm))
    throw OutputError(
        QStringLiteral("長さ %1 mm は 150 mm との差が 10 % を超えています（135～165 mm）")
            .arg(text.trimmed()));
  return *mm;
}

QString ScaleText(const Calibration &calibration) {
  const auto percent = [](double scale) {
    return QLocale::c().toString(scale * 100, 'f', 2);
  };
  return QStringLiteral("横 %1 %、縦 %2 %")
      .arg(percent(calibration.ScaleX()), percent(calibration.ScaleY()));
}

QString CalibrationStore::UserFile() {
  // The program's folder of the XDG configuration, as Qt names it for an
  // application called Tavolin, whatever the running program is called.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Tavolin/calibration.ini");
}

CalibrationStore::CalibrationStore(QString file) : file_(std::move(file)) {}

CalibrationStore::Reading CalibrationStore::Read(const QString &queue) const {
  const QSettings settings(file_, QSettings::IniFormat);
  Reading reading;
  reading.warning = Unusable(file_, settings);
  if (!reading.warning.isEmpty())
    return reading;
  const QString across = Key(queue) + QLatin1Char('/') + kAcross;
  const QString down = Key(queue) + QLatin1Char('/') + kDown;
  if (!settings.contains(across) && !settings.contains(down))
    return reading;
  const std::optional<double> x = Length(settings.value(across).toString());
  const std::optional<double> y = Length(settings.value(down).toString());
  if (!x || !y || !InRange(*x) || !InRange(*y)) {
    reading.warning = QStringLiteral("較正の設定ファイル %1 のプリンタ %2 の値が正しくありません")
                          .arg(file_, queue);
    return reading;
  }
  reading.kept = Calibration{*x, *y};
  return reading;
}

void CalibrationStore::Keep(const QString &queue, const Calibration &calibration) const {
  QSettings settings(file_, QSettings::IniFormat);
  if (const QString unusable = Unusable(file_, settings); !unusable.isEmpty())
    throw OutputError(unusable);
  settings.beginGroup(Key(queue));
  settings.setValue(kAcross, LengthText(calibration.across));
  settings.setValue(kDown, LengthText(calibration.down));
  settings.endGroup();
  Save(settings, file_);
}

bool CalibrationStore::Remove(const QString &queue) const {
  QSettings settings(file_, QSettings::IniFormat);
  if (const QString unusable = Unusable(file_, settings); !unusable.isEmpty())
    throw OutputError(unusable);
  if (!settings.childGroups().contains(Key(queue)))
    return false;
  settings.remove(Key(queue));
  Save(settings, file_);
  return true;
}

CalibrationLookup KeptCalibration(std::function<void(const QString &)> warn) {
  return [warn = std::move(warn)](const QString &queue) {
    const CalibrationStore::Reading reading = CalibrationStore().Read(queue);
    if (!reading.warning.isEmpty() && warn)
      warn(reading.warning + QStringLiteral("。較正せずに印刷します"));
    return reading.kept.value_or(Calibration{});
  };
}

PageScale ScaleOnPage(const Calibration &calibration, QPageLayout::Orientation orientation) {
  if (orientation == QPageLayout::Landscape)
    return {calibration.ScaleY(), calibration.ScaleX()};
  return {calibration.ScaleX(), calibration.ScaleY()};
}

CalibratedArea Calibrate(QPainter &painter, const PageScale &scale, int width, int height) {
  if (scale == PageScale{})
    return {width, height};
  painter.scale(scale.x, scale.y);
  const auto units = [](int pixels, double by) {
    return int(std::ceil(pixels / by - 1e-9));
  };
  return {units(width, scale.x), units(height, scale.y)};
}

} // namespace tavolin
