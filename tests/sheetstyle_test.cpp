// The sheet's look: named options before the settings line, the style
// record's rules, the renderer's use of the look and the files it makes.
#include "cmdline/commandline.h"
#include "cmdline/namedoptions.h"
#include "hex/hexgrid.h"
#include "hex/recordedpicture.h"
#include "output/commands.h"
#include "output/outputerror.h"
#include "output/printing/printeroutput.h"
#include "output/raster/rastersurface.h"
#include "output/raster/textfont.h"
#include "settings/sheetstyle.h"
#include "settings/stylearguments.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <climits>
#include <cstring>

using namespace tavolin;

namespace {

class NoPrinters : public PrinterList {
public:
  QStringList Names() const override { return {}; }
  int CurrentIndex() const override { return -1; }
  void SetCurrentIndex(int) override {}
};

QStringList BmpLine(const QString &file = QStringLiteral("a.png")) {
  return {"/EXEC", "T", "F", "XY", "D", "01", "01", "", "0", "0",
          "BMP",   file, "32", "200", "150"};
}

SheetSettings Apply(const QStringList &args) {
  SheetSettings s;
  NoPrinters none;
  ApplyCommandLine(args, s, none, u'.');
  return s;
}

TEST(NamedOptions, GoodWordsSetTheLook) {
  const QStringList options = {"--line-width=0.5mm", "--line-color=#808080",
                               "--text-color=#A01020", "--mark-color=#00ff0080",
                               "--background=none",   "--first-column=-3",
                               "--first-row=100",     "--layout=pointy-even"};
  SheetSettings s;
  ASSERT_EQ(ReadNamedOptions(options + BmpLine(), s), std::nullopt);
  EXPECT_EQ(s.Style.layout, HexLayout::PointyEven);
  EXPECT_EQ(s.Style.lineWidth, (LineWidth{0.5, WidthUnit::Millimetre}));
  EXPECT_EQ(s.Style.lineColor, 0x808080u);
  EXPECT_EQ(s.Style.textColor, 0xA01020u);
  EXPECT_EQ(s.Style.markColor & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(OpacityOf(s.Style.markColor), 0x80);
  EXPECT_TRUE(s.Style.transparent);
  EXPECT_EQ(s.Style.firstColumn, -3);
  EXPECT_EQ(s.Style.firstRow, 100);
  // The positions behind the options read as they do alone.
  SheetSettings alone = Apply(BmpLine());
  SheetSettings both = Apply(options + BmpLine());
  both.Style = SheetStyle();
  EXPECT_EQ(both, alone);
  EXPECT_TRUE(IsBatchRequest(options + BmpLine()));
}

TEST(NamedOptions, BadWordsAreRefusedAndChangeNothing) {
  const char *bad[] = {
      "--line-colour=#808080", // unknown name
      "--line-color",          // no value
      "--line-color=#80808",   "--line-color=808080", "--line-color=#80808g",
      "--background=transparent",
      "--line-width=-1mm",     "--line-width=1",      "--line-width=1cm",
      "--line-width=1e1mm",    "--line-width=.mm",
      "--first-column=1.5",    "--first-column= 3",   "--first-row=0x10",
      "--first-row=2147483648",
      "--layout=",             "--layout=hex",        "--layout=Pointy-odd",
  };
  for (const char *word : bad) {
    SheetSettings s;
    const QStringList args = QStringList{"--line-color=#ff0000", word} + BmpLine();
    const std::optional<QString> message = ReadNamedOptions(args, s);
    ASSERT_TRUE(message.has_value()) << word;
    EXPECT_EQ(s, SheetSettings{}) << word;
  }
  SheetSettings s;
  EXPECT_TRUE(ReadNamedOptions({"--nope=1"}, s)->contains(QStringLiteral("--nope=1")));
  // A sheet has one layout: a second --layout must agree with the first.
  SheetSettings repeated;
  EXPECT_TRUE(ReadNamedOptions({"--layout=pointy-odd", "--layout=flat-odd"}, repeated));
  EXPECT_EQ(repeated, SheetSettings{});
  EXPECT_EQ(ReadNamedOptions({"--layout=pointy-odd", "--layout=pointy-odd"}, repeated),
            std::nullopt);
  EXPECT_EQ(repeated.Style.layout, HexLayout::PointyOdd);
}

TEST(NamedOptions, AreReadOnlyBeforePositionOne) {
  // Behind "/SET" a word like an option is a position: here the separator.
  QStringList line = BmpLine();
  line[7] = QStringLiteral("--line-color=#808080");
  const SheetSettings s = Apply(line);
  EXPECT_EQ(s.cmbSep, QStringLiteral("--line-color=#808080"));
  EXPECT_EQ(s.Style, SheetStyle());
  EXPECT_EQ(NamedOptionCount(line), 0);
  // Options alone are no settings line.
  EXPECT_FALSE(IsSettingsCommandLine({"--line-width=1px", "/EXEC"}));
}

TEST(NamedOptions, TheCopiedLineCarriesTheLookAndReadsBack) {
  SheetSettings s;
  s.OutPutTab = OutputTarget::Bitmap;
  const QString plain = CommandLineText(s, {}, u'.');
  EXPECT_TRUE(plain.startsWith(QStringLiteral("/set "))) << plain.toStdString();

  s.Style.lineWidth = {0.25, WidthUnit::Point};
  s.Style.lineColor = 0x123456;
  s.Style.background = WithOpacity(0xFFEEDD, 0x40);
  s.Style.firstRow = 0;
  const QString line = CommandLineText(s, {}, u'.');
  EXPECT_TRUE(line.startsWith(QStringLiteral(
      "--line-width=0.25pt --line-color=#123456 --background=#ffeedd40 --first-row=0 /set ")))
      << line.toStdString();
  QStringList words = line.split(u' ', Qt::SkipEmptyParts);
  for (QString &w : words)
    if (w == QStringLiteral("\"\""))
      w.clear();
  SheetSettings back;
  NoPrinters none;
  ApplyCommandLine(words, back, none, u'.');
  EXPECT_EQ(back.Style, s.Style);
}

// Any value the reader takes, the writer writes so that it reads back the
// same: no exponent the reader would refuse, no digit cut off.
TEST(NamedOptions, ValuesOfAnyLengthReadBack) {
  const struct {
    const char *word;
    const char *written; // the word NamedOptionWords gives
  } rows[] = {
      {"--line-width=70000000000000000000000000000000000.5mm",
       "--line-width=70000000000000000000000000000000000mm"},
      {"--line-width=0.00000001mm", "--line-width=0.00000001mm"},
      {"--line-width=0.1234567890123456pt", "--line-width=0.1234567890123456pt"},
      {"--line-width=0.5mm", "--line-width=0.5mm"},
      {"--overlap=0.0000001", "--overlap=0.0000001"},
      {"--overlap=12.3456789", "--overlap=12.3456789"},
      {"--overlap=7.5", "--overlap=7.5"},
  };
  for (const auto &r : rows) {
    SheetSettings s;
    ASSERT_EQ(ReadNamedOptions({QString::fromLatin1(r.word)}, s), std::nullopt) << r.word;
    const QStringList words = NamedOptionWords(s);
    EXPECT_EQ(words, QStringList{QString::fromLatin1(r.written)}) << r.word;
    SheetSettings back;
    ASSERT_EQ(ReadNamedOptions(words, back), std::nullopt) << words.join(' ').toStdString();
    EXPECT_EQ(back.Style, s.Style) << r.word;
    EXPECT_EQ(back.Poster, s.Poster) << r.word;
  }
}

TEST(SheetStyle, FirstNumbersTheTypeCanShow) {
  const struct {
    int first, type;
    long long count;
    std::optional<int> base;
  } cases[] = {
      {1, 0, 10, 0},          {-5, 0, 10, -6},       {0, 2, 10, -1},
      {INT_MAX - 9, 0, 9, INT_MAX - 10},
      {INT_MAX - 9, 0, 11, std::nullopt}, // the last column would not fit
      {INT_MIN, 0, 1, std::nullopt},
      {1, 3, 10, 0},          {702, 3, 1, 701},     {703, 3, 1, std::nullopt},
      {0, 3, 1, std::nullopt}, {676, 4, 1, 675},     {677, 4, 1, std::nullopt},
      // The last column must have letters as well: ZZ is the last.
      {699, 3, 4, 698},       {700, 3, 4, std::nullopt}, {673, 4, 4, 672},
      {674, 4, 4, std::nullopt},
      {0, 5, 10, 0},          {255, 6, 10, 255},     {-1, 5, 1, std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(NumberBase(c.first, c.type, c.count), c.base)
        << c.first << " in type " << c.type << " over " << c.count;
}

TEST(SheetStyle, LineWidthsInUnitsAndAgainstThePitch) {
  EXPECT_DOUBLE_EQ((LineWidth{25.4, WidthUnit::Millimetre}).Units(600), 600);
  EXPECT_DOUBLE_EQ((LineWidth{72, WidthUnit::Point}).Units(96), 96);
  EXPECT_DOUBLE_EQ((LineWidth{4, WidthUnit::Pixel}).Units(96), 4);
  EXPECT_DOUBLE_EQ((LineWidth{4, WidthUnit::Pixel}).Units(600), 25);
  EXPECT_DOUBLE_EQ((LineWidth{4, WidthUnit::Pixel}).BitmapPixels(600), 4);
  EXPECT_DOUBLE_EQ((LineWidth{1, WidthUnit::Point}).BitmapPixels(600), 600 / 72.0);
  EXPECT_DOUBLE_EQ((LineWidth{0.5, WidthUnit::Millimetre}).BitmapPixels(96), 0.5 / 25.4 * 96);
  EXPECT_EQ((LineWidth{}).BitmapPixels(600), 0);

  SheetSettings s;
  s.OutPutTab = OutputTarget::Bitmap;
  s.BMPHexSize = 32;
  s.Style.lineWidth = {32, WidthUnit::Pixel};
  EXPECT_EQ(StyleFault(s), std::nullopt);
  s.Style.lineWidth = {33, WidthUnit::Pixel};
  EXPECT_TRUE(StyleFault(s).has_value());
  // A bitmap at a resolution takes lengths at it, and pixels as they are.
  const struct {
    int dpi; // 0: none, 96 per inch
    LineWidth width;
    bool fault;
  } bitmap[] = {
      {0, {5, WidthUnit::Millimetre}, false},   // 18.9 px
      {96, {5, WidthUnit::Millimetre}, false},  // 18.9 px
      {300, {5, WidthUnit::Millimetre}, true},  // 59.1 px
      {300, {2.5, WidthUnit::Millimetre}, false}, // 29.5 px
      {600, {1, WidthUnit::Millimetre}, false}, // 23.6 px
      {600, {4, WidthUnit::Point}, true},       // 33.3 px
      {0, {24, WidthUnit::Point}, false},       // 32 px
      {600, {32, WidthUnit::Pixel}, false},
      {600, {33, WidthUnit::Pixel}, true},
  };
  for (const auto &c : bitmap) {
    s.BMPDpi = c.dpi;
    s.Style.lineWidth = c.width;
    EXPECT_EQ(StyleFault(s).has_value(), c.fault) << c.width.Text().toStdString() << " at " << c.dpi;
  }
  s.BMPDpi = 0;
  s.OutPutTab = OutputTarget::Metafile; // 25 mm
  s.Style.lineWidth = {25, WidthUnit::Millimetre};
  EXPECT_EQ(StyleFault(s), std::nullopt);
  s.Style.lineWidth = {25.1, WidthUnit::Millimetre};
  EXPECT_TRUE(StyleFault(s).has_value());
  s.Style.lineWidth = {};
  s.cmbXtype = 3; // letters start at A = 1
  s.Style.firstColumn = 0;
  EXPECT_TRUE(StyleFault(s).has_value());
  // Numbers near the 32-bit end: a filled page may take any number of
  // columns, a poster exactly its own.
  s.OutPutTab = OutputTarget::Printer;
  s.cmbXtype = 0;
  s.Style.firstColumn = INT_MAX - 100;
  EXPECT_TRUE(StyleFault(s).has_value());
  s.PrtXSize = 50;
  s.PrtYSize = 10;
  EXPECT_EQ(StyleFault(s), std::nullopt);
  s.PrtXSize = 200;
  EXPECT_TRUE(StyleFault(s).has_value());
}

std::vector<DrawOp> Record(const GridLook &look, const QString &mark = QString()) {
  struct Fixed : TextMeasurer {
    int TextWidth(const FontSpec &, const QString &) const override { return 20; }
    int TextHeight(const FontSpec &, const QString &) const override { return 12; }
  } measurer;
  RecordedPicture picture(measurer);
  DrawHexGrid(picture, 2, 2, HexLayout::FlatOdd, 27.712812921102035, 32, 1e9, 1e9, FontSpec(), 1, false,
              QStringLiteral("01"), QStringLiteral("01"), QString(), 0, 0, mark, 0.5,
              PenStyle::Solid, look);
  return picture.Operations();
}

template <class T> int Count(const std::vector<DrawOp> &ops) {
  int n = 0;
  for (const DrawOp &o : ops)
    n += std::holds_alternative<T>(o);
  return n;
}

TEST(GridLook, TheDefaultLookMakesTheCallsOfNoLook) {
  const std::vector<DrawOp> plain = Record(GridLook(), QStringLiteral("●"));
  EXPECT_EQ(Count<op::TruePenWidth>(plain), 0);
  EXPECT_EQ(Count<op::PenColor>(plain), 1);
  EXPECT_EQ(plain[1], DrawOp(op::PenWidth{0}));

  GridLook look;
  look.lineColor = 0x808080;
  look.markColor = 0x00A000;
  look.textColor = 0xC00000;
  look.lineWidth = 2.5;
  const std::vector<DrawOp> styled = Record(look, QStringLiteral("●"));
  EXPECT_EQ(styled[1], DrawOp(op::TruePenWidth{2.5}));
  EXPECT_EQ(Count<op::PenWidth>(styled), 0);
  // The same geometry, the pen switched to the mark's colour and back in
  // each of the four hexes.
  EXPECT_EQ(Count<op::LineTo>(styled), Count<op::LineTo>(plain));
  EXPECT_EQ(Count<op::PenColor>(styled), 1 + 2 * 4);
  Rgb pen = 0;
  for (const DrawOp &o : styled) {
    if (auto *c = std::get_if<op::PenColor>(&o))
      pen = c->color;
    if (std::holds_alternative<op::LineTo>(o)) {
      EXPECT_EQ(pen, 0x808080u);
    }
    if (std::holds_alternative<op::Ellipse>(o)) {
      EXPECT_EQ(pen, 0x00A000u);
    }
    if (auto *c = std::get_if<op::BrushColor>(&o)) {
      EXPECT_EQ(c->color, 0x00A000u);
    }
    if (auto *c = std::get_if<op::FontColor>(&o)) {
      EXPECT_EQ(c->color, 0xC00000u);
    }
  }
}

// Rows of column x that the line covers (any share).
std::vector<int> InkRows(const QImage &image, int x) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y)
    if (image.pixel(x, y) != 0xFFFFFFFFu)
      rows.push_back(y);
  return rows;
}

TEST(RasterTruePen, WholeWidthsAreCrispAndFractionsShaded) {
  for (double width : {1.0, 2.0, 3.0, 4.0}) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    RasterSurface s(image, 96);
    s.SetTruePenWidth(width);
    s.MoveTo(5, 20);
    s.LineTo(35, 20);
    const std::vector<int> rows = InkRows(image, 20);
    EXPECT_EQ(int(rows.size()), int(width)) << width;
    for (int y : rows)
      EXPECT_EQ(image.pixel(20, y), 0xFF000000u) << width;
  }
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  RasterSurface s(image, 96);
  s.SetTruePenWidth(1.5);
  s.MoveTo(5, 20);
  s.LineTo(35, 20);
  const std::vector<int> rows = InkRows(image, 20);
  ASSERT_EQ(rows, (std::vector<int>{19, 20, 21}));
  EXPECT_EQ(image.pixel(20, 20), 0xFF000000u);
  const int edge = qRed(image.pixel(20, 19));
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);
  EXPECT_EQ(image.pixel(20, 19), image.pixel(20, 21)); // the same share each side
}

TEST(StyledFiles, TransparentPngWithGreyLines) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("t.png"));
  const QStringList options = {"--line-width=4px", "--line-color=#808080",
                               "--background=none"};
  SheetSettings s = Apply(options + BmpLine(path));
  s.BMPHexSize = 64;
  s.BMPXSize = 400;
  s.BMPYSize = 300;
  CreateCommand(s, OutputContext{96, nullptr});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes[25], char(4)); // grey with alpha
  const QImage image(path);
  ASSERT_EQ(image.size(), QSize(400, 300));
  ASSERT_TRUE(image.hasAlphaChannel());
  // The centre of hex (0, 0) is clear; its top edge, grey and opaque, runs
  // along rows 0 and 1 (a 4-pixel line centred on the top row is cut there).
  EXPECT_EQ(qAlpha(image.pixel(37, 32)), 0);
  EXPECT_EQ(image.pixel(37, 0), 0xFF808080u);
  // The bottom edge at y = 64 is exactly four rows thick.
  std::vector<int> ink;
  for (int y = 50; y < 80; ++y)
    if (qAlpha(image.pixel(37, y)) != 0)
      ink.push_back(y);
  EXPECT_EQ(ink, (std::vector<int>{62, 63, 64, 65}));
}

// A BMP keeps no alpha: a clear background is the white paper and a
// translucent line is laid over it, never a black sheet; the note says so.
TEST(StyledFiles, TranslucentColoursInABmpAreLaidOverThePaper) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("t.bmp"));
  SheetSettings s = Apply(QStringList{"--background=#00000000", "--line-width=4px",
                                      "--line-color=#FF000080"} +
                          BmpLine(path));
  s.BMPHexSize = 64;
  s.BMPXSize = 200;
  s.BMPYSize = 200;
  CreateCommand(s, OutputContext{96, nullptr});
  const QImage image(path);
  ASSERT_EQ(image.size(), QSize(200, 200));
  EXPECT_EQ(image.pixel(37, 32), 0xFFFFFFFFu); // a hex's inside: the paper
  EXPECT_EQ(image.pixel(37, 0), qRgb(255, 127, 127)); // half red on white
  ASSERT_TRUE(StyleNote(s).has_value());
  EXPECT_TRUE(StyleNote(s)->contains(QStringLiteral("半透明"))) << StyleNote(s)->toStdString();

  SheetStyle look;
  look.background = 0x80000000; // black, half clear
  look.lineColor = 0x800000FF;  // blue, half clear
  const SheetStyle opaque = look.OnOpaquePaper();
  EXPECT_EQ(opaque.background, 0x808080u);
  EXPECT_EQ(opaque.lineColor, 0x4040BFu); // over the grey ground
  EXPECT_EQ(opaque.textColor, 0u);
  look.transparent = true; // no ground: over the paper
  EXPECT_EQ(look.OnOpaquePaper().lineColor, 0x8080FFu);
}

TEST(StyledFiles, DefaultPngStaysOneBitGreyAndColoursMakeRgb) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("d.png"));
  auto colourType = [&](const QStringList &options) {
    CreateCommand(Apply(options + BmpLine(path)), OutputContext{96, nullptr});
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray b = file.readAll();
    return std::pair<int, int>(b[24], b[25]); // bit depth, colour type
  };
  EXPECT_EQ(colourType({}), std::make_pair(1, 0));
  EXPECT_EQ(colourType({"--line-color=#808080"}), std::make_pair(8, 0));
  EXPECT_EQ(colourType({"--line-color=#800000"}), std::make_pair(8, 2));
  EXPECT_EQ(colourType({"--line-color=#800000", "--background=none"}),
            std::make_pair(8, 6));
}

TEST(StyledFiles, SvgStrokesAtTrueWidth) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("s.svg"));
  QStringList line = BmpLine(path);
  line[10] = QStringLiteral("WMF");
  line[12] = QStringLiteral("25");
  line[13] = QStringLiteral("2");
  line[14] = QStringLiteral("2");
  CreateCommand(Apply(QStringList{"--line-width=0.5mm", "--line-color=#808080",
                                  "--background=#fff0c0"} + line),
                OutputContext{96, nullptr});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray svg = file.readAll();
  // 0.5 mm at 96 units per inch.
  EXPECT_TRUE(svg.contains("stroke=\"#808080\" stroke-width=\"1.88976378\" "
                           "stroke-linecap=\"round\""));
  EXPECT_TRUE(svg.contains("<rect width=\"100%\" height=\"100%\" fill=\"#fff0c0\"/>"));
}

TEST(StyledFiles, ALineWiderThanThePitchWritesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("w.png"));
  const SheetSettings s = Apply(QStringList{"--line-width=33px"} + BmpLine(path));
  EXPECT_THROW(CreateCommand(s, OutputContext{96, nullptr}), OutputError);
  EXPECT_FALSE(QFile::exists(path));
}

// The records of a metafile as (type, parameters): EMF records carry a
// 32-bit type and size, WMF ones a size in words and a 16-bit function.
// A WMF header is 18 bytes; a placeable header of 22 may precede it.
struct MetaRecord {
  std::uint32_t type;
  QByteArray params;
};

std::vector<MetaRecord> MetaRecords(const QByteArray &file, bool emf) {
  std::vector<MetaRecord> out;
  auto u32 = [&](qsizetype at) {
    std::uint32_t v;
    std::memcpy(&v, file.constData() + at, 4);
    return v;
  };
  // Past the WMF header, and the placeable header before it when there is one.
  qsizetype at = emf ? 0 : (u32(0) == 0x9AC6CDD7u ? 22 + 18 : 18);
  while (at + 8 <= file.size()) {
    const std::uint32_t size = emf ? u32(at + 4) : u32(at) * 2;
    const std::uint32_t type = emf ? u32(at) : std::uint16_t(u32(at + 4));
    if (size < (emf ? 8u : 6u) || at + size > file.size())
      break;
    out.push_back({type, file.mid(at + (emf ? 8 : 6), size - (emf ? 8 : 6))});
    at += size;
  }
  return out;
}

TEST(StyledFiles, MetafilesFillAColouredBackgroundUnderTheGrid) {
  QTemporaryDir dir;
  struct Case {
    const char *file;
    bool emf;
    std::uint32_t rectangle, createBrush;
  };
  const Case cases[] = {{"b.emf", true, 43, 39}, {"b.wmf", false, 0x041B, 0x02FC}};
  for (const Case &c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.file));
    QStringList line = BmpLine(path);
    line[10] = QStringLiteral("WMF");
    line[12] = QStringLiteral("10");
    line[13] = QStringLiteral("3");
    line[14] = QStringLiteral("2");
    for (const bool coloured : {false, true}) {
      const SheetSettings s = Apply(
          (coloured ? QStringList{"--background=#a0d0ff"} : QStringList{}) + line);
      EXPECT_EQ(StyleNote(s), std::nullopt) << c.file;
      CreateCommand(s, OutputContext{96, nullptr});
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const std::vector<MetaRecord> records = MetaRecords(file.readAll(), c.emf);
      std::vector<std::size_t> rectangles;
      for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].type == c.rectangle)
          rectangles.push_back(i);
      if (!coloured) {
        EXPECT_TRUE(rectangles.empty()) << c.file; // white draws nothing
        continue;
      }
      ASSERT_EQ(rectangles.size(), 1u) << c.file;
      const std::size_t r = rectangles[0];
      // Before every line: the background lies under the grid.
      for (std::size_t i = 0; i < r; ++i)
        EXPECT_NE(records[i].type, c.emf ? 54u : 0x0213u) << c.file << " " << i;
      // Its brush, the last made before it, has the colour (COLORREF: 0x00BBGGRR).
      std::optional<std::uint32_t> colour;
      for (std::size_t i = 0; i < r; ++i)
        if (records[i].type == c.createBrush) {
          std::uint32_t v;
          std::memcpy(&v, records[i].params.constData() + (c.emf ? 8 : 2), 4);
          colour = v;
        }
      EXPECT_EQ(colour, std::optional<std::uint32_t>(0x00FFD0A0u)) << c.file;
      // The box starts at the frame's corner (EMF: left, top, right, bottom;
      // WMF: bottom, right, top, left).
      std::int32_t box[4] = {};
      if (c.emf) {
        std::memcpy(box, records[r].params.constData(), 16);
      } else {
        std::int16_t w[4];
        std::memcpy(w, records[r].params.constData(), 8);
        box[0] = w[3], box[1] = w[2], box[2] = w[1], box[3] = w[0];
      }
      EXPECT_EQ(box[0], 0) << c.file;
      EXPECT_EQ(box[1], 0) << c.file;
      EXPECT_GT(box[2], 100) << c.file;
      EXPECT_GT(box[3], 50) << c.file;
    }
  }
}

// A page of a printer that records what is drawn on it.
class RecordingPrinter : public PrinterDevice {
public:
  RecordingPrinter() : measurer_(600), page_(measurer_) {}
  void PrintOnePage(const QString &, std::optional<QPageLayout::Orientation>,
                    const PageDrawer &drawPage) override {
    drawPage(page_, 600, 600, 4800, 6600);
  }
  PrinterPaper CurrentPaper() override { return {}; }
  std::optional<QPageLayout::Orientation> ChosenOrientation() const override {
    return std::nullopt;
  }
  void ChooseOrientation(std::optional<QPageLayout::Orientation>) override {}
  void PrintPages(const QString &, int, QPageLayout::Orientation,
                  const JobPageDrawer &) override {
    ADD_FAILURE() << "a one-page sheet printed as a job of several pages";
  }
  const std::vector<DrawOp> &Operations() const { return page_.Operations(); }

private:
  QtTextMeasurer measurer_;
  RecordedPicture page_;
};

TEST(StyledFiles, ThePrintedPageTakesTheBackgroundOverItsArea) {
  QStringList line = BmpLine();
  line[10] = QStringLiteral("PRT");
  line[11] = QString();
  line[12] = QStringLiteral("20");
  line[13] = QStringLiteral("0");
  line[14] = QStringLiteral("0");
  struct Case {
    QStringList options;
    bool fills;
  };
  const Case cases[] = {{{}, false},
                        {{"--background=none"}, false},
                        {{"--background=#ffffff"}, false},
                        {{"--background=#e0f0ff"}, true}};
  for (const Case &c : cases) {
    SheetSettings s = Apply(c.options + line);
    s.OutPutTab = OutputTarget::Printer;
    RecordingPrinter printer;
    PrintSheet(s, StyleArgumentsOf(s), nullptr, 96, &printer);
    const std::vector<DrawOp> &ops = printer.Operations();
    std::vector<op::FillRectangle> fills;
    for (const DrawOp &o : ops)
      if (const auto *f = std::get_if<op::FillRectangle>(&o))
        fills.push_back(*f);
    if (!c.fills) {
      EXPECT_TRUE(fills.empty()) << c.options.join(' ').toStdString();
      continue;
    }
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0], (op::FillRectangle{0, 0, 4800, 6600}));
    // Brush colour, then the fill, before anything else is drawn.
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[1], DrawOp(op::BrushColor{0xE0F0FF}));
    EXPECT_EQ(ops[2], DrawOp(fills[0]));
  }
}

TEST(RasterTranslucency, TextAndMarkFillsMixWithTheirOpacity) {
  // Half-opaque red over white: the full-coverage pixels come out pink, the
  // fill everywhere inside the mark; drawn opaque they are red.
  for (const int opacity : {255, 0x80}) {
    const Rgb red = WithOpacity(0xFF0000, opacity);
    QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    RasterSurface s(image, 96);
    s.SetBrushStyle(BrushStyle::Solid);
    s.SetBrushColor(red);
    s.SetPenStyle(PenStyle::Clear);
    s.Ellipse(2, 2, 22, 22);
    s.SetBrushStyle(BrushStyle::Clear);
    s.SetFontColor(red);
    FontSpec font;
    font.face = QStringLiteral("DejaVu Sans");
    font.size = 20;
    s.SetFont(font);
    s.TextOut(30, 5, QStringLiteral("I"));
    const int expected = opacity == 255 ? 0 : 255 - (255 * opacity + 127) / 255;
    EXPECT_EQ(image.pixel(12, 12), qRgb(255, expected, expected)) << opacity;
    // The darkest ink of the letter: its fully covered pixels.
    int darkest = 255;
    for (int y = 0; y < 40; ++y)
      for (int x = 28; x < 60; ++x)
        darkest = std::min(darkest, qGreen(image.pixel(x, y)));
    EXPECT_EQ(darkest, expected) << opacity;
  }
}

} // namespace
