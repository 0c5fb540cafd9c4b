// The poster's overlap and the PDF poster's paper in the window: they show
// what the command line set, the window reads and copies what they show,
// the paper counts only for a ".pdf" name, and the count and the preview
// follow them.

#include "mainformfixture.h"
#include "output/poster/posterpdf.h"
#include "output/printing/posterpreview.h"
#include "settings/stylearguments.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tavolin::test {
namespace {

QStringList MetafileLine(const QString &name, const QStringList &options = {}) {
  return options + QStringList{"/SET", "T", "F", "XY", "D", "01", "01", "", "0", "0",
                               "WMF", name, "25", "40", "30"};
}

TEST_F(MainFormTest, PosterFieldsShowTheOptionsAndTheWindowReadsThem) {
  const struct {
    QStringList options;
    double overlap;
    const char *paper;    // the list's item
    double width, height; // the sides, for a size of one's own
    const char *copied;   // how the copied line begins
  } rows[] = {
      {{}, 10, "なし", 0, 0, "/set "},
      {{"--overlap=7.5", "--paper=a4"}, 7.5, "A4", 0, 0, "--overlap=7.5 --paper=A4 /set "},
      {{"--paper=610x914mm"}, 10, "寸法指定", 610, 914, "--paper=610x914mm /set "},
      {{"--paper=Legal", "--overlap=0"}, 0, "Legal", 0, 0, "--overlap=0 --paper=Legal /set "},
  };
  for (const auto &row : rows) {
    const std::string shown = row.options.join(u' ').toStdString();
    Open(MetafileLine(QStringLiteral("map.pdf"), row.options));
    EXPECT_EQ(W<QDoubleSpinBox>("Overlap")->value(), row.overlap) << shown;
    EXPECT_EQ(W<QDoubleSpinBox>("PdfOverlap")->value(), row.overlap) << shown;
    EXPECT_EQ(W<QComboBox>("cmbPaper")->currentText(), QString::fromUtf8(row.paper)) << shown;
    EXPECT_EQ(W<QDoubleSpinBox>("PaperWidth")->isEnabled(), row.width > 0) << shown;
    if (row.width > 0) {
      EXPECT_EQ(W<QDoubleSpinBox>("PaperWidth")->value(), row.width) << shown;
      EXPECT_EQ(W<QDoubleSpinBox>("PaperHeight")->value(), row.height) << shown;
    }
    QGuiApplication::clipboard()->clear();
    Child<QAction>(*form, "C1")->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QString::fromUtf8(row.copied)))
        << QGuiApplication::clipboard()->text().toStdString();
  }

  // Changed in the window: one overlap for both pages, a size of one's own.
  W<QDoubleSpinBox>("PdfOverlap")->setValue(12.5);
  EXPECT_EQ(W<QDoubleSpinBox>("Overlap")->value(), 12.5);
  W<QComboBox>("cmbPaper")->setCurrentText(QStringLiteral("寸法指定"));
  W<QDoubleSpinBox>("PaperWidth")->setValue(300);
  W<QDoubleSpinBox>("PaperHeight")->setValue(420.5);
  const PosterSettings poster = form->ReadSettings().Poster;
  EXPECT_EQ(poster.overlapMm, 12.5);
  ASSERT_TRUE(poster.paper.has_value());
  EXPECT_EQ(poster.paper->text, "300x420.5mm");
  EXPECT_EQ(poster.paper->sizeMm, QSizeF(300, 420.5));
}

TEST_F(MainFormTest, PaperIsForAPdfNameAlone) {
  Open(MetafileLine(QStringLiteral("map.pdf"), {"--paper=A3"}));
  auto *name = W<QLineEdit>("wmfFileName");
  auto *paper = W<QComboBox>("cmbPaper");
  ASSERT_TRUE(paper->isEnabled());
  for (const char *other : {"map.emf", "map.wmf", "map.svg", "map", "map.pdf.emf"}) {
    name->setText(QString::fromUtf8(other));
    EXPECT_FALSE(paper->isEnabled()) << other;
    EXPECT_FALSE(W<QDoubleSpinBox>("PdfOverlap")->isEnabled()) << other;
    EXPECT_FALSE(form->ReadSettings().Poster.paper.has_value()) << other;
  }
  // The printer's overlap is the printer page's, whatever the file.
  EXPECT_TRUE(W<QDoubleSpinBox>("Overlap")->isEnabled());
  // The choice was kept, greyed out, and counts again for a PDF name.
  name->setText(QStringLiteral("MAP.PDF"));
  EXPECT_TRUE(paper->isEnabled());
  ASSERT_TRUE(form->ReadSettings().Poster.paper.has_value());
  EXPECT_EQ(form->ReadSettings().Poster.paper->text, "A3");
}

TEST_F(MainFormTest, PdfPageCountAndPreviewFollowThePaper) {
  Open(MetafileLine(QStringLiteral("map.pdf")));
  auto *count = W<QLabel>("lblPdfPages");
  EXPECT_EQ(count->text(), QStringLiteral("1 ページ"));

  W<QComboBox>("cmbPaper")->setCurrentText(QStringLiteral("A4"));
  SheetSettings s = form->ReadSettings();
  const PosterLayout layout = LayOutPosterPdf(s);
  ASSERT_GT(layout.PageCount(), 4);
  EXPECT_EQ(count->text(), QStringLiteral("%1 ページ").arg(layout.PageCount()));
  EXPECT_TRUE(count->toolTip().contains(QStringLiteral("のりしろ 10 mm"))) << count->toolTip().toStdString();
  // A wider overlap needs more pages; the count follows at once.
  W<QDoubleSpinBox>("PdfOverlap")->setValue(40);
  s = form->ReadSettings();
  EXPECT_GT(LayOutPosterPdf(s).PageCount(), layout.PageCount());
  EXPECT_EQ(count->text(), QStringLiteral("%1 ページ").arg(LayOutPosterPdf(s).PageCount()));

  // The preview shows the pages on the paper, as the printer's poster does.
  QTest::mouseClick(W<QPushButton>("btnPreview"), Qt::LeftButton);
  QImage expected(form->PreviewPicture().size(), form->PreviewPicture().format());
  expected.fill(Qt::white);
  DrawPosterPreview(LayOutPosterPdf(s), StyleArgumentsOf(s), expected, 96);
  EXPECT_EQ(form->PreviewPicture(), expected);
  EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join(u'\n').toStdString();

  // A paper the overlap leaves no room on: the count says why.
  W<QComboBox>("cmbPaper")->setCurrentText(QStringLiteral("寸法指定"));
  W<QDoubleSpinBox>("PaperWidth")->setValue(60);
  W<QDoubleSpinBox>("PaperHeight")->setValue(80);
  W<QDoubleSpinBox>("PdfOverlap")->setValue(45);
  EXPECT_EQ(count->text(), QStringLiteral("? ページ"));
  EXPECT_FALSE(count->toolTip().isEmpty());
}

TEST_F(MainFormTest, BatchRefusesAPaperForAFormatWithoutPages) {
  ScratchDirectory scratch;
  QStringList line = MetafileLine(QStringLiteral("keep.emf"), {"--paper=A4"});
  line[1] = QStringLiteral("/EXEC");
  Open(line);
  EXPECT_TRUE(form->BatchFailed());
  ASSERT_EQ(reports.texts.size(), 1);
  EXPECT_TRUE(reports.texts[0].startsWith(QStringLiteral("--paper=A4 は"))) << reports.texts[0].toStdString();
  EXPECT_FALSE(QFile::exists(scratch.Path("keep.emf")));
}

} // namespace
} // namespace tavolin::test
