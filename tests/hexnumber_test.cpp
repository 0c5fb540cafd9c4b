// Hex numbering: every number type, letters past "ZZ", labels and the
// command-line codes.
#include "cmdline/numtype.h"
#include "hex/hexnumber.h"
#include "hex/numbertype.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

// Checks how a number becomes text under each number type, how two such numbers join into a label,
// and how a type's command-line code maps to an index and back. One table drives HexNumber through
// kNumberTypes, so the texts in a row must stand in that table's order. HexNumber yields raw bytes
// and HexLabel turns them into characters, which is why letters past 'Z' are tested at both
// levels.
struct NumberRow {
  int n;
  // Each text is read up to its first zero byte, so a number that contains byte 0 cannot be a row
  // here.
  const char *texts[7]; // by type index
};

// The seven types side by side; the letter types run on past 'Z' into the
// byte values that follow it.
const NumberRow kRows[] = {
    {0, {"01", "001", "1", "A", "AA", "0", "00"}},
    {1, {"02", "002", "2", "B", "AB", "1", "01"}},
    {9, {"10", "010", "10", "J", "AJ", "9", "09"}},
    {15, {"16", "016", "16", "P", "AP", "F", "0F"}},
    {25, {"26", "026", "26", "Z", "AZ", "19", "19"}},
    {26, {"27", "027", "27", "AA", "BA", "1A", "1A"}},
    {27, {"28", "028", "28", "AB", "BB", "1B", "1B"}},
    {51, {"52", "052", "52", "AZ", "BZ", "33", "33"}},
    {52, {"53", "053", "53", "BA", "CA", "34", "34"}},
    {99, {"100", "100", "100", "CV", "DV", "63", "63"}},
    {255, {"256", "256", "256", "IV", "JV", "FF", "FF"}},
    {675, {"676", "676", "676", "YZ", "ZZ", "2A3", "2A3"}},
    {676, {"677", "677", "677", "ZA", "[A", "2A4", "2A4"}},
    {701, {"702", "702", "702", "ZZ", "[Z", "2BD", "2BD"}},
    {702, {"703", "703", "703", "[A", "\\A", "2BE", "2BE"}},
};

// Decimal types show n + 1, the hexadecimal ones n itself: 15 gives "16" and "F". For n = 702, 702
// / 26 is 27 with remainder 0, so type "A" gives byte 64 + 27, '[', then 'A', and type "AA" is one
// letter ahead with '\'.
TEST(HexNumber, TableByDisplayTextAndByCode) {
  for (const NumberRow &row : kRows) {
    for (int type = 0; type < 7; ++type) {
      const QByteArray want = row.texts[type];
      EXPECT_EQ(HexNumber(row.n, QLatin1String(kNumberTypes[type].display)), want)
          << "n=" << row.n << " type " << kNumberTypes[type].display;
      EXPECT_EQ(HexNumber(row.n, QLatin1String(kNumberTypes[type].code)), want)
          << "n=" << row.n << " code " << kNumberTypes[type].code;
    }
  }
}

TEST(HexNumber, LettersWrapThroughAllByteValues) {
  // First byte 65 + n / 26 taken modulo 256: n = 26 * 191 gives byte 0.
  EXPECT_EQ(HexNumber(26 * 191, QStringLiteral("AA")), QByteArray("\0A", 2));
  // 65 + 190 is 255, the last first byte before the wrap, and remainder 25 gives 'Z'.
  EXPECT_EQ(HexNumber(26 * 190 + 25, QStringLiteral("AA")), QByteArray("\xFFZ"));
  // Type "A" spends its first 26 numbers on single letters, hence the extra 26: the first byte is
  // 65 + 62 = 127 and remainder 3 gives 'D'. The literal is split because \x7F would otherwise
  // take the D as a further hex digit.
  EXPECT_EQ(HexNumber(26 + 26 * 62 + 3, QStringLiteral("A")), QByteArray("\x7F" "D"));
}

// A null type gives no text at all, while a type that matches nothing falls back to unpadded
// decimal, so 5 becomes "6".
TEST(HexNumber, UnknownAndEmptyTypes) {
  EXPECT_EQ(HexNumber(5, QString()), QByteArray());
  EXPECT_EQ(HexNumber(5, QStringLiteral("xyz")), QByteArray("6"));
  EXPECT_EQ(HexNumber(5, QStringLiteral("0X0")), QByteArray("6")); // exact match only
  EXPECT_EQ(HexNumber(5, QStringLiteral("0x0")), QByteArray("5"));
  // Lower case is not folded here, although NumTypeIndex accepts "aa" as type 4.
  EXPECT_EQ(HexNumber(5, QStringLiteral("aa")), QByteArray("6"));
}

// The first number goes with the first type. The flag only swaps which of the two is written
// first, and each keeps its own type.
TEST(HexLabel, OrderAndSeparator) {
  const QString dec = QStringLiteral("01,02...");
  const QString letters = QStringLiteral("A,B...Z,AA,AB...");
  EXPECT_EQ(HexLabel(false, 0, 0, dec, dec, QString()), u"0101");
  EXPECT_EQ(HexLabel(false, 0, 0, dec, dec, QStringLiteral("-")), u"01-01");
  EXPECT_EQ(HexLabel(true, 2, 0, letters, dec, QStringLiteral("-")), u"01-C");
  EXPECT_EQ(HexLabel(false, 2, 0, letters, dec, QStringLiteral("・")), u"C・01");
  // The separator stays even when both numbers come out empty.
  EXPECT_EQ(HexLabel(false, 3, 4, QString(), QString(), QStringLiteral(":")), u":");
  EXPECT_EQ(HexLabel(false, 3, 4, QString(), dec, QStringLiteral(":")), u":05");
}

TEST(HexLabel, BytesPastZAreReadAsCp932) {
  // "[A" past "ZZ" stays ASCII; a lead byte with a letter forms one
  // double-byte character (0x81 0x41 is the ideographic comma in CP932).
  EXPECT_EQ(HexLabel(false, 676, 0, QStringLiteral("AA"), QString(), QString()), u"[A");
  const int n = 26 * (0x81 - 65); // first byte 0x81, second 'A'
  EXPECT_EQ(HexLabel(false, n, 0, QStringLiteral("AA"), QString(), QString()),
            QString(QChar(0x3001)));
}

// Display texts are not codes: "AA,AB..." gives the fallback index 0, not 4.
TEST(NumTypeCodes, ReadInAnyCaseAndWrittenBack) {
  const struct {
    const char *code;
    int index;
  } rows[] = {{"01", 0},   {"001", 1},  {"1", 2},     {"A", 3},     {"a", 3},
              {"AA", 4},   {"aa", 4},   {"0x0", 5},   {"0X0", 5},   {"0x00", 6},
              {"0X00", 6}, {"", 0},     {"01,02...", 0}, {"x", 0}, {"AA,AB...", 0}};
  for (const auto &row : rows)
    EXPECT_EQ(NumTypeIndex(QString::fromLatin1(row.code)), row.index) << row.code;

  const char *codes[] = {"01", "001", "1", "A", "AA", "0x0", "0x00"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(NumTypeCode(i), QLatin1String(codes[i]));
    EXPECT_EQ(NumTypeIndex(NumTypeCode(i)), i);
  }
  // An index just outside 0 to 6, on either side, gives the code of type 0.
  EXPECT_EQ(NumTypeCode(7), u"01");
  EXPECT_EQ(NumTypeCode(-1), u"01");
}

} // namespace
