// The placeable WMF file of a recorded sheet, read back record by record
// with a reader of our own that knows only the file format.

#include "hex/hexgrid.h"
#include "hex/numbertype.h"
#include "hex/recordedpicture.h"
#include "output/metafile/wmffile.h"
#include "output/outputerror.h"
#include "output/raster/textfont.h"

#include <cerrno>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace tavolin {
namespace {

enum : uint16_t {
  kEof = 0x0000, kSetBkMode = 0x0102, kSetMapMode = 0x0103,
  kSetTextColor = 0x0209, kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C,
  kLineTo = 0x0213, kMoveTo = 0x0214, kEllipse = 0x0418,
  kSelectObject = 0x012D, kSetTextAlign = 0x012E, kDeleteObject = 0x01F0,
  kCreatePen = 0x02FA, kCreateFont = 0x02FB, kCreateBrush = 0x02FC,
  kExtTextOut = 0x0A32,
};
const std::set<uint16_t> kCreates = {kCreatePen, kCreateFont, kCreateBrush};

uint16_t U16(const QByteArray &b, qsizetype at) {
  return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}
int16_t I16(const QByteArray &b, qsizetype at) { return int16_t(U16(b, at)); }
uint32_t U32(const QByteArray &b, qsizetype at) {
  return uint32_t(U16(b, at)) | uint32_t(U16(b, at + 2)) << 16;
}

struct Record {
  uint16_t function;
  QByteArray bytes; // the whole record
  // The n-th 16-bit parameter.
  int16_t P(int n) const { return I16(bytes, 6 + 2 * n); }
};

constexpr int kPlaceable = 22;
constexpr int kHeader = 18;

// The records after the two headers, up to and with the end record.
std::vector<Record> Records(const QByteArray &file) {
  std::vector<Record> out;
  qsizetype at = kPlaceable + kHeader;
  while (at + 6 <= file.size()) {
    const qsizetype size = qsizetype(U32(file, at)) * 2;
    EXPECT_GE(size, 6) << "record at " << at;
    EXPECT_LE(at + size, file.size()) << "record at " << at;
    if (size < 6 || at + size > file.size())
      break;
    out.push_back(Record{U16(file, at + 4), file.mid(at, size)});
    at += size;
    if (out.back().function == kEof)
      break;
  }
  EXPECT_EQ(at, file.size()) << "bytes after the end record";
  return out;
}

std::vector<Record> OfType(const std::vector<Record> &records,
                           std::set<uint16_t> functions) {
  std::vector<Record> out;
  for (const Record &r : records)
    if (functions.count(r.function))
      out.push_back(r);
  return out;
}

struct Text {
  int x, y;
  QByteArray bytes;
  std::vector<int> dx;
};

Text TextOf(const Record &r) {
  Text t{r.P(1), r.P(0), {}, {}};
  const int count = r.P(2);
  const int options = r.P(3);
  const int stringAt = 6 + 8 + ((options & 0x6) ? 8 : 0);
  t.bytes = r.bytes.mid(stringAt, count);
  const int dxAt = stringAt + (count + 1) / 2 * 2;
  for (int i = 0; dxAt + 2 * i + 1 < r.bytes.size() && i < count; ++i)
    t.dx.push_back(I16(r.bytes, dxAt + 2 * i));
  return t;
}

// Regular hexes 32 units high, the bitmap's default pitch.
constexpr double kColPitch = 27.712812921102035;
constexpr double kRowPitch = 32;

FontSpec NumberFont(const QString &face = FontSpec().face) {
  FontSpec f;
  f.face = face;
  f.size = -9;
  return f;
}

// Three 2 x 2 sheets on one picture, one per centre mark, numbered below;
// the open circles' sheet has no visible edges.
void DrawMarkSheets(RecordedPicture &picture,
                    const QString &separator = QString(),
                    const FontSpec &font = NumberFont()) {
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

MetafileFrame SheetFrame(int dpi = 96) {
  return MakeMetafileFrame(int(std::nearbyint(3 * kColPitch)),
                           int(std::nearbyint(3 * kRowPitch)), dpi);
}

TEST(WmfFile, PlaceableHeaderGivesBoxUnitsPerInchAndChecksum) {
  const struct {
    int width, height, dpi;
  } cases[] = {{83, 96, 96}, {1718, 2551, 96}, {32767, 100, 120}, {5, 7, 72}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.width);
    QtTextMeasurer measurer(c.dpi);
    RecordedPicture picture(measurer);
    DrawMarkSheets(picture);
    const QByteArray file =
        BuildWmf(picture, MakeMetafileFrame(c.width, c.height, c.dpi));
    ASSERT_GE(file.size(), kPlaceable + kHeader);
    EXPECT_EQ(U32(file, 0), 0x9AC6CDD7u);
    EXPECT_EQ(U16(file, 4), 0) << "handle";
    EXPECT_EQ(I16(file, 6), 0);
    EXPECT_EQ(I16(file, 8), 0);
    EXPECT_EQ(I16(file, 10), c.width);
    EXPECT_EQ(I16(file, 12), c.height);
    EXPECT_EQ(U16(file, 14), c.dpi);
    EXPECT_EQ(U32(file, 16), 0u) << "reserved";
    uint16_t checksum = 0;
    for (int at = 0; at < 20; at += 2)
      checksum ^= U16(file, at);
    EXPECT_EQ(U16(file, 20), checksum);
  }
}

TEST(WmfFile, StandardHeaderCountsWhatTheRecordsHold) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  // A short face keeps every record smaller than the two headers together,
  // so a largest record that counted them would show.
  DrawMarkSheets(picture, QString(), NumberFont(QStringLiteral("Sans")));
  const QByteArray file = BuildWmf(picture, SheetFrame());
  const std::vector<Record> records = Records(file);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(U16(file, kPlaceable + 0), 1) << "metafile type";
  EXPECT_EQ(U16(file, kPlaceable + 2), 9) << "header size in words";
  EXPECT_EQ(U16(file, kPlaceable + 4), 0x0300);
  EXPECT_EQ(qsizetype(U32(file, kPlaceable + 6)) * 2, file.size() - kPlaceable)
      << "size in words, from the standard header on";
  EXPECT_EQ(U16(file, kPlaceable + 16), 0) << "members";

  // Largest record, and the object table an independent player needs:
  // a created object takes the lowest free slot; selects and deletes
  // name live slots.
  uint32_t largest = 0;
  std::vector<bool> table;
  size_t peak = 0;
  for (const Record &r : records) {
    largest = std::max(largest, uint32_t(r.bytes.size() / 2));
    if (kCreates.count(r.function)) {
      size_t slot = 0;
      while (slot < table.size() && table[slot])
        ++slot;
      if (slot == table.size())
        table.push_back(false);
      table[slot] = true;
      peak = std::max(peak, table.size());
    } else if (r.function == kSelectObject || r.function == kDeleteObject) {
      const size_t slot = size_t(r.P(0));
      ASSERT_LT(slot, table.size());
      ASSERT_TRUE(table[slot]) << "names a free slot";
      if (r.function == kDeleteObject)
        table[slot] = false;
    }
  }
  EXPECT_EQ(U16(file, kPlaceable + 10), peak) << "objects";
  EXPECT_EQ(U32(file, kPlaceable + 12), largest) << "largest record";
  EXPECT_LT(largest, uint32_t(kPlaceable + kHeader) / 2);
  EXPECT_EQ(records.back().function, kEof);
  EXPECT_EQ(records.back().bytes.size(), 6);
}

// The window is the box in anisotropic mapping, set before anything is
// drawn; then every MoveTo, LineTo, Ellipse and TextOut becomes one record,
// in order, with its coordinates.
TEST(WmfFile, WindowThenDrawingRecordsFollowTheOperations) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  DrawMarkSheets(picture);
  const MetafileFrame frame = SheetFrame();
  const std::vector<Record> records = Records(BuildWmf(picture, frame));
  ASSERT_GE(records.size(), 3u);
  EXPECT_EQ(records[0].function, kSetMapMode);
  EXPECT_EQ(records[0].P(0), 8) << "MM_ANISOTROPIC";
  EXPECT_EQ(records[1].function, kSetWindowOrg);
  EXPECT_EQ(records[1].P(0), 0);
  EXPECT_EQ(records[1].P(1), 0);
  EXPECT_EQ(records[2].function, kSetWindowExt);
  EXPECT_EQ(records[2].P(0), frame.height);
  EXPECT_EQ(records[2].P(1), frame.width);

  const std::vector<Record> drawing =
      OfType(records, {kMoveTo, kLineTo, kEllipse, kExtTextOut});
  size_t next = 0;
  for (const DrawOp &op : picture.Operations()) {
    const auto expect = [&](uint16_t function) -> const Record * {
      EXPECT_LT(next, drawing.size());
      if (next >= drawing.size())
        return nullptr;
      const Record &r = drawing[next++];
      EXPECT_EQ(r.function, function) << "drawing record " << next - 1;
      return r.function == function ? &r : nullptr;
    };
    if (const auto *m = std::get_if<op::MoveTo>(&op)) {
      if (const Record *r = expect(kMoveTo)) {
        EXPECT_EQ(r->P(1), m->x);
        EXPECT_EQ(r->P(0), m->y);
      }
    } else if (const auto *l = std::get_if<op::LineTo>(&op)) {
      if (const Record *r = expect(kLineTo)) {
        EXPECT_EQ(r->P(1), l->x);
        EXPECT_EQ(r->P(0), l->y);
      }
    } else if (const auto *e = std::get_if<op::Ellipse>(&op)) {
      if (const Record *r = expect(kEllipse)) {
        EXPECT_EQ(r->P(3), e->x1);
        EXPECT_EQ(r->P(2), e->y1);
        EXPECT_EQ(r->P(1), e->x2);
        EXPECT_EQ(r->P(0), e->y2);
      }
    } else if (const auto *t = std::get_if<op::TextOut>(&op)) {
      if (const Record *r = expect(kExtTextOut)) {
        const Text text = TextOf(*r);
        EXPECT_EQ(text.x, t->x);
        EXPECT_EQ(text.y, t->y);
        EXPECT_EQ(text.bytes, t->text.toLatin1());
      }
    }
  }
  EXPECT_EQ(next, drawing.size());
  // Per sheet 28 edge moves and lines and 4 labels; 4 circles each on the
  // first two, 4 stars of 3 strokes on the last.
  EXPECT_EQ(drawing.size(), 36u + 36u + 56u);
}

// WMF has no stock objects: every drawing finds its own objects selected,
// and a clear style is an object of its own.
TEST(WmfFile, ObjectsAreMadeForEveryStyleIncludingClearOnes) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  DrawMarkSheets(picture);
  const std::vector<Record> records = Records(BuildWmf(picture, SheetFrame()));
  std::vector<std::optional<Record>> table;
  std::optional<Record> pen, brush, font;
  int clearPens = 0, hollowBrushes = 0, transparentTexts = 0, texts = 0;
  int bkMode = 0;
  for (const Record &r : records) {
    if (kCreates.count(r.function)) {
      size_t slot = 0;
      while (slot < table.size() && table[slot])
        ++slot;
      if (slot == table.size())
        table.emplace_back();
      table[slot] = r;
    } else if (r.function == kSelectObject) {
      const Record &o = *table.at(size_t(r.P(0)));
      (o.function == kCreatePen ? pen : o.function == kCreateBrush ? brush : font) = o;
    } else if (r.function == kDeleteObject) {
      table.at(size_t(r.P(0))).reset();
    } else if (r.function == kSetBkMode) {
      bkMode = r.P(0);
    } else if (r.function == kLineTo || r.function == kEllipse) {
      ASSERT_TRUE(pen.has_value());
      const int style = pen->P(0);
      EXPECT_TRUE(style == 0 || style == 5);
      clearPens += style == 5 ? 1 : 0;
      EXPECT_EQ(pen->P(1), 0) << "width 0";
      if (r.function == kEllipse) {
        ASSERT_TRUE(brush.has_value());
        EXPECT_EQ(style, 0) << "marks use the solid pen";
        hollowBrushes += brush->P(0) == 1 ? 1 : 0;
      }
    } else if (r.function == kExtTextOut) {
      ASSERT_TRUE(font.has_value());
      ++texts;
      transparentTexts += bkMode == 1 ? 1 : 0;
    }
  }
  EXPECT_EQ(clearPens, 20) << "the open circles' sheet's edges";
  EXPECT_EQ(hollowBrushes, 4);
  EXPECT_EQ(texts, 12);
  EXPECT_EQ(transparentTexts, 12);
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->P(0), 12) << "cell height of 9 points at 96 dpi";
  EXPECT_EQ(font->P(4), 400);
  EXPECT_EQ(uint8_t(font->bytes[6 + 13]), 128) << "SHIFTJIS_CHARSET";
  EXPECT_EQ(font->bytes.mid(6 + 18, 16),
            QByteArray::fromHex("826c827220826f835383568362834e00"))
      << "the face in CP932";
  EXPECT_EQ(OfType(records, {kSetTextColor}).size(), 1u);
  EXPECT_EQ(OfType(records, {kSetTextAlign}).size(), 1u);
}

// A Japanese separator goes in as its two CP932 bytes; the dx array has one
// entry per byte, the lead byte carrying the character's advance.
TEST(WmfFile, TextIsCp932WithOneAdvancePerByte) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  DrawMarkSheets(picture, QStringLiteral("－"));
  const std::vector<Record> texts =
      OfType(Records(BuildWmf(picture, SheetFrame())), {kExtTextOut});
  ASSERT_EQ(texts.size(), 12u);
  const Text first = TextOf(texts[0]);
  EXPECT_EQ(first.bytes, QByteArray::fromHex("3031817c3031"));
  for (const Record &r : texts) {
    const Text t = TextOf(r);
    ASSERT_EQ(t.dx.size(), 6u);
    EXPECT_EQ(t.dx[3], 0) << "trail byte";
    int sum = 0;
    for (int d : t.dx)
      sum += d;
    const QString label = QString::fromLatin1(t.bytes.left(2)) +
                          QStringLiteral("－") +
                          QString::fromLatin1(t.bytes.mid(4));
    EXPECT_EQ(sum, measurer.TextWidth(NumberFont(), label));
    EXPECT_GT(t.dx[2], t.dx[0]) << "a full-width dash is wider than a digit";
  }
}

// Characters that the code page writes differently from Linux's mapping go
// in as the code page's own; characters it lacks as "?", one byte that
// carries the character's advance.
TEST(WmfFile, TextCharactersOutsideTheCodePage) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  picture.SetFont(NumberFont());
  const QString label = QString::fromUtf16(u"1\u301C2\u00E9\U0001F6003");
  picture.TextOut(10, 10, label);
  const std::vector<Record> texts =
      OfType(Records(BuildWmf(picture, SheetFrame())), {kExtTextOut});
  ASSERT_EQ(texts.size(), 1u);
  const Text t = TextOf(texts[0]);
  EXPECT_EQ(t.bytes, QByteArray::fromHex("318160323f3f33"));
  ASSERT_EQ(t.dx.size(), 7u);
  EXPECT_EQ(t.dx[2], 0) << "trail byte";
  int sum = 0;
  for (int d : t.dx)
    sum += d;
  EXPECT_EQ(sum, measurer.TextWidth(NumberFont(), label));
}

// A text record counts its bytes in 16 signed bits: a label of more bytes
// is refused with advice, before any file is touched.
TEST(WmfFile, TextTooLongForATextRecordIsRefused) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sheet.wmf"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  const struct {
    int doubleByte, singleByte;
    bool fits;
  } cases[] = {{16383, 1, true}, {16384, 0, false}, {0, 65536, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.doubleByte + c.singleByte);
    QtTextMeasurer measurer(96);
    RecordedPicture picture(measurer);
    picture.SetFont(NumberFont());
    const QString label =
        QString(c.doubleByte, QChar(u'あ')) + QString(c.singleByte, u'-');
    picture.TextOut(0, 0, label);
    const MetafileFrame frame = SheetFrame();
    if (c.fits) {
      const std::vector<Record> texts =
          OfType(Records(BuildWmf(picture, frame)), {kExtTextOut});
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].P(2), 32767);
      continue;
    }
    try {
      WriteWmfFile(path, picture, frame);
      ADD_FAILURE() << "a text record took more than 32767 bytes";
    } catch (const OutputError &e) {
      EXPECT_EQ(e.Message(),
                QStringLiteral("番号の文字列が長すぎて WMF ファイルに書けません。"
                               "ファイル名の拡張子を .EMF にしてください"));
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
  }
}

long RoundHalfUp(long v, long k) { return (2 * v + k) / (2 * k); }

// A sheet beyond 32767 units goes in at S / k units per inch with the
// smallest k dividing S that makes it fit; it keeps its true size.
TEST(WmfFile, LargeSheetIsScaledDownByAWholeDivisorOfTheResolution) {
  const struct {
    int dpi, width, k;
  } cases[] = {
      {96, 32767, 1}, {96, 32768, 2}, {96, 40002, 2},
      {96, 100000, 4}, // 3 would leave 33334
      {97, 40000, 97}, // a prime resolution: one unit per inch
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.width);
    QtTextMeasurer measurer(c.dpi);
    RecordedPicture picture(measurer);
    picture.SetPenWidth(0);
    picture.SetFont(NumberFont());
    picture.MoveTo(1, 3);
    picture.LineTo(c.width - 1, 30001);
    picture.TextOut(c.width / 2, 101, QStringLiteral("0101"));
    const MetafileFrame frame = MakeMetafileFrame(c.width, 30002, c.dpi);
    const QByteArray file = BuildWmf(picture, frame);
    const int units = c.dpi / c.k;
    EXPECT_EQ(U16(file, 14), units);
    const long boxWidth = RoundHalfUp(long(frame.widthHmm) * units, 2540);
    const long boxHeight = RoundHalfUp(long(frame.heightHmm) * units, 2540);
    EXPECT_EQ(I16(file, 10), boxWidth);
    EXPECT_EQ(I16(file, 12), boxHeight);
    // True size: the box over the units per inch is the frame over S.
    EXPECT_NEAR(double(boxWidth) / units, double(c.width) / c.dpi,
                0.5 / units + 1e-9);
    const std::vector<Record> records = Records(file);
    const std::vector<Record> ext = OfType(records, {kSetWindowExt});
    ASSERT_EQ(ext.size(), 1u);
    EXPECT_EQ(ext[0].P(1), boxWidth);
    EXPECT_EQ(ext[0].P(0), boxHeight);
    const std::vector<Record> lines = OfType(records, {kLineTo});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].P(1), RoundHalfUp(c.width - 1, c.k));
    EXPECT_EQ(lines[0].P(0), RoundHalfUp(30001, c.k));
    const std::vector<Record> fonts = OfType(records, {kCreateFont});
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].P(0), std::max(1L, RoundHalfUp(12, c.k)));
    const std::vector<Record> texts = OfType(records, {kExtTextOut});
    ASSERT_EQ(texts.size(), 1u);
    const Text t = TextOf(texts[0]);
    EXPECT_EQ(t.x, RoundHalfUp(c.width / 2, c.k));
    int sum = 0;
    for (int d : t.dx)
      sum += d;
    const int width = measurer.TextWidth(NumberFont(), QStringLiteral("0101"));
    EXPECT_NEAR(sum, double(width) / c.k, 1.0);
  }
}

// The font height is 16 bits like the coordinates: the divisor that makes
// the sheet fit makes it fit too, and it keeps its sign; size 0 is an em of
// one pixel, as laid out.
TEST(WmfFile, FontHeightFitsAndKeepsItsSignAtEverySize) {
  for (const int size : {0, -9, -32767, -2147483647 - 1, 2147483647}) {
    SCOPED_TRACE(size);
    QtTextMeasurer measurer(96);
    RecordedPicture picture(measurer);
    FontSpec font = NumberFont();
    font.size = size;
    picture.SetFont(font);
    picture.TextOut(0, 0, QStringLiteral("1"));
    const QByteArray file = BuildWmf(picture, SheetFrame());
    const int k = 96 / U16(file, 14);
    const std::vector<Record> fonts = OfType(Records(file), {kCreateFont});
    ASSERT_EQ(fonts.size(), 1u);
    const long height = size == 0 ? 1 : FontPixelHeight(font, 96);
    EXPECT_EQ(fonts[0].P(0), (size < 0 ? 1 : -1) * std::max(1L, RoundHalfUp(height, k)));
  }
}

TEST(WmfFile, SheetTooLargeEvenAtOneUnitPerInchIsRefused) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  picture.MoveTo(0, 0);
  picture.LineTo(96 * 40000, 10);
  const MetafileFrame frame = MakeMetafileFrame(96 * 40000, 20, 96);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sheet.wmf"));
  try {
    WriteWmfFile(path, picture, frame);
    ADD_FAILURE() << "a sheet of 40000 inches went into 16-bit units";
  } catch (const OutputError &e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("シートが大きすぎて WMF ファイルに書けません。"
                             "ファイル名の拡張子を .EMF にしてください"));
  }
  EXPECT_FALSE(QFile::exists(path));
}

TEST(WmfFile, WritesTheFileOrFailsWithTheFileCreationMessage) {
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  DrawMarkSheets(picture);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sheet.wmf"));
  WriteWmfFile(path, picture, SheetFrame());
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), BuildWmf(picture, SheetFrame()));
  try {
    WriteWmfFile(QString(), picture, SheetFrame());
    ADD_FAILURE() << "no failure for an empty name";
  } catch (const OutputError &e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("ファイル  を作成できません（%1）").arg(SystemReason(ENOENT)));
  }
}

// A reader that knows nothing of this program plays the file whole: every
// visible line and every character of every label comes out.
TEST(WmfFile, IndependentReaderDrawsEveryLineAndLabel) {
  const QString reader = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
  if (reader.isEmpty())
    GTEST_SKIP() << "wmf2svg is not installed";
  QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  DrawMarkSheets(picture);
  QTemporaryDir dir;
  const QString wmf = dir.filePath(QStringLiteral("sheet.wmf"));
  const QString svg = dir.filePath(QStringLiteral("sheet.svg"));
  WriteWmfFile(wmf, picture, SheetFrame());
  QProcess run;
  run.start(reader, {QStringLiteral("-o"), svg, wmf});
  ASSERT_TRUE(run.waitForFinished(30000));
  EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
  QFile out(svg);
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  const QByteArray text = out.readAll();
  EXPECT_EQ(text.count("<text"), 12 * 4) << "one per character";
  EXPECT_EQ(text.count("<ellipse"), 8);
  // Two sheets of visible edges, and the stars' strokes.
  EXPECT_EQ(text.count("<line"), 2 * 20 + 4 * 3);
}

} // namespace
} // namespace tavolin
