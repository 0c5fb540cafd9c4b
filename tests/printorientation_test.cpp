// The printer's orientation as the settings name it (--orientation): read
// and written as a named option, and handed to the jobs of a single page and
// of a poster, over the print dialog's choice and the fewer-pages rule.
#include "cmdline/commandline.h"
#include "cmdline/namedoptions.h"
#include "output/printing/printeroutput.h"
#include "settings/stylearguments.h"

#include <gtest/gtest.h>

namespace tavolin {
namespace {

// Checks that an orientation word placed before the positional printer words is read into
// SheetSettings and written back, and that it decides the jobs PrintSheet starts. PrinterLine
// supplies those positional words, with the sheet's columns and rows last. The second test gives
// PrintSheet a JobRecorder, a device that prints nothing and keeps what it was handed, so the
// expectations compare the recorded orientation with the one each case names.
QStringList PrinterLine(int columns, int rows) {
  return {"/EXEC", "T", "F", "XY", "D", "01", "01", "", "0", "0",
          "PRN",   "",  "25", QString::number(columns), QString::number(rows)};
}

TEST(PrintOrientation, NamedOptionReadsAndWritesBack) {
  const struct {
    const char *word;
    PrintOrientation read;
    const char *written; // "" when the option is left out
  } cases[] = {
      {nullptr, PrintOrientation::Unchosen, ""},
      {"--orientation=landscape", PrintOrientation::Landscape, "--orientation=landscape"},
      {"--orientation=Portrait", PrintOrientation::Portrait, "--orientation=portrait"},
      {"--orientation=LANDSCAPE", PrintOrientation::Landscape, "--orientation=landscape"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.word ? c.word : "(none)");
    SheetSettings s;
    const QStringList words = c.word ? QStringList{QString::fromUtf8(c.word)} : QStringList{};
    // ReadNamedOptions returns nullopt when it accepts the words and a message when it refuses
    // them.
    ASSERT_EQ(ReadNamedOptions(words + PrinterLine(0, 0), s), std::nullopt);
    EXPECT_EQ(s.PrtOrientation, c.read);
    const QString line = CommandLineText(s, {}, u'.');
    // The space after the word makes this an exact match of the first word, so the value must come
    // back in lower case whatever case was read.
    if (*c.written)
      EXPECT_TRUE(line.startsWith(QString::fromUtf8(c.written) + u' ')) << line.toStdString();
    else
      EXPECT_FALSE(line.contains(u"--orientation")) << line.toStdString();
  }
  // The last entry ends in a space: the value is matched whole, not trimmed.
  for (const char *bad : {"--orientation=sideways", "--orientation=", "--orientation",
                          "--orientation=landscape "}) {
    SCOPED_TRACE(bad);
    SheetSettings s;
    const std::optional<QString> message =
        ReadNamedOptions(QStringList{QString::fromUtf8(bad)} + PrinterLine(0, 0), s);
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->contains(u"portrait|landscape")) << message->toStdString();
    // A refused line must leave the settings at their defaults, not half read.
    EXPECT_EQ(s, SheetSettings{});
  }
}

// A4 with 5 mm margins; records the orientation of each job it gets.
class JobRecorder : public PrinterDevice {
public:
  void PrintOnePage(const QString &, std::optional<QPageLayout::Orientation> orientation,
                    const PageDrawer &) override {
    onePage = orientation;
    ++onePageJobs;
  }
  PrinterPaper CurrentPaper() override {
    return {PosterPaper{QSizeF(210, 297), QMarginsF(5, 5, 5, 5)}, dialog};
  }
  std::optional<QPageLayout::Orientation> ChosenOrientation() const override { return dialog; }
  void ChooseOrientation(std::optional<QPageLayout::Orientation> orientation) override {
    dialog = orientation;
  }
  void PrintPages(const QString &, int count, QPageLayout::Orientation orientation,
                  const JobPageDrawer &) override {
    pages = count;
    poster = orientation;
  }

  std::optional<QPageLayout::Orientation> dialog; // as the print dialog left it
  std::optional<QPageLayout::Orientation> onePage;
  // Tells a job handed no orientation from no job at all, since onePage is empty in both cases.
  int onePageJobs = 0;
  int pages = 0;
  // Starts as Portrait, so an expected Portrait proves something only together with the check on
  // pages.
  QPageLayout::Orientation poster = QPageLayout::Portrait;
};

TEST(PrintOrientation, TheNamedOrientationIsTheJobsOverTheDialogAndTheFewerPages) {
  constexpr auto kUp = QPageLayout::Portrait, kTurned = QPageLayout::Landscape;
  using O = std::optional<QPageLayout::Orientation>;
  // Within its margins A4 leaves 200 x 287 mm. By plain division a sheet 500 mm wide needs three
  // pages across upright but two when turned, and its 150 mm height fits one page either way;
  // hence kTurned when nothing is chosen.
  const struct {
    const char *name;
    PrintOrientation named;
    O dialog;
    int columns, rows;             // 0 0: a single page
    // Empty means the job names no orientation, even where the dialog has chosen one.
    O onePage;                     // single page: the job's own orientation
    // Not compared in the single-page rows, where kUp only fills the column.
    QPageLayout::Orientation laid; // poster
  } cases[] = {
      // 22 x 5 at 25 mm, some 0.5 x 0.15 m: fewer pages on its side
      {"poster, fewer pages", PrintOrientation::Unchosen, {}, 22, 5, {}, kTurned},
      {"poster, named", PrintOrientation::Portrait, {}, 22, 5, {}, kUp},
      {"poster, dialog", PrintOrientation::Unchosen, kUp, 22, 5, {}, kUp},
      {"poster, named over dialog", PrintOrientation::Landscape, kUp, 22, 5, {}, kTurned},
      {"page, printer's own", PrintOrientation::Unchosen, kTurned, 0, 0, {}, kUp},
      {"page, named", PrintOrientation::Landscape, {}, 0, 0, kTurned, kUp},
      {"page, named over dialog", PrintOrientation::Portrait, kTurned, 0, 0, kUp, kUp},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    JobRecorder printer;
    printer.dialog = c.dialog;
    SheetSettings s;
    s.PrtXSize = c.columns;
    s.PrtYSize = c.rows;
    s.PrtOrientation = c.named;
    PrintSheet(s, StyleArgumentsOf(s), nullptr, 96, &printer);
    if (c.columns == 0) {
      EXPECT_EQ(printer.onePageJobs, 1);
      EXPECT_EQ(printer.onePage, c.onePage);
    } else {
      EXPECT_EQ(printer.onePageJobs, 0);
      // At least two pages shows that the sheet really went out through PrintPages as a poster.
      EXPECT_GE(printer.pages, 2);
      EXPECT_EQ(printer.poster, c.laid);
    }
  }
}

} // namespace
} // namespace tavolin
