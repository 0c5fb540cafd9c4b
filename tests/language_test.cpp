// The language the program speaks: chosen from the environment as the
// usual order of LANGUAGE, LC_ALL, LC_MESSAGES and LANG has it, and what
// changes with it (the messages and how they end) and what does not (a
// poster file's labels).
#include "cmdline/commandlinenote.h"
#include "output/outputerror.h"
#include "output/poster/posterlayout.h"
#include "output/poster/posterpages.h"
#include "settings/language.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

// Tests the choice between Japanese and English and what that choice changes. ChooseLanguage is
// given the four variables as a value, so its table runs without touching the real environment.
// The message and label tests depend instead on the current language, which is shared by the whole
// program: UseLanguage sets it, and the InEnglish fixture must put Japanese back for the tests
// that follow.
struct ChoiceRow {
  const char *name;
  LanguageEnvironment environment; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
  Language expected;
};

constexpr Language ja = Language::Japanese;
constexpr Language en = Language::English;

// A locale of C or POSIX means Japanese, and a language other than Japanese means English. The
// language code is compared whole, so "jv" and "jam" are not taken for "ja", and the encoding
// after the dot plays no part. In LANGUAGE the first entry that names a language decides: "fr:ja"
// gives English without going on to "ja", while "C:en" skips C and stops at "en". Unlike gettext,
// LANGUAGE counts even when the locale is C.
const ChoiceRow kChoices[] = {
    {"nothing set", {}, ja},
    {"C", {"", "", "", "C"}, ja},
    {"POSIX", {"", "", "", "POSIX"}, ja},
    {"C.UTF-8", {"", "", "", "C.UTF-8"}, ja},
    {"C.utf8 in LC_ALL", {"", "C.utf8", "", ""}, ja},
    {"ja_JP.UTF-8", {"", "", "", "ja_JP.UTF-8"}, ja},
    {"ja_JP.eucJP", {"", "", "", "ja_JP.eucJP"}, ja},
    {"ja alone", {"", "", "", "ja"}, ja},
    {"en_GB.UTF-8", {"", "", "", "en_GB.UTF-8"}, en},
    {"en_US.UTF-8", {"", "", "", "en_US.UTF-8"}, en},
    {"de_DE.UTF-8", {"", "", "", "de_DE.UTF-8"}, en},
    {"fr_FR", {"", "", "", "fr_FR"}, en},
    {"Javanese is not Japanese", {"", "", "", "jv_ID.UTF-8"}, en},
    {"a language code that starts with ja", {"", "", "", "jam_JM"}, en},
    {"LANGUAGE=fr:ja, LANG=ja_JP", {"fr:ja", "", "", "ja_JP.UTF-8"}, en},
    {"LANGUAGE=ja, LANG=en_US", {"ja", "", "", "en_US.UTF-8"}, ja},
    {"LANGUAGE=ja_JP:en, LANG=de_DE", {"ja_JP:en", "", "", "de_DE.UTF-8"}, ja},
    {"LANGUAGE=en, LANG=C", {"en", "", "", "C"}, en},
    {"LANGUAGE=en, nothing else", {"en", "", "", ""}, en},
    {"LANGUAGE=ja, LANG=C", {"ja", "", "", "C"}, ja},
    {"LANGUAGE of no language entry first: :ja", {":ja", "", "", "en_US.UTF-8"}, ja},
    {"LANGUAGE=C:en, LANG=ja_JP", {"C:en", "", "", "ja_JP.UTF-8"}, en},
    {"LANGUAGE=C alone leaves the locale to decide", {"C", "", "", "de_DE.UTF-8"}, en},
    {"LC_ALL=de_DE over LANG=ja_JP", {"", "de_DE.UTF-8", "", "ja_JP.UTF-8"}, en},
    {"LC_ALL=ja_JP over LANG=en_US", {"", "ja_JP.UTF-8", "", "en_US.UTF-8"}, ja},
    {"LC_ALL=C over LANG=de_DE", {"", "C", "", "de_DE.UTF-8"}, ja},
    {"LC_ALL over LC_MESSAGES", {"", "en_US.UTF-8", "ja_JP.UTF-8", ""}, en},
    {"LC_MESSAGES=ja_JP over LANG=en_US", {"", "", "ja_JP.UTF-8", "en_US.UTF-8"}, ja},
    {"LC_MESSAGES=en_GB over LANG=ja_JP", {"", "", "en_GB.UTF-8", "ja_JP.UTF-8"}, en},
    {"LC_MESSAGES=POSIX over LANG=fr_FR", {"", "", "POSIX", "fr_FR"}, ja},
};

// The row's name is printed on failure, and EXPECT lets the remaining rows run.
TEST(ChooseLanguage, FollowsTheUsersFirstLanguage) {
  for (const ChoiceRow &row : kChoices)
    EXPECT_EQ(ChooseLanguage(row.environment), row.expected) << row.name;
}

// Switches to English for one test and back to the language every other
// test runs in.
class InEnglish : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so English texts are not compared while
  // another language is in use.
  void SetUp() override { ASSERT_TRUE(UseLanguage(Language::English)); }
  // Runs after a failed test too, so one failure does not leave English behind for the others.
  void TearDown() override { UseLanguage(Language::Japanese); }
};

// The note's fields are given as position, text, value used and reason, but the English sentence
// puts the reason before the value. A translation therefore has to place its arguments by number,
// not by order.
TEST_F(InEnglish, MessagesAreTranslatedAsWholeSentences) {
  EXPECT_EQ(FileCreateError(QStringLiteral("/x/y.bmp"), QStringLiteral("No such file")).Message(),
            QStringLiteral("Cannot create the file /x/y.bmp (No such file)"));
  // The English order differs from the Japanese: what was used comes last.
  EXPECT_EQ(NoteMessage({13, QStringLiteral("12.5"), QStringLiteral("25"),
                         QStringLiteral("not a whole number")}),
            QStringLiteral("Argument 13 \"12.5\": not a whole number; using 25 instead"));
}

// A stop is added after a bracket or a digit, but not after an existing stop or question mark. In
// English both functions give the same result; the Japanese test below shows texts they leave
// alone.
TEST_F(InEnglish, AMessageEndsAsASentence) {
  const struct {
    const char *message;
    const char *shown;
  } rows[] = {
      {"Cannot create the file a (No such file)", "Cannot create the file a (No such file)."},
      {"Cannot start page 2", "Cannot start page 2."},
      {"Already a sentence.", "Already a sentence."},
      {"A question?", "A question?"},
      {"", ""},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(WithFinalStop(QString::fromUtf8(row.message)), QString::fromUtf8(row.shown))
        << row.message;
    EXPECT_EQ(FinishedSentence(QString::fromUtf8(row.message)), QString::fromUtf8(row.shown))
        << row.message;
  }
}

TEST_F(InEnglish, APrintedPageIsLabelledInEnglishAFileAsWritten) {
  PosterRequest r;
  r.columns = 40;
  r.rows = 30;
  // A pitch of 25 mm, converted to hundredths of an inch.
  r.hundredthsPitch = 25 / 25.4 * 100;
  r.overlapMm = 10;
  const PosterLayout l = LayOutPoster(r, PosterPaper{QSizeF(210, 297), QMarginsF(5, 5, 5, 5)},
                                      PosterOrientation::Portrait);
  // The label below is worked out from five pages across, so another layout would make its numbers
  // meaningless.
  ASSERT_EQ(l.across, 5);
  // The page index counts from 0 along each row: 7 / 5 is 1 with remainder 2, hence row 2, column
  // 3 and page 8. The number of rows is taken from the layout, as the test does not fix it.
  EXPECT_EQ(PosterPageLabel(l, 7), QStringLiteral("Row 2/%1   Column 3/5   Page 8/%2")
                                       .arg(l.down)
                                       .arg(l.PageCount()));
  // A label for a file stays Japanese although the current language is English.
  EXPECT_EQ(PosterPageLabel(l, 7, LabelLanguage::File),
            QStringLiteral("行 2/%1　列 3/5　ページ 8/%2").arg(l.down).arg(l.PageCount()));
}

TEST(Japanese, MessagesStayAsWritten) {
  // Fails if an earlier test left another language in use, before the texts below are compared.
  ASSERT_EQ(CurrentLanguage(), Language::Japanese);
  EXPECT_EQ(WithFinalStop(FileCreateError(QStringLiteral("a"), QStringLiteral("r")).Message()),
            QStringLiteral("ファイル a を作成できません（r）."));
  EXPECT_EQ(FinishedSentence(QStringLiteral("印刷を中止しました")),
            QStringLiteral("印刷を中止しました"));
  // The same kind of ending, a closing bracket, gets a stop in English but none here.
  EXPECT_EQ(WithFinalStop(QStringLiteral("a (b)")), QStringLiteral("a (b)"));
}

} // namespace
