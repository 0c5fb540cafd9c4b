// Text in CP932 as files receive it and the window counts it.
#include "settings/cp932.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

TEST(ToCp932, CharactersAndTheirBytes) {
  const struct {
    const char16_t *text;
    const char *hex;
  } rows[] = {
      {u"0A-~\\", "30412d7e5c"},
      {u"あ－ｱ", "82a0817cb1"},
      // The JIS shapes that Linux input gives, as the code page's own.
      {u"\u301C", "8160"}, {u"\u2016", "8161"}, {u"\u2212", "817c"},
      {u"\u00A2", "8191"}, {u"\u00A3", "8192"}, {u"\u00AC", "81ca"},
      {u"\u2014", "815c"},
      // What the code page has of them already stays.
      {u"\uFF5E\u2225\u2015", "81608161815c"},
      // Characters it lacks, a zero-width one and a lone surrogate included.
      {u"\u20AC\u00E9\u00A5\u200B\uFFFD", "3f3f3f3f3f"},
      {u"a\U0001F600b", "613f62"},
      {u"a\xD800" u"b", "613f62"},
  };
  for (const auto &row : rows) {
    const QString text = QString::fromUtf16(row.text);
    EXPECT_EQ(ToCp932(text).bytes.toHex(), QByteArray(row.hex))
        << text.toStdString();
    EXPECT_EQ(Cp932Length(text), int(ToCp932(text).bytes.size()));
  }
}

TEST(ToCp932, BytesOfEachCodeUnitAddUpToTheText) {
  const QString text = QString::fromUtf16(u"0\u301C\U0001F600あ\u00E9");
  const Cp932Text out = ToCp932(text);
  EXPECT_EQ(out.unitBytes, (std::vector<int>{1, 2, 1, 0, 2, 1}));
  EXPECT_EQ(out.bytes.toHex(), QByteArray("3081603f82a03f"));
}

} // namespace
