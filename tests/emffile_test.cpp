// The EMF file of a recorded sheet, read back record by record with a
// reader of our own that knows only the file format.

#include "hex/hexgrid.h"
#include "hex/numbertype.h"
#include "hex/recordedpicture.h"
#include "output/metafile/emffile.h"
#include "output/outputerror.h"
#include "output/raster/textfont.h"

#include <cerrno>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace tavolin {
namespace {

enum : uint32_t {
  kHeader = 1, kEof = 14, kSetBkMode = 18, kSetTextAlign = 22,
  kSetTextColor = 24, kMoveToEx = 27, kSelectObject = 37, kCreatePen = 38,
  kCreateBrush = 39, kDeleteObject = 40, kEllipse = 42, kLineTo = 54,
  kCreateFont = 82, kTextOutW = 84,
};

uint32_t U32(const QByteArray &b, qsizetype at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
int32_t I32(const QByteArray &b, qsizetype at) { return int32_t(U32(b, at)); }
uint16_t U16(const QByteArray &b, qsizetype at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

struct Record {
  uint32_t type;
  QByteArray bytes; // the whole record
  int32_t I(int at) const { return I32(bytes, at); }
  uint32_t U(int at) const { return U32(bytes, at); }
};

// Splits the file into records; fails the test on a record that is not a
// multiple of four bytes or runs past the end.
std::vector<Record> Records(const QByteArray &file) {
  std::vector<Record> out;
  qsizetype at = 0;
  while (at + 8 <= file.size()) {
    const uint32_t size = U32(file, at + 4);
    EXPECT_EQ(size % 4, 0u) << "record at " << at;
    EXPECT_LE(at + qsizetype(size), file.size()) << "record at " << at;
    if (size < 8 || size % 4 != 0 || at + qsizetype(size) > file.size())
      break;
    out.push_back(Record{U32(file, at), file.mid(at, size)});
    at += size;
  }
  EXPECT_EQ(at, file.size()) << "bytes after the last whole record";
  return out;
}

std::vector<Record> OfType(const std::vector<Record> &records,
                           std::set<uint32_t> types) {
  std::vector<Record> out;
  for (const Record &r : records)
    if (types.count(r.type))
      out.push_back(r);
  return out;
}

QString TextOf(const Record &r) {
  const uint32_t chars = r.U(44);
  const uint32_t offString = r.U(48);
  return QString(reinterpret_cast<const QChar *>(r.bytes.constData() + offString),
                 qsizetype(chars));
}

std::vector<int> DxOf(const Record &r) {
  std::vector<int> dx;
  const uint32_t offDx = r.U(72);
  for (uint32_t i = 0; i < r.U(44); ++i)
    dx.push_back(r.I(int(offDx + 4 * i)));
  return dx;
}

// Regular hexes 32 units high, the bitmap's default pitch.
constexpr double kColPitch = 27.712812921102035;
constexpr double kRowPitch = 32;

FontSpec NumberFont(int size) {
  FontSpec f;
  f.size = size;
  return f;
}

// Three 2 x 2 sheets on one picture, one per centre mark, numbered below;
// the open circles' sheet has no visible edges.
void DrawMarkSheets(RecordedPicture &picture, const FontSpec &font,
                    const QString &separator = QString()) {
  const QString type = NumberTypeDisplay(0);
  const struct {
    const QString &mark;
    PenStyle edges;
  } sheets[] = {{kMarkFilledCircle, PenStyle::Solid},
                {kMarkOpenCircle, PenStyle::Clear},
                {kMarkStar, PenStyle::Solid}};
  for (const auto &s : sheets)
    DrawHexGrid(picture, 2, 2, HexLayout::FlatOdd, kColPitch, kRowPitch, 1e9, 1e9, font,
                kNumbersBelow, false, type, type, separator, 0, 0, s.mark, 0.5,
                s.edges);
}

MetafileFrame FrameOf(int cols, int rows, int dpi) {
  return MakeMetafileFrame(int(std::nearbyint((cols + 1) * kColPitch)),
                           int(std::nearbyint((rows + 1) * kRowPitch)), dpi);
}

TEST(EmfFile, HeaderCarriesFrameReferenceDeviceAndCounts) {
  for (const int dpi : {96, 120, 144}) {
    SCOPED_TRACE(dpi);
    QtTextMeasurer measurer(dpi);
    RecordedPicture picture(measurer);
    DrawMarkSheets(picture, NumberFont(-9));
    const MetafileFrame frame = FrameOf(2, 2, dpi);
    const QByteArray file = BuildEmf(picture, frame);
    const std::vector<Record> records = Records(file);
    ASSERT_GE(records.size(), 2u);
    const Record &h = records.front();
    ASSERT_EQ(h.type, kHeader);
    EXPECT_EQ(h.U(4), 108u);
    EXPECT_EQ(h.U(40), 0x464D4520u); // " EMF"
    EXPECT_EQ(h.U(44), 0x10000u);
    // The frame is inclusive: FW x FH hundredths of a millimetre.
    EXPECT_EQ(h.I(24), 0);
    EXPECT_EQ(h.I(28), 0);
    EXPECT_EQ(h.I(32), frame.widthHmm - 1);
    EXPECT_EQ(h.I(36), frame.heightHmm - 1);
    EXPECT_EQ(h.U(48), uint32_t(file.size()));
    EXPECT_EQ(h.U(52), uint32_t(records.size()));
    EXPECT_EQ(h.U(60), 0u) << "no description";
    EXPECT_EQ(h.U(64), 0u);
    EXPECT_EQ(h.U(68), 0u) << "no palette";
    // A reference device of exactly dpi pixels per inch, in pixels,
    // millimetres and micrometres alike.
    const int32_t px = h.I(72), mm = h.I(80), um = h.I(100);
    EXPECT_EQ(px, h.I(76));
    EXPECT_EQ(mm, h.I(84));
    EXPECT_EQ(um, h.I(104));
    EXPECT_EQ(int64_t(px) * 254, int64_t(mm) * 10 * dpi);
    EXPECT_EQ(um, mm * 1000);

    // Handles: one more than the highest object index the records use.
    uint32_t highest = 0;
    for (const Record &r : OfType(records, {kCreatePen, kCreateBrush,
                                            kCreateFont, kSelectObject,
                                            kDeleteObject}))
      highest = std::max(highest, r.U(8));
    EXPECT_EQ(U16(h.bytes, 56), highest + 1);
    EXPECT_EQ(U16(h.bytes, 58), 0);

    // The bounds hold every drawn point: the sheet's left corner L lies at
    // x 0 and its top edge at y 0, and at the larger resolutions the first
    // label's cell reaches past the left corner.
    int left = 0;
    for (const DrawOp &op : picture.Operations())
      if (const auto *t = std::get_if<op::TextOut>(&op))
        left = std::min(left, t->x);
    EXPECT_EQ(h.I(8), left);
    EXPECT_EQ(h.I(12), 0);
    EXPECT_GE(h.I(16), int(std::nearbyint(2 * kColPitch + kColPitch / 3)));
    EXPECT_LT(h.I(16), frame.width);
    EXPECT_GE(h.I(20), int(2.5 * kRowPitch) - 1);
    EXPECT_LT(h.I(20), frame.height);
  }
}

TEST(EmfFile, EndsWithEofRecordWhoseLastFieldIsItsOwnSize) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  DrawMarkSheets(picture, NumberFont(-9));
  const std::vector<Record> records =
      Records(BuildEmf(picture, FrameOf(2, 2, 96)));
  ASSERT_FALSE(records.empty());
  const Record &eof = records.back();
  ASSERT_EQ(eof.type, kEof);
  EXPECT_EQ(eof.bytes.size(), 20);
  EXPECT_EQ(eof.U(8), 0u) << "no palette entries";
  EXPECT_EQ(eof.U(16), 20u) << "nSizeLast";
  EXPECT_EQ(OfType(records, {kEof}).size(), 1u);
  EXPECT_EQ(OfType(records, {kHeader}).size(), 1u);
}

TEST(EmfFile, EmptyPictureHasEmptyBoundsAndNoObjects) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  const std::vector<Record> records =
      Records(BuildEmf(picture, MakeMetafileFrame(100, 50, 96)));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].I(16), -1);
  EXPECT_EQ(records[0].I(20), -1);
  EXPECT_EQ(U16(records[0].bytes, 56), 1);
}

// Every MoveTo, LineTo, Ellipse and TextOut becomes one record, in the
// order of the operations and with their coordinates.
TEST(EmfFile, DrawingRecordsFollowTheOperations) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  DrawMarkSheets(picture, NumberFont(-9));
  const std::vector<Record> drawing =
      OfType(Records(BuildEmf(picture, FrameOf(2, 2, 96))),
             {kMoveToEx, kLineTo, kEllipse, kTextOutW});

  size_t next = 0;
  int texts = 0, ellipses = 0;
  for (const DrawOp &op : picture.Operations()) {
    const auto expect = [&](uint32_t type) -> const Record * {
      EXPECT_LT(next, drawing.size());
      if (next >= drawing.size())
        return nullptr;
      const Record &r = drawing[next++];
      EXPECT_EQ(r.type, type) << "drawing record " << next - 1;
      return r.type == type ? &r : nullptr;
    };
    if (const auto *m = std::get_if<op::MoveTo>(&op)) {
      if (const Record *r = expect(kMoveToEx)) {
        EXPECT_EQ(r->I(8), m->x);
        EXPECT_EQ(r->I(12), m->y);
      }
    } else if (const auto *l = std::get_if<op::LineTo>(&op)) {
      if (const Record *r = expect(kLineTo)) {
        EXPECT_EQ(r->I(8), l->x);
        EXPECT_EQ(r->I(12), l->y);
      }
    } else if (const auto *e = std::get_if<op::Ellipse>(&op)) {
      ++ellipses;
      if (const Record *r = expect(kEllipse)) {
        EXPECT_EQ(r->I(8), e->x1);
        EXPECT_EQ(r->I(12), e->y1);
        EXPECT_EQ(r->I(16), e->x2);
        EXPECT_EQ(r->I(20), e->y2);
      }
    } else if (const auto *t = std::get_if<op::TextOut>(&op)) {
      ++texts;
      if (const Record *r = expect(kTextOutW)) {
        EXPECT_EQ(r->I(36), t->x);
        EXPECT_EQ(r->I(40), t->y);
        EXPECT_EQ(TextOf(*r), t->text);
      }
    }
  }
  EXPECT_EQ(next, drawing.size());
  EXPECT_EQ(texts, 12);
  EXPECT_EQ(ellipses, 8);
  // The first hex, as worked out by hand for these pitches.
  ASSERT_GE(drawing.size(), 4u);
  EXPECT_EQ(drawing[0].type, kMoveToEx);
  EXPECT_EQ(drawing[0].I(8), 0);
  EXPECT_EQ(drawing[0].I(12), 16);
  EXPECT_EQ(drawing[1].I(8), 9);
  EXPECT_EQ(drawing[1].I(12), 0);
  EXPECT_EQ(drawing[3].I(8), 37);
  EXPECT_EQ(drawing[3].I(12), 16);
}

// The renderer sets the pen style twice per hex; with solid edges, no mark
// and one font nothing changes after the first drawing, and the file holds
// one pen and one font for the whole sheet.
TEST(EmfFile, StyleSetsThatChangeNothingWriteNoRecords) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  const QString type = NumberTypeDisplay(0);
  DrawHexGrid(picture, 4, 3, HexLayout::FlatOdd, kColPitch, kRowPitch, 1e9, 1e9, NumberFont(-9),
              kNumbersBelow, false, type, type, QString(), 0, 0, QString(), 0,
              PenStyle::Solid);
  const std::vector<Record> records =
      Records(BuildEmf(picture, FrameOf(4, 3, 96)));
  EXPECT_EQ(OfType(records, {kCreatePen}).size(), 1u);
  EXPECT_EQ(OfType(records, {kCreateFont}).size(), 1u);
  EXPECT_EQ(OfType(records, {kCreateBrush}).size(), 0u);
  EXPECT_EQ(OfType(records, {kDeleteObject}).size(), 0u);
  EXPECT_EQ(OfType(records, {kSetTextColor}).size(), 1u);
  EXPECT_EQ(OfType(records, {kSetBkMode}).size(), 1u);
  EXPECT_EQ(OfType(records, {kSetTextAlign}).size(), 1u);
  EXPECT_EQ(OfType(records, {kTextOutW}).size(), 12u);
}

// Pens, brushes and fonts: each drawing sees the objects its operations
// asked for; a replaced object is deleted after its successor is selected.
TEST(EmfFile, ObjectsMatchTheStyleOfEachDrawing) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  DrawMarkSheets(picture, NumberFont(-9));
  const std::vector<Record> records =
      Records(BuildEmf(picture, FrameOf(2, 2, 96)));

  std::map<uint32_t, Record> live;
  std::map<uint32_t, uint32_t> selected; // record type of the object -> handle
  int clearPens = 0, hollowBrushes = 0, solidBrushes = 0;
  bool transparent = false;
  for (const Record &r : records) {
    switch (r.type) {
    case kCreatePen:
    case kCreateBrush:
    case kCreateFont:
      EXPECT_EQ(live.count(r.U(8)), 0u) << "handle reused while alive";
      live.emplace(r.U(8), r);
      break;
    case kSelectObject: {
      ASSERT_EQ(live.count(r.U(8)), 1u) << "selects an object never made";
      selected[live.at(r.U(8)).type] = r.U(8);
      break;
    }
    case kDeleteObject:
      ASSERT_EQ(live.count(r.U(8)), 1u);
      EXPECT_NE(selected[live.at(r.U(8)).type], r.U(8)) << "deletes the selected";
      live.erase(r.U(8));
      break;
    case kSetBkMode:
      transparent = r.U(8) == 1;
      break;
    case kLineTo:
    case kEllipse: {
      ASSERT_EQ(selected.count(kCreatePen), 1u);
      const Record &pen = live.at(selected[kCreatePen]);
      const uint32_t style = pen.U(12);
      EXPECT_TRUE(style == 0 || style == 5);
      if (style == 5)
        ++clearPens;
      else
        EXPECT_EQ(pen.I(16), 0) << "width 0: one device unit";
      EXPECT_EQ(pen.U(24), 0u) << "black";
      if (r.type == kEllipse) {
        ASSERT_EQ(selected.count(kCreateBrush), 1u);
        const Record &brush = live.at(selected[kCreateBrush]);
        EXPECT_EQ(style, 0u) << "marks use the solid pen";
        if (brush.U(12) == 1) {
          ++hollowBrushes;
        } else {
          EXPECT_EQ(brush.U(12), 0u);
          EXPECT_EQ(brush.U(16), 0u) << "black fill";
          ++solidBrushes;
        }
      }
      break;
    }
    case kTextOutW:
      EXPECT_EQ(selected.count(kCreateFont), 1u);
      EXPECT_TRUE(transparent) << "clear brush: text keeps the background";
      break;
    }
  }
  EXPECT_EQ(solidBrushes, 4) << "filled circles";
  EXPECT_EQ(hollowBrushes, 4) << "open circles";
  EXPECT_GT(clearPens, 0) << "the edges of the open circles' sheet";
  EXPECT_LE(live.size(), 3u) << "at most a pen, a brush and a font remain";
}

TEST(EmfFile, FontRecordCarriesSizeRuleStyleAndCharset) {
  const struct {
    int size;
    bool bold, italic;
    int32_t height;
  } cases[] = {
      {-9, false, false, 12},  // cell height, MulDiv(9, 96, 72)
      {9, false, false, -12},  // character height
      {-12, true, false, 16},
      {10, false, true, -13},  // MulDiv(10, 96, 72) = 13.33
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size);
    QtTextMeasurer measurer(96);
    RecordedPicture picture(measurer);
    FontSpec font = NumberFont(c.size);
    font.bold = c.bold;
    font.italic = c.italic;
    picture.SetFont(font);
    picture.TextOut(3, 4, QStringLiteral("12"));
    const std::vector<Record> fonts = OfType(
        Records(BuildEmf(picture, MakeMetafileFrame(50, 50, 96))), {kCreateFont});
    ASSERT_EQ(fonts.size(), 1u);
    const Record &f = fonts[0];
    EXPECT_EQ(f.I(12), c.height);
    EXPECT_EQ(f.I(28), c.bold ? 700 : 400);
    EXPECT_EQ(uint8_t(f.bytes[32]), c.italic ? 1 : 0);
    EXPECT_EQ(uint8_t(f.bytes[35]), 128) << "SHIFTJIS_CHARSET";
    const QString face(reinterpret_cast<const QChar *>(f.bytes.constData() + 40));
    EXPECT_EQ(face, QStringLiteral("ＭＳ Ｐゴシック"));
  }
}

// The height written is the one the text was laid out with, at any size:
// size 0 is an em of one pixel, and sizes beyond the font engine's reach
// stop at its largest height, as the layout does.
TEST(EmfFile, FontHeightIsTheLaidOutOneAtEverySize) {
  const struct {
    int size;
    bool cell; // written as a cell height, else as a character height
  } cases[] = {{0, false}, {-32767, true}, {-2147483647 - 1, true},
               {2147483647, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size);
    QtTextMeasurer measurer(96);
    RecordedPicture picture(measurer);
    const FontSpec font = NumberFont(c.size);
    picture.SetFont(font);
    picture.TextOut(3, 4, QStringLiteral("12"));
    const std::vector<Record> fonts = OfType(
        Records(BuildEmf(picture, MakeMetafileFrame(50, 50, 96))), {kCreateFont});
    ASSERT_EQ(fonts.size(), 1u);
    const QFont laidOut = QtFontFor(font, 96);
    if (c.cell)
      EXPECT_EQ(fonts[0].I(12), measurer.TextHeight(font, QStringLiteral("12")));
    else
      EXPECT_EQ(fonts[0].I(12), -QFontInfo(laidOut).pixelSize());
  }
}

// The advances of a label add up to the width the renderer centred it on,
// and the record's bounds are the label's character cell.
TEST(EmfFile, TextCarriesRealCharacterAdvances) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  DrawMarkSheets(picture, NumberFont(-9), QStringLiteral("－"));
  const std::vector<Record> texts = OfType(
      Records(BuildEmf(picture, FrameOf(2, 2, 96))), {kTextOutW});
  ASSERT_EQ(texts.size(), 12u);
  for (const Record &t : texts) {
    const QString text = TextOf(t);
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(text.size(), 5);
    EXPECT_EQ(text[2], QChar(0xFF0D));
    const std::vector<int> dx = DxOf(t);
    int sum = 0;
    for (int d : dx) {
      EXPECT_GT(d, 0);
      sum += d;
    }
    const int width = measurer.TextWidth(NumberFont(-9), text);
    EXPECT_EQ(sum, width);
    EXPECT_GT(dx[2], dx[0]) << "a full-width dash is wider than a digit";
    EXPECT_EQ(t.I(8), t.I(36));
    EXPECT_EQ(t.I(12), t.I(40));
    EXPECT_EQ(t.I(16), t.I(36) + width - 1);
    EXPECT_EQ(t.I(20), t.I(40) + measurer.TextHeight(NumberFont(-9), text) - 1);
    EXPECT_EQ(t.U(24), 1u) << "GM_COMPATIBLE";
  }
}

TEST(EmfFile, WritesTheFileOrFailsWithTheFileCreationMessage) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  DrawMarkSheets(picture, NumberFont(-9));
  const MetafileFrame frame = FrameOf(2, 2, 96);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("sheet.emf"));
  WriteEmfFile(path, picture, frame);
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), BuildEmf(picture, frame));

  const QString bad = dir.filePath(QStringLiteral("missing/sheet.emf"));
  try {
    WriteEmfFile(bad, picture, frame);
    ADD_FAILURE() << "no failure for a folder that does not exist";
  } catch (const OutputError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("ファイル %1 を作成できません（%2）")
                               .arg(bad, SystemReason(ENOENT)));
  }
  EXPECT_FALSE(QFile::exists(bad));
}

// A reader that knows nothing of this program takes the file whole: every
// line and every label comes out.
TEST(EmfFile, IndependentReaderDrawsEveryLineAndLabel) {
  const QString reader = QStandardPaths::findExecutable(QStringLiteral("emf2svg-conv"));
  if (reader.isEmpty())
    GTEST_SKIP() << "emf2svg-conv is not installed";
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  DrawMarkSheets(picture, NumberFont(-9));
  QTemporaryDir dir;
  const QString emf = dir.filePath(QStringLiteral("sheet.emf"));
  const QString svg = dir.filePath(QStringLiteral("sheet.svg"));
  WriteEmfFile(emf, picture, FrameOf(2, 2, 96));
  QProcess run;
  run.start(reader, {QStringLiteral("-i"), emf, QStringLiteral("-o"), svg});
  ASSERT_TRUE(run.waitForFinished(30000));
  EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
  QFile out(svg);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  const QByteArray text = out.readAll();
  int lines = 0;
  for (const DrawOp &op : picture.Operations())
    lines += std::holds_alternative<op::LineTo>(op) ? 1 : 0;
  EXPECT_EQ(text.count("<text"), 12);
  EXPECT_EQ(text.count("<ellipse"), 8);
  EXPECT_GE(text.count("<path"), lines - int(text.count("<ellipse")));
  EXPECT_TRUE(text.contains("CDATA[0101]"));
}

} // namespace
} // namespace tavolin
