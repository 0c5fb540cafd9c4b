// The printer page's columns and rows with their page count: the count
// follows the fields, the pitch and the printer's paper, and is the number
// of pages the Create command then prints; Preview shows where the pages
// fall, and the copied line carries the fields.

#include "mainformfixture.h"
#include "output/outputerror.h"
#include "output/printing/printerdevice.h"
#include "spinedit.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace tavolin::test {
namespace {

// A printer of A4 paper with 5 mm margins that records the jobs it gets.
class PaperPrinter : public PrinterDevice {
public:
  void PrintOnePage(const QString &, std::optional<QPageLayout::Orientation> orientation,
                    const PageDrawer &) override {
    ++onePageJobs;
    onePageTurned = orientation;
  }
  PrinterPaper CurrentPaper() override {
    if (!paper)
      throw OutputError(QStringLiteral("デフォルト プリンタが存在しません"));
    return *paper;
  }
  std::optional<QPageLayout::Orientation> ChosenOrientation() const override {
    return paper ? paper->chosen : std::nullopt;
  }
  void ChooseOrientation(std::optional<QPageLayout::Orientation> orientation) override {
    if (paper)
      paper->chosen = orientation;
  }
  void PrintPages(const QString &, int count, QPageLayout::Orientation orientation,
                  const JobPageDrawer &) override {
    pages = count;
    turned = orientation;
  }

  std::optional<PrinterPaper> paper =
      PrinterPaper{PosterPaper{QSizeF(210, 297), QMarginsF(5, 5, 5, 5)}, std::nullopt};
  int onePageJobs = 0;
  std::optional<QPageLayout::Orientation> onePageTurned;
  int pages = 0;
  QPageLayout::Orientation turned = QPageLayout::Portrait;
};

class PageCountTest : public MainFormTest {
protected:
  void OpenWith(const QStringList &args = {}) {
    form = std::make_unique<TMainForm>(printers, &printer, 96, args);
    form->show();
  }
  QString Count() { return W<QLabel>("lblPages")->text(); }
  void Set(int columns, int rows) {
    W<SpinEdit>("PrtXSize")->setValue(columns);
    W<SpinEdit>("PrtYSize")->setValue(rows);
  }

  PaperPrinter printer;
};

// A4 less 5 mm margins and the 4 mm bands is a tile of 192 x 279 mm, 10 mm
// of which its neighbour shows again; a column is 21.65 mm at 25 mm.
TEST_F(PageCountTest, CountsThePagesOfTheOrientationThatNeedsFewer) {
  OpenWith();
  EXPECT_EQ(W<SpinEdit>("PrtXSize")->maxValue(), 320);
  EXPECT_EQ(W<SpinEdit>("PrtYSize")->minValue(), 0);
  EXPECT_EQ(Count(), "1 ページ");
  const struct {
    int columns, rows;
    const char *count;
  } rows[] = {
      // The hexes, not the frame: 267 x 262.5 mm, 2 x 1 upright, 1 x 2 on
      // its side.
      {12, 10, "2 ページ"},
      {25, 10, "3 ページ"}, // 548.5 x 262.5 mm: 3 x 1 upright, 3 x 2 on its side
      // A 0 beside a number draws one row, as the metafile does: 267 x 37.5
      // mm, one page on its side.
      {12, 0, "1 ページ"},
      {0, 0, "1 ページ"},
  };
  for (const auto &row : rows) {
    Set(row.columns, row.rows);
    EXPECT_EQ(Count(), row.count) << row.columns << " x " << row.rows;
  }
  Set(25, 10);
  W<QComboBox>("cmbPrtUnit")->setCurrentIndex(1); // 25 hundredths of an inch
  EXPECT_EQ(Count(), "1 ページ");
}

TEST_F(PageCountTest, CreatePrintsTheCountedPagesInTheOrientationChosen) {
  OpenWith({"/SET", "T", "F", "XY", "D", "01", "01", "", "0", "0", "PRN", "", "25",
            "12", "10"});
  EXPECT_EQ(Count(), "2 ページ");
  W<QPushButton>("btnExecute")->click();
  EXPECT_EQ(printer.pages, 2);
  EXPECT_EQ(printer.turned, QPageLayout::Portrait);
  EXPECT_EQ(printer.onePageJobs, 0);

  // Turned in the print dialog: 13 x 10 takes 2 x 2 pages, against 2 x 1
  // upright.
  printer.paper->chosen = QPageLayout::Landscape;
  W<SpinEdit>("PrtXSize")->setValue(13); // a change of the columns recounts
  EXPECT_EQ(Count(), "4 ページ");
  W<QPushButton>("btnExecute")->click();
  EXPECT_EQ(printer.pages, 4);
  EXPECT_EQ(printer.turned, QPageLayout::Landscape);

  Set(0, 0);
  W<QPushButton>("btnExecute")->click();
  EXPECT_EQ(printer.onePageJobs, 1);
  EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
}

TEST_F(PageCountTest, CopiedLineCarriesTheColumnsAndRows) {
  OpenWith({"--overlap=15", "/SET", "T", "F", "XY", "D", "01", "01", "", "0", "0", "PRN",
            "", "30", "0", "0"});
  Set(12, 10);
  QGuiApplication::clipboard()->clear();
  Child<QAction>(*form, "C1")->trigger();
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(
      "--overlap=15 /set T F XY D 01 01 '' 0 0 PRN '' 30 12 10 "))
      << QGuiApplication::clipboard()->text().toStdString();
}

// The orientation chosen in the print dialog goes into the copied line, and
// the line, opened again, chooses it again: the same pages the same way round.
TEST_F(PageCountTest, CopiedLineCarriesTheDialogsOrientation) {
  const QStringList line = {"/SET", "T", "F", "XY", "D", "01", "01", "", "0",
                            "0",    "PRN", "", "25", "12", "10"};
  OpenWith(line);
  printer.paper->chosen = QPageLayout::Landscape; // as a confirmed dialog leaves it
  W<QPushButton>("btnExecute")->click();
  const int pages = printer.pages;
  EXPECT_EQ(printer.turned, QPageLayout::Landscape);
  QGuiApplication::clipboard()->clear();
  Child<QAction>(*form, "C1")->trigger();
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(copied.startsWith("--orientation=landscape /set ")) << copied.toStdString();

  printer.paper->chosen.reset();
  printer.pages = 0;
  printer.turned = QPageLayout::Portrait;
  OpenWith(QStringList{"--orientation=landscape"} + line);
  EXPECT_EQ(printer.paper->chosen, QPageLayout::Landscape);
  W<QPushButton>("btnExecute")->click();
  EXPECT_EQ(printer.pages, pages);
  EXPECT_EQ(printer.turned, QPageLayout::Landscape);
  EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
}

// The most runs of the seams' colour along a row of the picture: the left
// and right edges of each page's part of the sheet.
int SeamEdgesAcross(const QImage &picture) {
  const QRgb seam = qRgb(200, 40, 40);
  int most = 0;
  for (int y = 0; y < picture.height(); ++y) {
    int runs = 0;
    bool in = false;
    for (int x = 0; x < picture.width(); ++x) {
      const bool hit = (picture.pixel(x, y) & 0xFFFFFF) == (seam & 0xFFFFFF);
      runs += hit && !in;
      in = hit;
    }
    most = std::max(most, runs);
  }
  return most;
}

TEST_F(PageCountTest, PreviewShowsWhereThePagesFallOnTheSheet) {
  OpenWith();
  W<QPushButton>("btnPreview")->click();
  EXPECT_EQ(SeamEdgesAcross(form->PreviewPicture()), 0) << "one page: no seams";
  Set(12, 10); // 2 x 1 pages: two parts, overlapping
  W<QPushButton>("btnPreview")->click();
  EXPECT_EQ(SeamEdgesAcross(form->PreviewPicture()), 4);
  Set(25, 10); // 3 x 1
  W<QPushButton>("btnPreview")->click();
  EXPECT_EQ(SeamEdgesAcross(form->PreviewPicture()), 6);
  EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
}

// 100 x 100 hexes of 25 mm take 12 x 10 pages of A4, above the printer's
// bound of 100: the count shows, and Create prints only once the user has
// said yes to a question that names the count and the paper.
TEST_F(PageCountTest, APosterAboveTheBoundIsPrintedOnlyWhenAccepted) {
  OpenWith();
  Set(100, 100);
  EXPECT_EQ(Count(), "120 ページ");
  for (const bool yes : {false, true}) {
    QString asked;
    AnswerModal<QMessageBox>([&asked, yes](QMessageBox *box) {
      asked = box->text();
      box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    W<QPushButton>("btnExecute")->click();
    EXPECT_TRUE(asked.contains("120 ページ") && asked.contains("210 × 297 mm"))
        << asked.toStdString();
    EXPECT_EQ(printer.pages, yes ? 120 : 0);
  }
  EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();
}

TEST_F(PageCountTest, APosterThatCannotBeLaidOutSaysWhyAndPrintsNothing) {
  OpenWith();
  // 50 mm paper with 18 mm margins leaves a tile narrower than the overlap.
  printer.paper = PrinterPaper{PosterPaper{QSizeF(50, 50), QMarginsF(18, 18, 18, 18)},
                               std::nullopt};
  Set(3, 3);
  EXPECT_EQ(Count(), "? ページ");
  EXPECT_FALSE(W<QLabel>("lblPages")->toolTip().isEmpty());
  W<QPushButton>("btnExecute")->click();
  EXPECT_EQ(printer.pages, 0);
  ASSERT_EQ(reports.texts.size(), 1);
  EXPECT_EQ(reports.texts[0], W<QLabel>("lblPages")->toolTip() + u'.')
      << reports.texts[0].toStdString();

  printer.paper.reset(); // no printer at all
  Set(4, 3);
  EXPECT_EQ(Count(), "? ページ");
  EXPECT_EQ(W<QLabel>("lblPages")->toolTip(), "デフォルト プリンタが存在しません");
}

} // namespace
} // namespace tavolin::test
