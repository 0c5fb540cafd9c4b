// Each language's usage text: its own file, found as hex.txt is (the
// current directory first, then the installed copy), read in its own
// encoding.
#include "uitestsupport.h"
#include "usagetext.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tavolin::test {
namespace {

void WriteBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

TEST(UsageTextLanguageTest, EachLanguageHasItsFileAndEncoding) {
  EXPECT_EQ(UsageTextFileFor(Language::Japanese).name, "hex.txt");
  EXPECT_EQ(UsageTextFileFor(Language::English).name, "hex.en.txt");
  EXPECT_TRUE(InstalledUsageTextPath(UsageTextFileFor(Language::English))
                  .endsWith("/share/tavolin/hex.en.txt"));
  // "é" and "ü" in UTF-8 read as such; as CP932 they would not.
  const QByteArray utf8("caf\xc3\xa9\r\nM\xc3\xbcnchen\n");
  EXPECT_EQ(UsageLines(utf8, UsageTextFileFor(Language::English).encoding),
            (QStringList{"café", "München"}));
}

TEST(UsageTextLanguageTest, EnglishTextIsFoundLocallyThenInstalled) {
  ScratchDirectory scratch;
  const UsageTextFile english = UsageTextFileFor(Language::English);
  const QString installed = scratch.Path("installed.txt");
  WriteBytes(installed, "installed \xe2\x80\x94 copy\n");
  // A Japanese hex.txt beside it is not the English text.
  WriteBytes("hex.txt", "\x8e\x67\x97\x70\x96\x40\r\n");
  EXPECT_EQ(LoadUsageTextOrInstalled(english, installed), QStringList{"installed — copy"});
  WriteBytes("hex.en.txt", "local notes\n");
  EXPECT_EQ(LoadUsageTextOrInstalled(english, installed), QStringList{"local notes"});
  // With neither, the failure names the file by its own name.
  QFile::remove("hex.en.txt");
  try {
    LoadUsageTextOrInstalled(english, scratch.Path("missing.txt"));
    ADD_FAILURE() << "nothing to read was read";
  } catch (const std::runtime_error &e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains("hex.en.txt")) << e.what();
  }
}

TEST(UsageTextLanguageTest, ProjectEnglishUsageTextIsUtf8English) {
  const UsageTextFile english = UsageTextFileFor(Language::English);
  const QStringList lines =
      LoadUsageText(QStringLiteral(TAVOLIN_SOURCE_DIR "/hex.en.txt"), english.encoding);
  ASSERT_GT(lines.size(), 50);
  EXPECT_EQ(lines[0], "Using Tavolin");
  const QString text = lines.join(u'\n');
  EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
  // The examples are the Japanese text's, word for word.
  EXPECT_TRUE(text.contains("/EXEC T T XY D 01 01 \"-\" 1 50 BMP sheet.bmp 32 640 480"));
}

} // namespace
} // namespace tavolin::test
