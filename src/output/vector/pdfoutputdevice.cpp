/*
 * Bytes from the engine pass through head_ into Take, which forwards them or, once the page is
 * ending, gathers them until the media box is complete. Pass alone calls the sink, and it also
 * keeps the last bytes and the first exception.
 */
#include "pdfoutputdevice.h"

#include "pdffile.h"

#include <QByteArrayView>
#include <QChar>
#include <utility>

namespace tavolin {

namespace {

constexpr qsizetype kKeep = 64; // of the last bytes, for the end marker

} // namespace

PdfOutputDevice::PdfOutputDevice(Sink sink, double widthPt, double heightPt)
    : sink_(std::move(sink)), widthPt_(widthPt), heightPt_(heightPt) {
  open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void PdfOutputDevice::Pass(const char *data, qint64 size) {
  if (failure_ || size <= 0)
    return;
  try {
    sink_(data, size);
  } catch (...) {
    failure_ = std::current_exception();
    return;
  }
  // A piece of 100 bytes replaces last_ with its final 64; 10 more bytes make 74, and the oldest
  // 10 go.
  if (size >= kKeep) {
    last_ = QByteArray(data + size - kKeep, kKeep);
  } else {
    last_.append(data, size);
    if (last_.size() > kKeep)
      last_.remove(0, last_.size() - kKeep);
  }
}

qint64 PdfOutputDevice::writeData(const char *data, qint64 size) {
  if (failure_)
    return -1;
  head_.Write(data, size);
  return failure_ ? -1 : size;
}

void PdfOutputDevice::Take(const char *data, qint64 size) {
  if (!holding_) {
    Pass(data, size);
    return;
  }
  held_.append(data, size);
  // Searches all that is held, so a box split between two writes is still found.
  const qsizetype key = held_.indexOf("/MediaBox [");
  const bool whole = key >= 0 && held_.indexOf(']', key) >= 0;
  if (whole || held_.size() > kMediaBoxWindow) {
    if (whole)
      SetMediaBox(held_, widthPt_, heightPt_);
    holding_ = false;
    Pass(held_.constData(), held_.size());
    held_ = QByteArray();
  }
}

void PdfOutputDevice::Finish() {
  // This may still release bytes into held_, so it comes before the last Pass.
  head_.Finish();
  holding_ = false;
  Pass(held_.constData(), held_.size());
  held_ = QByteArray();
}

bool PdfOutputDevice::EndsWithEofMarker() const {
  static const QByteArray kMarker = "%%EOF";
  qsizetype end = last_.size();
  while (end > 0 && QChar::isSpace(uchar(last_[end - 1])))
    --end;
  return end >= kMarker.size() &&
         QByteArrayView(last_).sliced(end - kMarker.size(), kMarker.size()) == kMarker;
}

} // namespace tavolin
