#pragma once
// Placeable Windows metafile (WMF) files of a recorded sheet: the 22-byte
// placeable header (box and units per inch), then a standard metafile in the
// anisotropic mapping mode whose window is the box, so that the picture
// fills the box.
//
// Every coordinate of a Windows metafile is 16 bits. A sheet that does not
// fit in 32767 units at S units per inch is written at S / k units per inch,
// with the smallest whole k that divides S and makes it fit; every
// coordinate, width and font height is divided by k with it, so the file
// keeps its true size.

#include "hex/recordedpicture.h"
#include "bytesink.h"
#include "metafiledrawing.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace tavolin {

// The WMF file of a sheet, made without holding it: the sheet is drawn
// once to learn the divisor and the headers' sizes, and once more while the
// file is written front to back. The drawing must draw the same operations
// both times.
class WmfStream {
public:
  // Draws the first time; throws OutputError when no divisor makes the
  // sheet fit, when a text has more CP932 bytes than a text record can count
  // (32767), or when the file would pass the 8 GB its size field holds.
  WmfStream(const MetafileFrame &frame, SheetDrawing draw);
  ~WmfStream();
  WmfStream(const WmfStream &) = delete;
  WmfStream &operator=(const WmfStream &) = delete;

  std::uint64_t Size() const;

  // What a drawing wrote after the headers.
  struct Counted;
  // The headers' size, whatever the sheet.
  static std::size_t HeaderSize(const MetafileFrame &frame);
  // Draws the sheet into out as it goes after the headers, before they are
  // known, assuming the file's full resolution.
  static std::unique_ptr<Counted> WriteAhead(const MetafileFrame &frame,
                                             const SheetDrawing &draw,
                                             ByteSink &out);
  // Whether what WriteAhead assumes may hold for a sheet of this frame, and
  // whether it holds for this sheet.
  static bool MayTakeAhead(const MetafileFrame &frame);
  bool TakesAhead() const { return k_ == 1; }
  // Whether what WriteAhead wrote is what this stream writes after its
  // headers.
  bool Matches(const Counted &ahead) const;
  const QByteArray &Header() const { return header_; }
  // Throws std::logic_error when the drawing changed between the two.
  void WriteTo(ByteSink &out) const;

private:
  MetafileFrame frame_;
  SheetDrawing draw_;
  int k_ = 1;
  QByteArray header_;
  std::unique_ptr<Counted> counted_;
};

// The whole file in memory. Throws OutputError when no k makes the sheet fit,
// or when a text has more CP932 bytes than a text record can count (32767).
QByteArray BuildWmf(const RecordedPicture &picture, const MetafileFrame &frame);

// Writes the file whole or not at all (WriteMetafileFile); throws
// OutputError when the sheet or a text cannot fit, before a FIFO's reader is
// waited for and keeping a file at path as it was, FileCreateError when the
// file cannot be made.
void WriteWmfFile(const QString &path, const MetafileFrame &frame,
                  const SheetDrawing &draw);
void WriteWmfFile(const QString &path, const RecordedPicture &picture,
                  const MetafileFrame &frame);

} // namespace tavolin
