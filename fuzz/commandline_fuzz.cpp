// Fuzzes what turns the process's arguments into settings and what the
// program works out from them before it draws: the bytes of each argument as
// text, the named options and their read-back, the checks that refuse a line
// before anything is opened, the reader over a list of printers, the
// batch-request test, the style's checks, a poster's page layout on a file's
// paper and on a printer's, and the writer of the settings that came out.
//
// Input: a byte of choices, then the arguments, separated by NUL bytes (an
// argument never holds one). The byte's bits:
//   bit 0     the decimal separator (1: ',', 0: '.')
//   bits 1-2  the printer's paper (A4, Letter, 50 x 50 mm, 900 x 1200 mm)
//   bits 3-4  the printer's calibration (none, or three measured stretches)
//   bits 5-6  the orientation chosen in the print dialog (none, upright,
//             lying; 3 is none)

#include "cmdline/commandline.h"
#include "cmdline/namedoptions.h"
#include "output/commands.h"
#include "output/outputerror.h"
#include "output/poster/posterlayout.h"
#include "output/poster/posterpdf.h"
#include "output/printing/printeroutput.h"
#include "output/raster/textfont.h"
#include "settings/bitmapsize.h"
#include "settings/nativetext.h"
#include "settings/printerlist.h"
#include "settings/sheetsettings.h"
#include "settings/stylearguments.h"

#include <QByteArrayView>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace tavolin;

void Require(bool condition, const char *what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

class Printers : public PrinterList {
public:
  QStringList Names() const override {
    return {QStringLiteral("Office"), QStringLiteral("Office-A3"),
            QStringLiteral("プリンタ"), QStringLiteral("PDF")};
  }
  int CurrentIndex() const override { return current_; }
  void SetCurrentIndex(int index) override {
    Require(index >= 0 && index < Names().size(), "printer index out of the list");
    current_ = index;
  }

private:
  int current_ = 0;
};

bool In(int v, const IntRange &range) { return v >= range.min && v <= range.max; }

// A message reaches a terminal as one line that holds no control character:
// user input in it is quoted.
void RequirePlain(const QString &message, const char *what) {
  for (const QChar c : message)
    if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f)) {
      std::fprintf(stderr, "message: %s\n", qUtf8Printable(message));
      Require(false, what);
    }
}

bool Near(double a, double b, double slack) { return std::fabs(a - b) <= slack; }

// The printer's paper the choice byte names: its size, the margins it cannot
// print on, and the stretch a calibration gives it.
PrinterPaper PaperOf(std::uint8_t choices) {
  static const PosterPaper kPapers[] = {
      {QSizeF(210, 297), QMarginsF(3.4, 3.4, 3.4, 5.1), QSizeF(1, 1), QStringLiteral("A4")},
      {QSizeF(215.9, 279.4), QMarginsF(6.35, 6.35, 6.35, 6.35), QSizeF(1, 1),
       QStringLiteral("Letter")},
      {QSizeF(50, 50), QMarginsF(5, 5, 5, 5), QSizeF(1, 1), QString()},
      {QSizeF(900, 1200), QMarginsF(0, 12, 0, 12), QSizeF(1, 1), QString()},
  };
  static const QSizeF kScales[] = {
      {1, 1}, {150 / 151.5, 150 / 148.5}, {150.0 / 135, 150.0 / 165}, {150.0 / 165, 150.0 / 135}};
  PrinterPaper p;
  p.paper = kPapers[(choices >> 1) & 3];
  p.paper.scale = kScales[(choices >> 3) & 3];
  switch ((choices >> 5) & 3) {
  case 1:
    p.chosen = QPageLayout::Portrait;
    break;
  case 2:
    p.chosen = QPageLayout::Landscape;
    break;
  default:
    break;
  }
  return p;
}

// What a poster's layout must be, whatever the settings: a page count
// within the bound, steps of at least the least step, tiles on the
// printable area once stretched, and pages that cover the ink with none
// blank and none too many.
void CheckLayout(const PosterLayout &l, const PosterPaper &paper, std::int64_t bound) {
  Require(l.across >= 1 && l.down >= 1, "a poster without pages");
  const std::int64_t pages = std::int64_t(l.across) * l.down;
  Require(pages == l.PageCount(), "the page count is not across x down");
  Require(pages <= bound && pages <= kMostPosterPages, "more pages than the bound");
  Require(l.request.maxPages == bound, "the request's bound is not the settings'");
  const double overlap = l.request.overlapMm;
  Require(l.stepMm.width() >= kPosterLeastStepMm && l.stepMm.height() >= kPosterLeastStepMm,
          "a step under the least step");
  Require(Near(l.stepMm.width(), l.tileMm.width() - overlap, 1e-9) &&
              Near(l.stepMm.height(), l.tileMm.height() - overlap, 1e-9),
          "the step is not the tile less the overlap");
  // The tile, stretched about the printable area's top-left corner, lies
  // on the printable area with the band around it.
  const bool lying = l.orientation == QPageLayout::Landscape;
  const double sx = lying ? paper.scale.height() : paper.scale.width();
  const double sy = lying ? paper.scale.width() : paper.scale.height();
  const QMarginsF &m = l.marginsMm;
  Require(l.tileMm.left() >= m.left() + kPosterBandMm - 1e-9 &&
              l.tileMm.top() >= m.top() + kPosterBandMm - 1e-9,
          "the tile starts in the margin");
  Require(m.left() + (l.tileMm.right() - m.left()) * sx <=
                  l.paperMm.width() - m.right() - kPosterBandMm * sx + 1e-6 &&
              m.top() + (l.tileMm.bottom() - m.top()) * sy <=
                  l.paperMm.height() - m.bottom() - kPosterBandMm * sy + 1e-6,
          "the stretched tile runs off the printable area");

  const QRectF &ink = l.inkMm;
  Require(ink.width() > 0 && ink.height() > 0, "no ink to cover");
  const auto along = [&](int count, double inkStart, double inkEnd, double tile, double step) {
    // Covered to within a millionth of a step, and the page before the last
    // does not reach the end.
    Require(inkStart + (count - 1) * step + tile >= inkEnd - 1e-6 * step - 1e-6,
            "the pages leave ink uncovered");
    if (count >= 2)
      Require(inkStart + (count - 2) * step + tile < inkEnd + 1e-9 * (1 + std::fabs(inkEnd)),
              "a page more than the ink needs");
  };
  along(l.across, ink.left(), ink.right(), l.tileMm.width(), l.stepMm.width());
  along(l.down, ink.top(), ink.bottom(), l.tileMm.height(), l.stepMm.height());

  const int count = l.PageCount();
  for (const int index : {0, l.across - 1, count - l.across, count - 1, count / 2}) {
    const PosterPage p = l.Page(index);
    Require(p.index == index && p.row == index / l.across && p.column == index % l.across,
            "a page out of reading order");
    Require(p.sheetMm.width() > 0 && p.sheetMm.height() > 0, "a blank page");
    Require(p.sheetMm.width() <= l.tileMm.width() + 1e-9 &&
                p.sheetMm.height() <= l.tileMm.height() + 1e-9,
            "a page shows more than its tile");
    Require(p.sheetMm.left() >= ink.left() - 1e-9 && p.sheetMm.top() >= ink.top() - 1e-9 &&
                p.sheetMm.right() <= ink.right() + 1e-9 &&
                p.sheetMm.bottom() <= ink.bottom() + 1e-9,
            "a page shows beyond the ink");
    Require(p.seamLeft == (p.column > 0) && p.seamRight == (p.column < l.across - 1) &&
                p.seamTop == (p.row > 0) && p.seamBottom == (p.row < l.down - 1),
            "a seam on the wrong side");
    Require(p.paperMm == l.tileMm.topLeft(), "a page off its tile");
  }
}

// Lays out a poster as the target's run would before it draws, and checks
// the layout or the refusal.
template <typename LayOut>
void CheckPoster(LayOut layOut, const PosterPaper &paper, std::int64_t bound) {
  try {
    CheckLayout(layOut(), paper, bound);
  } catch (const PosterPageBoundError &e) {
    Require(e.Pages() > bound && e.Pages() <= kMostPosterPages,
            "a refused page count within the bound");
    RequirePlain(e.Message(), "the page bound's message");
  } catch (const OutputError &e) {
    RequirePlain(e.Message(), "a poster's message");
  }
}

// The named options the settings write read back to the same settings.
void CheckReadBack(const SheetSettings &s) {
  const QStringList words = NamedOptionWords(s);
  Require(NamedOptionCount(words) == words.size(), "a written option is no option");
  SheetSettings back;
  back.OutPutTab = s.OutPutTab;
  if (const std::optional<QString> fault = ReadNamedOptions(words, back)) {
    std::fprintf(stderr, "words: %s\nfault: %s\n", qUtf8Printable(words.join(u' ')),
                 qUtf8Printable(*fault));
    Require(false, "the written options are refused");
  }
  const auto same = [&](bool ok, const char *what) {
    if (!ok)
      std::fprintf(stderr, "words: %s\n", qUtf8Printable(words.join(u' ')));
    Require(ok, what);
  };
  same(back.Style == s.Style, "the look does not read back");
  same(back.Poster == s.Poster, "the poster's options do not read back");
  same(back.PrtOrientation == s.PrtOrientation, "the orientation does not read back");
  if (s.OutPutTab == OutputTarget::Bitmap)
    same(back.BMPDpi == s.BMPDpi && back.BMPHexColumns == s.BMPHexColumns &&
             back.BMPHexRows == s.BMPHexRows,
         "the bitmap's sizes do not read back");
  // The target's pitch: a whole number travels in its position only.
  const double pitch = s.OutPutTab == OutputTarget::Bitmap     ? s.BMPHexSize
                       : s.OutPutTab == OutputTarget::Metafile ? s.wmfSize
                                                               : s.PrtSize;
  if (!back.pitchOption) {
    same(pitch == std::floor(pitch), "a fractional pitch is not written");
  } else {
    const int unit = s.OutPutTab == OutputTarget::Metafile ? s.cmbWMFunit : s.cmbPrtUnit;
    const LengthUnit want = s.OutPutTab == OutputTarget::Bitmap ? LengthUnit::Pixel
                            : unit == 1                        ? LengthUnit::Inch
                                                               : LengthUnit::Millimetre;
    same(back.pitchOption->unit == want, "the pitch reads back in another unit");
    // Three decimals of the field's unit, or for inches the exact fraction.
    same(Near(double(FieldValue(*back.pitchOption)), pitch, 0.0005 + 1e-12 * pitch),
         "the pitch does not read back");
  }
}

// The checks the program makes, in its order, as a batch run of the line
// makes them; each message stays one plain line.
void CheckRun(const QStringList &args, std::uint8_t choices) {
  const QChar separator = (choices & 1) ? u',' : u'.';

  // Named options: the leading words that start with "--".
  const qsizetype named = NamedOptionCount(args);
  Require(named >= 0 && named <= args.size(), "a named option count out of the list");
  for (qsizetype i = 0; i < named; ++i)
    Require(args[i].startsWith(u"--"), "a named option without its dashes");
  Require(named == args.size() || !args[named].startsWith(u"--"), "the named options stop early");
  Require(PositionalArguments(args) == args.mid(named), "the positions are not those behind");

  SheetSettings checked;
  const std::optional<QString> namedFault = ReadNamedOptions(args, checked);
  if (namedFault) {
    RequirePlain(*namedFault, "a named option's message");
    Require(checked == SheetSettings{}, "a refused option changed the settings");
  }
  const std::optional<QString> printedFault = PrintedSheetFault(args);
  if (printedFault)
    RequirePlain(*printedFault, "the printed sheet's message");
  const std::optional<QString> sizeFault = SizeOptionFault(args);
  if (sizeFault)
    RequirePlain(*sizeFault, "a size option's message");

  Printers printers;
  SheetSettings s;
  s.PrinterCombo = printers.CurrentIndex();
  const QList<CommandLineNote> notes = ApplyCommandLine(args, s, printers, separator);
  const bool batch = IsBatchRequest(args);
  for (const CommandLineNote &note : notes) {
    Require(note.position >= 1 && note.position <= PositionalArguments(args).size(),
            "a note on no argument");
    RequirePlain(NoteMessage(note), "a note");
  }

  // Whatever the line said, every setting is within its range.
  Require(In(s.PrtSize, kPrtSizeRange) && In(s.wmfSize, kWmfSizeRange) &&
              In(s.wmfXSize, kWmfCountRange) && In(s.WMFYSize, kWmfCountRange) &&
              In(s.PrtXSize, kPrtCountRange) && In(s.PrtYSize, kPrtCountRange) &&
              In(s.BMPHexSize, kBmpHexSizeRange) && In(s.BMPXSize, kBmpPixelRange) &&
              In(s.BMPYSize, kBmpPixelRange) && In(s.StarUpDown, kStarRange),
          "a size out of its range");
  Require(s.PrtSize >= kPrtSizeRange.min && s.PrtSize <= kPrtSizeRange.max &&
              s.wmfSize >= kWmfSizeRange.min && s.wmfSize <= kWmfSizeRange.max &&
              s.BMPHexSize >= kBmpHexSizeRange.min && s.BMPHexSize <= kBmpHexSizeRange.max,
          "a pitch out of its range");
  Require(s.cmbXtype >= 0 && s.cmbXtype <= 6 && s.cmbYType >= 0 && s.cmbYType <= 6 &&
              s.cmbStarType >= 0 && s.cmbStarType <= 2 && s.cmbXYFlg >= 0 &&
              s.cmbXYFlg <= 1 && s.cmbUDFlg >= 0 && s.cmbUDFlg <= 2 && s.cmbPrtUnit >= 0 &&
              s.cmbPrtUnit <= 1 && s.cmbWMFunit >= 0 && s.cmbWMFunit <= 1,
          "a list item out of its list");
  Require(s.PrinterCombo == printers.CurrentIndex(), "the chosen printer is not the current one");
  Require(s.Poster.overlapMm >= kOverlapMinMm && s.Poster.overlapMm <= kOverlapMaxMm,
          "an overlap out of its range");
  Require(!s.Poster.maxPages || (*s.Poster.maxPages >= 1 && *s.Poster.maxPages <= kMostPosterPages),
          "a page bound out of its range");
  Require(s.BMPDpi == 0 || In(s.BMPDpi, kBmpDpiRange), "a resolution out of its range");
  Require((s.BMPHexColumns == 0 && s.BMPHexRows == 0) ||
              (In(s.BMPHexColumns, kBmpHexCountRange) && In(s.BMPHexRows, kBmpHexCountRange)),
          "hexes out of their range");
  if (!namedFault && IsSettingsCommandLine(args) && !sizeFault) {
    // The line passed the program's checks: its --pitch went into its target.
    Require(!s.pitchOption, "a --pitch left over");
  }
  if (!namedFault && batch && !printedFault && s.OutPutTab == OutputTarget::Printer)
    for (const CommandLineNote &note : notes)
      Require(note.position != 14 && note.position != 15,
              "a printed sheet's count was not taken as given");
  CheckReadBack(s);

  // The written line: the named options, then the positions.
  QString head;
  for (const QString &word : NamedOptionWords(s))
    head += word + u' ';
  const QString line = CommandLineText(s, printers.Names(), separator);
  Require(line.startsWith(head + QStringLiteral("/set ")), "the written line");
  (void)IsFileBatchRequest(args);

  // What a batch run goes on to: it stops at a refused option or size.
  if (!batch || namedFault || printedFault || sizeFault)
    return;
  for (const QString &note : NamedOptionNotes(args, s))
    RequirePlain(note, "a named option's note");
  if (s.FntD.size > 0)
    s.FntD.size = -s.FntD.size;
  if (const std::optional<QString> note = StyleNote(s))
    RequirePlain(*note, "the style's note");
  if (const std::optional<QString> fault = StyleFault(s)) {
    RequirePlain(*fault, "the style's message");
    return;
  }
  const StyleArguments style = StyleArgumentsOf(s);
  if (const std::optional<QString> fault = PosterPaperFault(s)) {
    RequirePlain(*fault, "the paper's message");
    return;
  }
  if (s.OutPutTab == OutputTarget::Bitmap) {
    if (const std::optional<QString> fault = BitmapSizeFault(s))
      RequirePlain(*fault, "the bitmap's size message");
    return;
  }
  if (IsPdfPoster(s)) {
    const PaperSize &paper = *s.Poster.paper;
    const PosterPaper onFile{paper.sizeMm,
                             QMarginsF(kPosterFileMarginMm, kPosterFileMarginMm,
                                       kPosterFileMarginMm, kPosterFileMarginMm),
                             QSizeF(1, 1), paper.text};
    CheckPoster([&] { return LayOutPosterPdf(s, style); }, onFile,
                s.Poster.maxPages.value_or(kFilePosterPages));
  }
  if (s.OutPutTab == OutputTarget::Printer && IsPrintedPoster(s)) {
    const PrinterPaper paper = PaperOf(choices);
    CheckPoster([&] { return LayOutPrintedPoster(s, style, paper); }, paper.paper,
                s.Poster.maxPages.value_or(kPrinterPosterPages));
  }
}

} // namespace

// Qt's font database never frees some of what fontconfig gives it (its
// configuration, and a pattern for each fallback face it looks up); a leak
// of this program's own is still reported.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The poster's ink is measured with the program's fonts: a GUI application
// on the platform a batch run takes.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
  static int argc = 1;
  static char name[] = "commandline_fuzz";
  static char *argv[] = {name, nullptr};
  // Never destroyed: the font database keeps what fontconfig gave it to the
  // end, as the program's does.
  new QGuiApplication(argc, argv);
  RegisterFontSubstitutions();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  const QByteArrayView rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

  QStringList args;
  qsizetype start = 0;
  while (start <= rest.size()) {
    qsizetype end = rest.indexOf('\0', start);
    if (end < 0)
      end = rest.size();
    const QByteArrayView bytes = rest.sliced(start, end - start);
    const QString text = DecodeNative(bytes);
    // A file name must reach the file system as the bytes it came as.
    const std::optional<QByteArray> back = EncodeNative(text);
    Require(back && *back == bytes, "argument bytes do not come back");
    args << text;
    start = end + 1;
  }
  CheckRun(args, data[0]);
  // Qt empties its font cache on a timer: let it, as a running program's
  // event loop would, or every face ever named stays loaded.
  static unsigned runs = 0;
  if (++runs % 512 == 0)
    QCoreApplication::processEvents();
  return 0;
}
