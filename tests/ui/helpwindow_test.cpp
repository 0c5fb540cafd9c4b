#include "helpwindow.h"
#include "mainformfixture.h"
#include "usagetext.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringEncoder>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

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

// The failure's message, or "" when there was none.
template <class Load>
QString FailureOf(Load load) {
  try {
    load();
  } catch (const std::runtime_error &e) {
    return QString::fromStdString(e.what());
  }
  return {};
}

QString SystemReason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

void WriteFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

// Only a regular file of a sane size is read: anything else would block the
// window (a FIFO waits for a writer) or freeze it and fill the memory.
TEST(UsageTextTest, OnlyARegularFileOfASaneSizeIsRead) {
  ScratchDirectory scratch;
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  QDir().mkdir(QStringLiteral("folder"));
  ASSERT_EQ(symlink("loop", "loop"), 0);
  WriteFile(QStringLiteral("largest"), QByteArray(kUsageTextLimit, 'x'));
  WriteFile(QStringLiteral("too-large"), {});
  ASSERT_EQ(truncate("too-large", kUsageTextLimit + 1), 0);
  WriteFile(QStringLiteral("locked"), "x\r\n");
  ASSERT_EQ(chmod("locked", 0), 0);
  const bool root = geteuid() == 0;

  struct Row {
    const char *name;
    QString reason; // empty: read
  } rows[] = {
      {"fifo", "通常のファイルではありません"},
      {"folder", "フォルダです"},
      {"missing", SystemReason(ENOENT)},
      {"loop", SystemReason(ELOOP)},
      {"too-large", "4 MB を超えています"},
      {"largest", ""},
      // Root reads any file whatever its permissions.
      {"locked", root ? QString() : SystemReason(EACCES)},
  };
  for (const Row &row : rows) {
    const QString name = QString::fromUtf8(row.name);
    const QString failure = FailureOf([&] { LoadUsageText(name); });
    if (row.reason.isEmpty())
      EXPECT_EQ(failure, "") << row.name;
    else
      EXPECT_EQ(failure, QStringLiteral("ファイル %1 は開けません（%2）").arg(name, row.reason))
          << row.name;
  }
  EXPECT_EQ(LoadUsageText(QStringLiteral("largest")).size(), 1);
}

// "hex.txt" from the current directory first; the installed copy only when
// there is none, so the program started from a menu shows its usage text.
TEST(UsageTextTest, CurrentDirectoryFirstThenTheInstalledCopy) {
  ScratchDirectory scratch;
  const QString installed = scratch.Path(QStringLiteral("installed.txt"));
  WriteFile(installed, "installed\r\n");
  const QString absent = scratch.Path(QStringLiteral("absent.txt"));

  EXPECT_EQ(LoadUsageTextOrInstalled(installed), QStringList{"installed"});
  EXPECT_EQ(FailureOf([&] { LoadUsageTextOrInstalled(absent); }),
            QStringLiteral("ファイル hex.txt は開けません（%1）").arg(SystemReason(ENOENT)))
      << "missing in both places names the file the user knows";

  WriteFile(QStringLiteral("hex.txt"), "local\r\n");
  EXPECT_EQ(LoadUsageTextOrInstalled(installed), QStringList{"local"});

  // One that is there but cannot be read is reported, not passed over.
  QFile::remove(QStringLiteral("hex.txt"));
  ASSERT_EQ(mkfifo("hex.txt", 0600), 0);
  EXPECT_EQ(FailureOf([&] { LoadUsageTextOrInstalled(installed); }),
            "ファイル hex.txt は開けません（通常のファイルではありません）");

  // An installed copy that cannot be read is reported under its own path.
  QFile::remove(QStringLiteral("hex.txt"));
  const QString folder = scratch.Path(QStringLiteral("installed-folder"));
  QDir().mkdir(folder);
  EXPECT_EQ(FailureOf([&] { LoadUsageTextOrInstalled(folder); }),
            QStringLiteral("ファイル %1 は開けません（フォルダです）").arg(folder));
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
  EXPECT_EQ(reports.texts,
            QStringList{QStringLiteral("ファイル hex.txt は開けません（%1）.")
                            .arg(SystemReason(ENOENT))});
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

// Each window, with room for a usual frame, lies within the screen's
// available area when it opens, also when it would be larger than the
// screen (the usage window's 585 pixels on a 600-pixel screen, the main
// window's 668 at a scale of 2 on 1280 pixels).
TEST_F(MainFormTest, WindowsOpenWithinTheAvailableScreenArea) {
  Open();
  const QRect area = form->screen()->availableGeometry();
  EXPECT_EQ(form->centralWidget()->size(), QSize(668, 494)) << "a window that fits stays";
  const QSize tooLarge = area.size() + QSize(200, 100);
  auto main = std::make_unique<TMainForm>(printers, nullptr, 96, QStringList{});
  main->resize(tooLarge);
  main->show();
  auto usage = std::make_unique<THelpWindow>();
  usage->resize(tooLarge);
  usage->show();
  for (const QWidget *window : {static_cast<QWidget *>(main.get()),
                                static_cast<QWidget *>(usage.get())}) {
    const std::string name = window->objectName().toStdString();
    // The frame is known here: the window and its frame lie in the area.
    EXPECT_TRUE(area.contains(window->frameGeometry())) << name;
  }
}

} // namespace
} // namespace tavolin::test
