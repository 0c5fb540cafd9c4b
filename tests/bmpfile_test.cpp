// BMP files: header fields byte by byte, pixels and row order, writing in
// bands, and failures that must leave an existing file as it was.

#include "output/bitmap/bmpfile.h"
#include "output/outputerror.h"
#include "filesizelimit.h"

#include <cerrno>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/resource.h>

namespace tavolin {
namespace {

// Builds the value from its most significant byte, at + 3, down to at. Each char goes through
// uint8_t first, since a signed char above 0x7f would spread its sign over the upper bits.
std::uint32_t Le32(const QByteArray &b, int at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = v << 8 | std::uint8_t(b[at + i]);
  return v;
}

std::uint16_t Le16(const QByteArray &b, int at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// The marker keeps a file that cannot be opened apart from an empty one, which reads as no bytes
// at all.
QByteArray ReadAll(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return "<missing>";
  return f.readAll();
}

// ASSERT_TRUE needs a void function, and its failure leaves this helper but not the calling test.
// The bytes are flushed when f closes on return.
void WriteText(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A picture whose every pixel differs, so that any swapped row, column or
// channel shows.
QImage Pattern(int w, int h) {
  // From x = 7 or y = 6 on, the red or green sum passes 255 and qRgb keeps its low eight bits: x =
  // 7 gives 281, stored as 25.
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb(x * 40 + 1, y * 50 + 2, (x * 7 + y * 13) % 256));
  return image;
}

TEST(BmpHeader, FieldsOfASmallBitmap) {
  const QByteArray h = BmpHeader(3, 2);
  ASSERT_EQ(h.size(), 54);
  const QByteArray expected = QByteArray::fromHex(
      "424d"             // "BM"
      "4e000000"         // file size 54 + 3 * 2 * 4 = 78
      "00000000"         // reserved
      "36000000"         // pixels at 54
      "28000000"         // information header: 40 bytes
      "03000000"         // width
      "02000000"         // height, positive: bottom-up
      "0100" "2000"      // planes 1, 32 bits per pixel
      "00000000"         // uncompressed
      "18000000"         // image size 24
      "00000000" "00000000"   // resolution
      "00000000" "00000000"); // colours used, important
  // Compared as hex text so that a mismatch prints readable bytes.
  EXPECT_EQ(h.toHex(), expected.toHex());
}

TEST(BmpHeader, LargestSheetFitsTheThirtyTwoBitFields) {
  const QByteArray h = BmpHeader(32000, 32000);
  // 54 + 32000 * 32000 * 4 passes the largest signed 32-bit number, 2147483647, but not the
  // unsigned 4294967295, so neither the sum nor the fields may be treated as signed.
  EXPECT_EQ(BmpFileSize(32000, 32000), 4096000054);
  EXPECT_EQ(Le32(h, 2), 4096000054u);
  EXPECT_EQ(Le32(h, 18), 32000u);
  EXPECT_EQ(Le32(h, 22), 32000u);
  EXPECT_EQ(Le16(h, 28), 32);
  EXPECT_EQ(Le32(h, 34), 4096000000u);
  // An empty bitmap has size 0, not a bare header's 54, whereas asking for its header is an error.
  EXPECT_EQ(BmpFileSize(0, 480), 0);
  // 32768 * 32768 * 4 is exactly 2^32, one more than a field holds even before the header is
  // added.
  EXPECT_THROW(BmpHeader(32768, 32768), std::length_error);
  EXPECT_THROW(BmpHeader(0, 5), std::invalid_argument);
}

class BmpFileTest : public ::testing::Test {
protected:
  QString Path(const QString &name) const { return dir_.filePath(name); }
  // Hidden files are listed too, so a temporary file left beside the target fails the tests that
  // compare the entries.
  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }
  QTemporaryDir dir_;
};

TEST_F(BmpFileTest, PixelsGoBottomRowFirstAsBlueGreenRedZero) {
  const QImage image = Pattern(5, 3);
  WriteBmpFile(Path("p.bmp"), image);
  const QByteArray file = ReadAll(Path("p.bmp"));
  ASSERT_EQ(file.size(), 54 + 5 * 3 * 4);
  EXPECT_EQ(file.left(54), BmpHeader(5, 3));
  for (auto [x, y] : {std::pair{0, 0}, {4, 0}, {0, 2}, {3, 1}, {4, 2}}) {
    // Row y lies 2 - y rows into the pixel data. For (4, 0) that is 54 + (2 * 5 + 4) * 4 = 110,
    // the last pixel of a 114-byte file; (0, 2) is the first, at 54.
    const int at = 54 + ((2 - y) * 5 + x) * 4;
    const QRgb p = image.pixel(x, y);
    EXPECT_EQ(std::uint8_t(file[at]), qBlue(p)) << x << "," << y;
    EXPECT_EQ(std::uint8_t(file[at + 1]), qGreen(p));
    EXPECT_EQ(std::uint8_t(file[at + 2]), qRed(p));
    EXPECT_EQ(std::uint8_t(file[at + 3]), 0);
  }
  // An independent reader sees the same picture.
  QImage back(Path("p.bmp"));
  ASSERT_FALSE(back.isNull());
  // QImage's comparison also takes the format into account, hence the conversion of what the
  // reader chose.
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);
}

TEST_F(BmpFileTest, BandsInFileOrderMakeTheSameFile) {
  const QImage image = Pattern(6, 11);
  WriteBmpFile(Path("whole.bmp"), image);
  BmpWriter writer(Path("bands.bmp"), 6, 11);
  int bottom = 11;
  for (int rows : {1, 4, 2, 4}) { // bottom band first
    // With bottom at 11 the bands cover rows 10, 6 to 9, 4 to 5 and 0 to 3. Each keeps its own
    // rows top-down, and the writer has to turn them over.
    writer.WriteBand(image.copy(0, bottom - rows, 6, rows));
    bottom -= rows;
  }
  EXPECT_EQ(writer.RowsLeft(), 0);
  EXPECT_FALSE(QFile::exists(Path("bands.bmp"))); // not before Finish
  writer.Finish();
  EXPECT_EQ(ReadAll(Path("bands.bmp")), ReadAll(Path("whole.bmp")));
}

TEST_F(BmpFileTest, OtherFormatsAreWrittenAtThirtyTwoBits) {
  const QImage image = Pattern(4, 4);
  WriteBmpFile(Path("a.bmp"), image);
  WriteBmpFile(Path("b.bmp"), image.convertToFormat(QImage::Format_RGB888));
  EXPECT_EQ(ReadAll(Path("b.bmp")), ReadAll(Path("a.bmp")));
  // Grey levels, as bands of a grey sheet come, are each level three times.
  const QImage grey = Pattern(7, 3).convertToFormat(QImage::Format_Grayscale8);
  WriteBmpFile(Path("g.bmp"), grey);
  WriteBmpFile(Path("g32.bmp"), grey.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(ReadAll(Path("g.bmp")), ReadAll(Path("g32.bmp")));
}

TEST_F(BmpFileTest, NameWithoutExtensionAndEmptyBitmap) {
  WriteBmpFile(Path("sheet"), Pattern(2, 2));
  // A null image makes a file of no bytes rather than an error or a lone header.
  WriteBmpFile(Path("empty.bmp"), QImage());
  EXPECT_EQ(Entries(), QStringList({"empty.bmp", "sheet"}));
  EXPECT_EQ(ReadAll(Path("sheet")).size(), 54 + 16);
  EXPECT_EQ(ReadAll(Path("empty.bmp")), QByteArray());
}

TEST_F(BmpFileTest, ReplacesAnExistingFile) {
  WriteText(Path("old.bmp"), "old contents");
  WriteBmpFile(Path("old.bmp"), Pattern(3, 3));
  EXPECT_EQ(ReadAll(Path("old.bmp")).left(2), "BM");
  EXPECT_EQ(Entries(), QStringList({"old.bmp"}));
}

TEST_F(BmpFileTest, MissingFolderIsAFileCreateError) {
  const QString path = Path("no such folder/x.bmp");
  try {
    WriteBmpFile(path, Pattern(2, 2));
    FAIL() << "no error";
  } catch (const OutputError &e) {
    // The message must name the path and the system's reason, so the error number has to survive
    // until the message is built.
    EXPECT_EQ(e.Message(), QStringLiteral("ファイル %1 を作成できません（%2）")
                               .arg(path, SystemReason(ENOENT)));
  }
  EXPECT_THROW(WriteBmpFile(QString(), Pattern(2, 2)), OutputError);
}

TEST_F(BmpFileTest, TooLargeABitmapIsAFileCreateErrorAndWritesNothing) {
  // 40000 * 40000 * 4 is 6.4 thousand million bytes. BmpHeader reports such sizes as
  // std::length_error, but a caller of the writer must get an OutputError.
  EXPECT_THROW(BmpWriter(Path("huge.bmp"), 40000, 40000), OutputError);
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(BmpFileTest, FailedWriteLeavesTheOldFile) {
  WriteText(Path("keep.bmp"), "previous sheet");
  {
    // The picture needs 54 + 400 * 300 * 4 = 480054 bytes, so the write breaks off partway. The
    // block confines the limit to the write.
    FileSizeLimit limit(64 * 1024);
    EXPECT_THROW(WriteBmpFile(Path("keep.bmp"), Pattern(400, 300)), OutputError);
  }
  EXPECT_EQ(ReadAll(Path("keep.bmp")), "previous sheet");
  EXPECT_EQ(Entries(), QStringList({"keep.bmp"}));
}

TEST_F(BmpFileTest, AbandonedOrMisusedWriterLeavesTheOldFile) {
  WriteText(Path("keep.bmp"), "previous sheet");
  const QImage image = Pattern(8, 6);
  {
    BmpWriter writer(Path("keep.bmp"), 8, 6);
    writer.WriteBand(image.copy(0, 3, 8, 3));
  } // dropped before Finish
  {
    BmpWriter writer(Path("keep.bmp"), 8, 6);
    writer.WriteBand(image.copy(0, 3, 8, 3));
    // Three of the six rows are still owed, so Finish must refuse instead of putting half a
    // picture in place of the old file.
    EXPECT_THROW(writer.Finish(), std::logic_error);
    // The whole image has 6 rows where 3 are left. The next band would fit by its single row but
    // is 7 pixels wide instead of 8.
    EXPECT_THROW(writer.WriteBand(image), std::logic_error);      // too many rows
    EXPECT_THROW(writer.WriteBand(Pattern(7, 1)), std::logic_error); // wrong width
  }
  EXPECT_EQ(ReadAll(Path("keep.bmp")), "previous sheet");
  EXPECT_EQ(Entries(), QStringList({"keep.bmp"}));
}

} // namespace
} // namespace tavolin
