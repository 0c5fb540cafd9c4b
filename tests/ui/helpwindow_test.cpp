#include "helpwindow.h"
#include "mainformfixture.h"
#include "usagetext.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QStringEncoder>

namespace tavolin::test {
namespace {

TEST(UsageTextTest, LinesEndAtCrLfCrOrLf) {
  struct Row {
    const char *name;
    QByteArray bytes;
    QStringList lines;
  } rows[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"LF", "one\ntwo\n", {"one", "two"}},
      {"CR", "one\rtwo", {"one", "two"}},
      {"mixed", "a\r\rb\n\r\nc", {"a", "", "b", "", "c"}},
      {"empty lines kept", "\r\n\r\nx\r\n\r\n", {"", "", "x", ""}},
      {"empty file", "", {}},
  };
  for (const Row &row : rows)
    EXPECT_EQ(UsageLines(row.bytes), row.lines) << row.name;
}

TEST(UsageTextTest, BytesAreCp932) {
  // "使用法" and a half-width katakana "ｱ" in CP932.
  const QByteArray bytes("\x8e\x67\x97\x70\x96\x40\xb1", 7);
  EXPECT_EQ(UsageLines(bytes), QStringList{"使用法ｱ"});
}

TEST(UsageTextTest, ProjectUsageTextReadsAsCp932) {
  const QStringList lines =
      LoadUsageText(QStringLiteral(TAVOLIN_SOURCE_DIR "/hex.txt"));
  ASSERT_GT(lines.size(), 50);
  EXPECT_EQ(lines[0], "Tavolin 使用法");
  const QString text = lines.join(u'\n');
  EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
  EXPECT_TRUE(text.contains("/EXEC T T XY D 01 01 \"-\" 1 50 BMP sheet.bmp 32 640 480"));
}

TEST_F(MainFormTest, EachUsageWindowHasItsOwnText) {
  Open();
  const QString previous = QDir::currentPath();
  QDir::setCurrent(QStringLiteral(TAVOLIN_SOURCE_DIR));
  Child<QAction>(*form, "U1")->trigger();
  Child<QAction>(*form, "U1")->trigger();
  QDir::setCurrent(previous);

  const QList<THelpWindow *> windows = form->HelpWindows();
  ASSERT_EQ(windows.size(), 2);
  EXPECT_NE(windows[0], windows[1]);
  for (THelpWindow *window : windows) {
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "ヘルプ");
    EXPECT_TRUE(window->Memo1->isReadOnly());
    EXPECT_TRUE(window->Memo1->toPlainText().startsWith("Tavolin 使用法\n"));
  }
  EXPECT_NE(windows[0]->Memo1->document(), windows[1]->Memo1->document());
  EXPECT_TRUE(form->isVisible()) << "the usage window does not wait";
  EXPECT_TRUE(reports.texts.isEmpty());

  // Closing the main window closes them; each is destroyed afterwards.
  const QPointer<THelpWindow> first = windows[0];
  form->close();
  EXPECT_FALSE(windows[1]->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
}

TEST_F(MainFormTest, MissingUsageTextIsReportedAndTheWindowOpensEmpty) {
  ScratchDirectory scratch;
  Open();
  Child<QAction>(*form, "U1")->trigger();
  EXPECT_EQ(reports.texts, QStringList{"ファイル hex.txt は開けません."});
  ASSERT_EQ(form->HelpWindows().size(), 1);
  EXPECT_TRUE(form->HelpWindows()[0]->isVisible());
  EXPECT_TRUE(form->HelpWindows()[0]->Memo1->toPlainText().isEmpty());
}

TEST_F(MainFormTest, UsageTextBesideTheProgramIsNotFoundFromElsewhere) {
  ScratchDirectory scratch;
  QDir().mkdir(scratch.Path("bin"));
  QFile text(scratch.Path("bin/hex.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("x\r\n");
  text.close();
  Open();
  Child<QAction>(*form, "U1")->trigger();
  EXPECT_EQ(reports.texts.size(), 1) << "only the current directory counts";
}

} // namespace
} // namespace tavolin::test
