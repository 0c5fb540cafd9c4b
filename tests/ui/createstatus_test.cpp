// After Create the status bar says what was made; an empty file name is
// asked for before anything is tried.

#include "mainformfixture.h"
#include "output/poster/posterpdf.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>

namespace tavolin::test {
namespace {

// Builds a command line for one target; the options go before /SET, and the arguments that do not
// matter here are fixed.
QStringList Line(const char *target, const QString &name, const char *size, const char *x,
                 const char *y, const QStringList &options = {}) {
  return options + QStringList{"/SET", "T", "F", "XY", "D", "01", "01", "", "0", "0",
                               target, name, size, x, y};
}

TEST_F(MainFormTest, StatusBarTellsWhatCreateMade) {
  ScratchDirectory scratch;
  const struct {
    QStringList line;
    const char *name;
    bool paged;
  } rows[] = {
      {Line("BMP", "sheet.bmp", "32", "64", "48"), "sheet.bmp", false},
      {Line("BMP", "sheet.png", "32", "64", "48"), "sheet.png", false},
      {Line("WMF", "sheet.emf", "25", "4", "3"), "sheet.emf", false},
      {Line("WMF", "map.pdf", "25", "40", "30", {"--paper=A4"}), "map.pdf", true},
  };
  for (const auto &row : rows) {
    Open(row.line);
    // A known text first, so that a Create which leaves the status bar alone cannot pass.
    form->statusBar()->showMessage(QStringLiteral("before"));
    W<QPushButton>("btnExecute")->click();
    ASSERT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
    const QFileInfo made(scratch.Path(QString::fromUtf8(row.name)));
    ASSERT_TRUE(made.isFile()) << row.name;
    // The size is written with the Japanese locale's digit grouping, as in 12,345.
    QString details = QLocale(QLocale::Japanese).toString(made.size()) + QStringLiteral(" バイト");
    // The page count comes from laying out the poster with the window's own settings, so the
    // expected number follows the paper and the pitch.
    if (row.paged)
      details += QStringLiteral("、%1 ページ").arg(LayOutPosterPdf(form->ReadSettings()).PageCount());
    EXPECT_EQ(form->statusBar()->currentMessage(),
              QStringLiteral("%1 を作成しました（%2）").arg(QString::fromUtf8(row.name), details));
  }
  // A failed Create leaves no word of an earlier success.
  W<QLineEdit>("wmfFileName")->setText(scratch.Path("no/such/folder/x.emf"));
  // The last row left the metafile target open and its success in the status bar, so this failure
  // has a message to clear.
  W<QPushButton>("btnExecute")->click();
  EXPECT_EQ(reports.texts.size(), 1);
  EXPECT_TRUE(form->statusBar()->currentMessage().isEmpty());
}

TEST_F(MainFormTest, AnEmptyFileNameIsAskedForFirst) {
  ScratchDirectory scratch;
  for (const char *target : {"WMF", "BMP"}) {
    reports.texts.clear();
    Open(Line(target, QStringLiteral("x"), "25", "4", "3"));
    Activate();
    auto *name = W<QLineEdit>(QByteArray(target) == "WMF" ? "wmfFileName" : "BMPFileName");
    // Blanks alone count as no name, like the empty text.
    for (const char *empty : {"", "   "}) {
      reports.texts.clear();
      name->setText(QString::fromUtf8(empty));
      W<QPushButton>("btnExecute")->click();
      ASSERT_EQ(reports.texts.size(), 1) << target;
      EXPECT_TRUE(reports.texts[0].startsWith(QStringLiteral("ファイル名がありません")))
          << reports.texts[0].toStdString();
      // Qt has a focus widget only while one of its windows is active, hence Activate() above.
      EXPECT_EQ(QApplication::focusWidget(), name) << target;
    }
    // Checked after both attempts: the refusal came before any file was created.
    EXPECT_TRUE(QDir(scratch.Path(".")).entryList(QDir::Files).isEmpty()) << target;
  }
}

} // namespace
} // namespace tavolin::test
