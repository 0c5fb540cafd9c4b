// The bytes of a content stream as they are made, and the stream that
// takes them piece by piece: numbers read as PdfNumber writes them, and no
// byte is lost, doubled or left over when pieces hand their memory back.

#include "output/vector/pdfbuffer.h"
#include "output/vector/pdfnumber.h"
#include "output/vector/pdfobjects.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>
#include <memory>
#include <zlib.h>

namespace tavolin {
namespace {

QByteArray Bytes(const PdfBuffer &b) { return QByteArray(b.Data(), qsizetype(b.Size())); }

TEST(PdfBuffer, NumbersReadAsPdfNumberWritesThem) {
  const double values[] = {0, -0.0, 1, -1, 0.5, -0.5, 12.5, -3.25, 1e-5, -1e-5, 4e-5, -6e-5,
                           0.00005, 2.71828, -2.71828, 0.1, 0.3, 1.0 / 3, -2.0 / 3, 0.99996,
                           -0.99996, 1234567.5, 99999.99999, 4549.4929, 0.0081,
                           -0.7389999, 1e14 + 0.5, -1e14 - 0.5, 4.99999999999999e14,
                           1e15, -1e15, 3e17};
  for (const double v : values) {
    PdfBuffer b;
    b.Number(v);
    EXPECT_EQ(Bytes(b), PdfNumber(v)) << v;
  }
}

TEST(PdfBuffer, WholesHalvesAndInsertion) {
  PdfBuffer b;
  b.Integer(0);
  b.Append(' ');
  b.Integer(-9);
  b.Append(' ');
  b.Integer(1234567890123LL);
  b.Append(' ');
  b.Halves(-1);
  b.Append(' ');
  b.Halves(7);
  b.Append(' ');
  b.Halves(-8);
  EXPECT_EQ(Bytes(b), "0 -9 1234567890123 -0.5 3.5 -4");
  b.Insert(0, '[');
  b.Insert(b.Size(), ']');
  EXPECT_EQ(Bytes(b), "[0 -9 1234567890123 -0.5 3.5 -4]");
}

TEST(PdfBuffer, GrowsKeepingItsBytesAndClearKeepsTheMemory) {
  PdfBuffer b;
  QByteArray expected;
  for (int i = 0; i < 100000; ++i) {
    b.Number(i * 0.25);
    b.Append(" l\n");
    expected += PdfNumber(i * 0.25) + " l\n";
  }
  EXPECT_EQ(Bytes(b), expected);
  const char *memory = b.Data();
  b.Clear();
  EXPECT_TRUE(b.Empty());
  b.Append("q\n");
  EXPECT_EQ(b.Data(), memory);
  EXPECT_EQ(Bytes(b), "q\n");
}

// The data of the stream object, inflated; empty when it is not one.
QByteArray Inflated(const QByteArray &file, int object, qsizetype expected) {
  const qsizetype at = file.indexOf("\n" + QByteArray::number(object) + " 0 obj\n");
  const qsizetype start = file.indexOf("stream\n", at) + 7;
  const qsizetype end = file.indexOf("\nendstream", start);
  if (at < 0 || start < 7 || end < start)
    return QByteArray();
  QByteArray inflated(expected + 1, Qt::Uninitialized);
  uLongf size = uLongf(inflated.size());
  if (uncompress(reinterpret_cast<Bytef *>(inflated.data()), &size,
                 reinterpret_cast<const Bytef *>(file.constData() + start),
                 uLong(end - start)) != Z_OK)
    return QByteArray();
  inflated.truncate(qsizetype(size));
  return inflated;
}

// The pieces, of every size, come out of the file whole and in order in
// the array's streams, however the compressing thread hands their memory
// back.
TEST(PdfObjectsStreamArray, PiecesComeOutInOrderWhateverMemoryTheyReuse) {
  QByteArray file;
  PdfObjects objects([&](const char *d, qint64 n) { file.append(d, n); });
  const int content = objects.Reserve();
  QByteArray expected;
  {
    const std::unique_ptr<PdfObjects::StreamArray> array = objects.BeginStreamArray(content);
    PdfBuffer piece;
    for (int i = 0; i < 30; ++i) {
      // Long pieces and short ones, so that a short one lands in memory a
      // long one had.
      const int lines = (i % 3 == 0) ? 20000 : 1 + i;
      for (int k = 0; k < lines; ++k) {
        const QByteArray line = QByteArray::number(i) + ' ' + QByteArray::number(k) + " m\n";
        piece.Append(line);
        expected += line;
      }
      array->Add(piece);
      EXPECT_TRUE(piece.Empty());
    }
    array->End();
  }
  const qsizetype at = file.indexOf("\n" + QByteArray::number(content) + " 0 obj\n[");
  ASSERT_GT(at, 0);
  const qsizetype open = file.indexOf('[', at), close = file.indexOf(']', open);
  const QList<QByteArray> refs = file.mid(open + 1, close - open - 1).split(' ');
  ASSERT_EQ(refs.size() % 3, 0);
  EXPECT_EQ(refs.size() / 3, 30);
  QByteArray joined;
  for (qsizetype i = 0; i + 2 < refs.size(); i += 3) {
    EXPECT_EQ(refs[i + 1], "0");
    EXPECT_EQ(refs[i + 2], "R");
    joined += Inflated(file, refs[i].toInt(), expected.size());
  }
  EXPECT_EQ(joined.size(), expected.size());
  EXPECT_TRUE(joined == expected);
}

} // namespace
} // namespace tavolin
