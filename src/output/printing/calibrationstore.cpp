#include "calibrationstore.h"

#include "output/outputerror.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

namespace tavolin {

namespace {

const QString kAcross = QStringLiteral("across");
const QString kDown = QStringLiteral("down");

// An instance of a queue ("queue/instance") prints on the queue's printer.
QString Key(const QString &queue) { return queue.section(QLatin1Char('/'), 0, 0); }

// A kept length, or none when the text is no measurement.
std::optional<double> Length(const QString &text) {
  try {
    return ParseMeasuredLength(text);
  } catch (const OutputError &) {
    return std::nullopt;
  }
}

QString LengthText(double mm) {
  return QLocale::c().toString(mm, 'g', QLocale::FloatingPointShortest);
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
  if (!x || !y) {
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

} // namespace tavolin
