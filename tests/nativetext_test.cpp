// Bytes from the system as text and back: valid UTF-8 reads as itself, any
// other byte survives the round trip, and different bytes never meet.

#include "settings/nativetext.h"

#include <gtest/gtest.h>
#include <set>

namespace tavolin {
namespace {

TEST(NativeText, ValidUtf8ReadsAsItself) {
  for (const char *text : {"", "sheet.bmp", "地図 1.emf", "\xf0\x9f\x97\xba.bmp", "\x7f"}) {
    EXPECT_EQ(DecodeNative(text), QString::fromUtf8(text)) << text;
    EXPECT_EQ(EncodeNative(DecodeNative(text)), QByteArray(text)) << text;
  }
}

TEST(NativeText, EveryOtherByteSurvivesAndStaysApart) {
  // Latin-1, Shift-JIS, cut sequences, overlong forms, encoded surrogates,
  // code points beyond U+10FFFF, stray continuation bytes.
  const QByteArray cases[] = {
      "caf\xe9.bmp", "caf\xc3\xa9.bmp", "\x83\x77\x83\x62.bmp", "\xe5\x9c",
      "\xe5\x9c.bmp", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xed\xb2\x80",
      "\xf4\x90\x80\x80", "\xf8\x88\x80\x80\x80", "\x80\xbf", "\xff\xfe", "a\xc2",
  };
  std::set<QString> seen;
  for (const QByteArray &bytes : cases) {
    const QString text = DecodeNative(bytes);
    EXPECT_EQ(EncodeNative(text), bytes) << bytes.toHex().toStdString();
    EXPECT_TRUE(seen.insert(text).second) << bytes.toHex().toStdString();
  }
  // The byte E9 is carried as U+DCE9, not as a replacement character.
  EXPECT_EQ(DecodeNative("caf\xe9"), QStringLiteral("caf") + QChar(char16_t(0xDCE9)));
  EXPECT_EQ(NativeForMessage(DecodeNative("caf\xe9")), QByteArray("caf\xe9"));
}

TEST(NativeText, SurrogatesThatStandForNoByteHaveNoBytes) {
  for (char16_t c : {char16_t(0xD800), char16_t(0xDBFF), char16_t(0xDC7F), char16_t(0xDD00)}) {
    const QString text = QStringLiteral("x") + QChar(c);
    EXPECT_FALSE(EncodeNative(text).has_value()) << int(c);
    EXPECT_EQ(NativeForMessage(text), QByteArray("x\xef\xbf\xbd"));
  }
}

} // namespace
} // namespace tavolin
