// Numbers typed or given as text: integers, decimals, "%.1f" and spin
// fields.
#include "settings/numbertext.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tavolin;

namespace {

// Spaces pass only in front, and a sign before "$" is refused. Hexadecimal digits fill 32 bits and
// wrap into the sign, so $FFFFFFFF is -1, while $100000000 needs a 33rd bit and is no number. The
// value sets the limit, not the digit count: 0x0000000010 has ten digits and reads as 16.
TEST(ParseInteger, Forms) {
  const struct {
    const char *text;
    // Empty where the text must be refused, which keeps a failure apart from a real 0.
    std::optional<int> value;
  } rows[] = {
      {"25", 25},       {"  25", 25},    {"+7", 7},         {"-9", -9},
      {"0", 0},         {"$1F", 31},     {"x10", 16},       {"X10", 16},
      {"0x1f", 31},     {"0XFF", 255},   {"$FFFFFFFF", -1}, {"0x0000000010", 16},
      {"2147483647", 2147483647},        {"-2147483648", -2147483647 - 1},
      {"2147483648", {}}, {"$100000000", {}}, {"25 ", {}},  {"", {}},
      {" ", {}},        {"25.5", {}},    {"25i", {}},       {"-$10", {}},
      {"$", {}},        {"0x", {}},      {"1e3", {}},       {"abc", {}},
  };
  for (const auto &row : rows)
    EXPECT_EQ(ParseInteger(QString::fromLatin1(row.text)), row.value) << row.text;
}

TEST(ParseDecimal, FormsWithTheLocaleSeparator) {
  EXPECT_EQ(ParseDecimal(QStringLiteral("12.25"), u'.'), 12.25L);
  EXPECT_EQ(ParseDecimal(QStringLiteral(" -5 "), u'.'), -5.0L);
  EXPECT_EQ(ParseDecimal(QStringLiteral("1e2"), u'.'), 100.0L);
  EXPECT_EQ(ParseDecimal(QStringLiteral(".5"), u'.'), 0.5L);
  EXPECT_EQ(ParseDecimal(QStringLiteral("12,5"), u','), 12.5L);
  // The wrong separator refuses the whole text; it is not cut short to 12.
  EXPECT_FALSE(ParseDecimal(QStringLiteral("12,5"), u'.'));
  EXPECT_FALSE(ParseDecimal(QStringLiteral("abc"), u'.'));
  EXPECT_FALSE(ParseDecimal(QString(), u'.'));
  EXPECT_FALSE(ParseDecimal(QStringLiteral("1e"), u'.'));
  EXPECT_FALSE(ParseDecimal(QStringLiteral("1e99999"), u'.'));
  // Beyond a double but within the extended range is still a number.
  EXPECT_TRUE(ParseDecimal(QStringLiteral("1e400"), u'.'));
}

TEST(FormatOneDecimal, RoundsOnTheDecimalDigits) {
  const struct {
    long double value;
    const char *text;
  } rows[] = {
      {0, "0.0"},       {12.25L, "12.3"}, {12.2L, "12.2"},   {10.1L, "10.1"},
      {100, "100.0"},   {0.05L, "0.1"},   {0.04L, "0.0"},    {9.95L, "10.0"},
      {-3.25L, "-3.3"}, {-0.04L, "0.0"},  {12.249L, "12.2"}, {99.96L, "100.0"},
      {0.15, "0.1"}, // the double 0.15 is 0.149999999999999994 to 18 digits
  };
  for (const auto &row : rows)
    EXPECT_EQ(FormatOneDecimal(row.value, u'.'), QLatin1String(row.text))
        << double(row.value);
  EXPECT_EQ(FormatOneDecimal(12.25L, u','), u"12,3");
}

TEST(ReadSpinText, NoIntegerReadsAsTheMinimum) {
  EXPECT_EQ(ReadSpinText(QString(), 0, 32000), 0);
  EXPECT_EQ(ReadSpinText(QString(), 2, 10000), 2);
  // The leading 12 is not salvaged: text that is no integer as a whole gives the minimum.
  EXPECT_EQ(ReadSpinText(QStringLiteral("12a"), 4, 10000), 4);
  EXPECT_EQ(ReadSpinText(QStringLiteral("640"), 0, 32000), 640);
  EXPECT_EQ(ReadSpinText(QStringLiteral("99999"), 0, 32000), 32000);
  // This one does parse, and reaches the minimum by clamping instead.
  EXPECT_EQ(ReadSpinText(QStringLiteral("-1"), 2, 10000), 2);
}

} // namespace
