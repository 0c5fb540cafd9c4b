// The poster's named options given at start-up travel in the window's
// copied command line, with a settings line and without one.
#include "mainformfixture.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace tavolin::test {
namespace {

TEST_F(MainFormTest, CopiedLineCarriesThePosterOptions) {
  const struct {
    const char *start, *begins;
    const char *pdfName; // typed before copying, or null
  } rows[] = {
      {"--paper=a4 --overlap=7.5 /SET T F XY D 01 01 - 0 0 WMF big.pdf 25 12 10",
       "--overlap=7.5 --paper=A4 /set T F XY D 01 01 - 0 0 WMF big.pdf 25 12 10 ", nullptr},
      // The paper waits, greyed out, for a PDF name, and then counts.
      {"--paper=610x914mm", "--paper=610x914mm /set ", "big.pdf"},
  };
  for (const auto &row : rows) {
    Open(QString::fromUtf8(row.start).split(u' '));
    if (row.pdfName) {
      EXPECT_FALSE(Child<QComboBox>(*form, "cmbPaper")->isEnabled());
      EXPECT_FALSE(form->ReadSettings().Poster.paper.has_value()) << row.start;
      Child<QTabWidget>(*form, "OutPutTab")->setCurrentWidget(Child<QWidget>(*form, "WMFTab"));
      Child<QLineEdit>(*form, "wmfFileName")->setText(QString::fromUtf8(row.pdfName));
    }
    QGuiApplication::clipboard()->clear();
    Child<QAction>(*form, "C1")->trigger();
    const QString line = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(line.startsWith(QString::fromUtf8(row.begins))) << line.toStdString();
    EXPECT_EQ(form->ReadSettings().Poster.paper.has_value(), true) << row.start;
  }
}

} // namespace
} // namespace tavolin::test
