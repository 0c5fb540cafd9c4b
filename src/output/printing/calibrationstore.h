#pragma once
// Where a printer's calibration is kept between runs (see calibration.h).

#include "output/printing/calibration.h"

#include <QString>
#include <optional>

namespace tavolin {

// The calibrations kept in one INI file, a section per queue name with the
// keys "across" and "down"; an instance of a queue ("queue/instance") shares
// the queue's. The file is replaced whole when it changes, never
// left half-written.
class CalibrationStore {
public:
  // The user's file: calibration.ini in the program's folder of the XDG
  // configuration (XDG_CONFIG_HOME, else ~/.config).
  static QString UserFile();

  explicit CalibrationStore(QString file = UserFile());

  const QString &File() const { return file_; }

  struct Reading {
    std::optional<Calibration> kept;
    // Set when the file cannot be read or holds something that is no
    // calibration for the queue; nothing is kept then.
    QString warning;
  };
  Reading Read(const QString &queue) const;

  // Keeps the calibration for the queue, replacing what was kept. Throws
  // OutputError, changing nothing, when the file cannot be read (a file that
  // is not ours to understand is not overwritten) or written.
  void Keep(const QString &queue, const Calibration &calibration) const;

  // Forgets the queue's calibration; false when none was kept. Throws as
  // Keep does.
  bool Remove(const QString &queue) const;

private:
  QString file_;
};

} // namespace tavolin
