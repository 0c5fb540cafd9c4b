#pragma once
// The device Qt's PDF engine writes a sheet's file to: it hands the bytes on
// as they come, so that the file never has to be held whole, and does to
// them on the way what used to be done to the finished file.
//
// Qt writes the page object, with its media box in whole points, only when
// the page ends, as the first thing of the file's tail. From PageEnding on,
// the device holds the bytes back until it has seen that box, sets it there
// (SetMediaBox: the same length, so no later byte moves and Qt's
// cross-reference table stays right) and hands everything on. A tail with no
// box in its first kMediaBoxWindow bytes goes on unchanged.
//
// The creation date Qt writes first is set as PdfHeadDate sets it.
//
// A failure of the sink (a full disk) is kept, not thrown through Qt's
// engine: the device refuses every later write and Failure() returns it.

#include "pdfdate.h"

#include <QByteArray>
#include <QIODevice>
#include <exception>
#include <functional>

namespace tavolin {

class PdfOutputDevice : public QIODevice {
public:
  using Sink = std::function<void(const char *data, qint64 size)>;
  static constexpr qsizetype kMediaBoxWindow = 64 * 1024;

  // The media box to set: width x height points.
  PdfOutputDevice(Sink sink, double widthPt, double heightPt);

  // The page is ending: its object, with the box, comes next.
  void PageEnding() { holding_ = true; }
  // Hands on what is still held. Call once the engine has ended.
  void Finish();

  // True when the bytes written end with the end-of-file marker (white
  // space after it allowed).
  bool EndsWithEofMarker() const;
  // The sink's failure, or null.
  std::exception_ptr Failure() const { return failure_; }

  bool isSequential() const override { return true; }

protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *data, qint64 size) override;

private:
  void Pass(const char *data, qint64 size);
  void Take(const char *data, qint64 size);

  Sink sink_;
  double widthPt_, heightPt_;
  bool holding_ = false;
  QByteArray held_;
  QByteArray last_; // the last bytes handed on, for the end marker
  std::exception_ptr failure_;
  PdfHeadDate head_{[this](const char *data, qint64 size) { Take(data, size); }};
};

} // namespace tavolin
