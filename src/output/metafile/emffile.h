#pragma once
// Enhanced metafile (EMF) files of a recorded sheet. The drawing units are
// the screen pixels the sheet was recorded in; the header's reference device
// describes exactly S pixels per inch and its frame carries the sheet's true
// size, so a reader places the picture at the size it was drawn for.

#include "hex/recordedpicture.h"
#include "bytesink.h"
#include "metafiledrawing.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace tavolin {

// The EMF file of a sheet, made without holding it: the sheet is drawn
// once to learn the header's sizes, counts and bounds, and once more while
// the file is written front to back. The drawing must draw the same
// operations both times.
class EmfStream {
public:
  // Draws the first time; throws OutputError when the file would pass the
  // 4 GB that its size field holds.
  EmfStream(const MetafileFrame &frame, SheetDrawing draw);
  ~EmfStream();
  EmfStream(const EmfStream &) = delete;
  EmfStream &operator=(const EmfStream &) = delete;

  std::uint64_t Size() const;

  // What a drawing wrote after the headers.
  struct Counted;
  // The headers' size, whatever the sheet.
  static std::size_t HeaderSize(const MetafileFrame &frame);
  // Draws the sheet into out as it goes after the headers, before they are
  // known.
  static std::unique_ptr<Counted> WriteAhead(const MetafileFrame &frame,
                                             const SheetDrawing &draw,
                                             ByteSink &out);
  // Whether what WriteAhead assumes may hold for a sheet of this frame, and
  // whether it holds for this sheet.
  static bool MayTakeAhead(const MetafileFrame &) { return true; }
  bool TakesAhead() const { return true; }
  // Whether what WriteAhead wrote is what this stream writes after its
  // headers.
  bool Matches(const Counted &ahead) const;
  const QByteArray &Header() const { return header_; }
  // Header, the drawing records in the order of the operations, end record.
  // Throws std::logic_error when the drawing changed between the two.
  void WriteTo(ByteSink &out) const;

private:
  MetafileFrame frame_;
  SheetDrawing draw_;
  QByteArray header_, eof_;
  std::unique_ptr<Counted> counted_;
};

// The whole file in memory. Text is measured with the number font at S.
QByteArray BuildEmf(const RecordedPicture &picture, const MetafileFrame &frame);

// Writes the file whole or not at all (WriteMetafileFile); throws
// OutputError for a sheet too large, FileCreateError when the file cannot be
// made.
void WriteEmfFile(const QString &path, const MetafileFrame &frame,
                  const SheetDrawing &draw);
void WriteEmfFile(const QString &path, const RecordedPicture &picture,
                  const MetafileFrame &frame);

} // namespace tavolin
