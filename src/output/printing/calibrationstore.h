#pragma once
// Where a printer's calibration is kept between runs (see calibration.h).

#include "output/printing/calibration.h"

#include <QString>
#include <optional>

namespace tavolin {

// The calibrations kept in one INI file, a section per queue name with the
// keys "across" and "down"; an instance of a queue ("queue/instance") shares
// the queue's. A section name holds the queue's name as it stands, with
// "%XX" for each character INI cannot hold there ("[", "]", "/", "%", "=",
// ";", "#", "\", a control character, a space at either end); "%UXXXX" is
// read as well.
//
// The file is read through one descriptor, opened after the rule on links in
// shared folders and taken only when it is a regular file of at most
// kMaxFileSize bytes: a FIFO, a device or a huge file is reported, never
// waited on. It is replaced whole when it changes (never left half-written,
// see atomicfile.h) with every line the user wrote kept: only the lines of
// the queue's section change. Run as root, the program writes no file under
// a folder of another user's.
class CalibrationStore {
public:
  // The user's file: calibration.ini in the program's folder of the XDG
  // configuration (XDG_CONFIG_HOME when it is an absolute path, else
  // ~/.config).
  static QString UserFile();

  explicit CalibrationStore(QString file = UserFile());

  const QString &File() const { return file_; }

  static constexpr qint64 kMaxFileSize = 1 << 20;

  struct Reading {
    std::optional<Calibration> kept;
    // Set when the file cannot be read or holds something that is no
    // calibration for the queue; nothing is kept then.
    QString warning;
  };
  Reading Read(const QString &queue) const;

  // Keeps the calibration for the queue, replacing what was kept. Throws
  // OutputError when the file cannot be read (a file that is not ours to
  // understand is not overwritten) or written; the file is then as it was.
  void Keep(const QString &queue, const Calibration &calibration) const;

  // Forgets the queue's calibration; false when none was kept. Throws as
  // Keep does.
  bool Remove(const QString &queue) const;

private:
  QString file_;
};

// The section name for a queue name, and back (nullopt for a malformed one).
QString IniSectionName(const QString &name);
std::optional<QString> ParseIniSectionName(QStringView section);

} // namespace tavolin
