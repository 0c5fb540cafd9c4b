// The settings command line: the reader's rules and fallbacks, the writer,
// and a round trip.
#include "cmdline/commandline.h"
#include "cmdline/namedoptions.h"
#include "cmdline/shellword.h"
#include "settings/nativetext.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <utility>

using namespace tavolin;

namespace {

// A printer list held in memory. The index is stored unchecked, so a test can read back which
// printer the command line selected; -1 stands for no current printer.
class FakePrinters : public PrinterList {
public:
  explicit FakePrinters(QStringList names = {}, int current = -1)
      : names_(std::move(names)), current_(current) {}
  QStringList Names() const override { return names_; }
  int CurrentIndex() const override { return current_; }
  void SetCurrentIndex(int index) override { current_ = index; }

private:
  QStringList names_;
  int current_;
};

// A full bitmap line; tests change single positions (1-based).
QStringList BmpLine() {
  // Position 1 is the command, 2 and 3 the flags, 4 to 7 the list choices, 8 the separator, 9 and
  // 10 the mark and its place, 11 the target, 12 its file or printer name, 13 to 15 its sizes. The
  // font, when given, follows at 16 to 18.
  return {"/SET", "T", "F", "XY", "D", "01", "01", "", "0", "0",
          "BMP",  "a.bmp", "32", "640", "480"};
}

// Reads the line into fresh default settings and drops the notes. Without a printer list it uses
// an empty one, so tests that check the chosen printer must pass their own.
SheetSettings Apply(const QStringList &args, PrinterList *printers = nullptr) {
  SheetSettings s;
  FakePrinters none;
  ApplyCommandLine(args, s, printers ? *printers : none, u'.');
  return s;
}

// The line is taken by value, so the caller's list stays as it was and calls can be nested to
// change several positions. The position must already exist: 1 up to the line's length.
QStringList With(QStringList line, int position, const QString &value) {
  line[position - 1] = value;
  return line;
}

TEST(CommandLineReader, NotASettingsLineChangesNothing) {
  QStringList shortLine = BmpLine();
  // Fourteen arguments are one too few. Such a line is no settings line whatever its command, and
  // so no batch request with /EXEC either.
  shortLine.removeLast();
  EXPECT_EQ(Apply(shortLine), SheetSettings{});
  EXPECT_FALSE(IsBatchRequest(With(shortLine, 1, "/EXEC")));
  EXPECT_EQ(Apply(With(BmpLine(), 1, "/RUN")), SheetSettings{});
  for (const char *command : {"/set", "/Set", "/EXEC", "/exec"})
    EXPECT_EQ(Apply(With(BmpLine(), 1, command)).OutPutTab, OutputTarget::Bitmap)
        << command;
  // Both commands are read without regard to case, but /EXEC alone asks for a batch run.
  EXPECT_TRUE(IsBatchRequest(With(BmpLine(), 1, "/eXec")));
  EXPECT_FALSE(IsBatchRequest(BmpLine()));
}

TEST(CommandLineReader, Flags) {
  // A lower-case t ticks the box within a longer word too, as in Tt, t1 and Tt1, while T1 and TRUE
  // leave it unticked. Whatever does not tick clears the flag; nothing here is an error.
  const struct {
    const char *arg;
    bool ticked;
  } rows[] = {{"T", true},     {"t", true},   {"1", true},  {"Tt", true},
              {"t1", true},    {"Tt1", true}, {"F", false}, {"0", false},
              {"TRUE", false}, {"yes", false}, {"T1", false}, {"", false}};
  for (const auto &row : rows) {
    EXPECT_EQ(Apply(With(BmpLine(), 2, row.arg)).chkDrawHex, row.ticked) << row.arg;
    EXPECT_EQ(Apply(With(BmpLine(), 3, row.arg)).chkUseNum, row.ticked) << row.arg;
  }
}

TEST(CommandLineReader, ListsAndSeparator) {
  // List entries match whole and without regard to case, and an unknown word selects entry 0. So
  // \"yx\" gives 1 while \"XYZ\" gives 0, although it begins with a valid entry.
  EXPECT_EQ(Apply(With(BmpLine(), 4, "yx")).cmbXYFlg, 1);
  EXPECT_EQ(Apply(With(BmpLine(), 4, "XYZ")).cmbXYFlg, 0);
  EXPECT_EQ(Apply(With(BmpLine(), 5, "u")).cmbUDFlg, 1);
  EXPECT_EQ(Apply(With(BmpLine(), 5, "C")).cmbUDFlg, 2);
  EXPECT_EQ(Apply(With(BmpLine(), 5, "X")).cmbUDFlg, 0);
  EXPECT_EQ(Apply(With(BmpLine(), 6, "aa")).cmbXtype, 4);
  EXPECT_EQ(Apply(With(BmpLine(), 7, "0X00")).cmbYType, 6);
  EXPECT_EQ(Apply(With(BmpLine(), 7, "01,02...")).cmbYType, 0);
  // The separator is free text: its outer blanks belong to it and must not be trimmed.
  EXPECT_EQ(Apply(With(BmpLine(), 8, " - : ")).cmbSep, u" - : ");
}

TEST(CommandLineReader, MarkAndSize) {
  // Marks 1 to 3 become types 0 to 2. The size is a percentage kept in tenths and held within 0 to
  // 1000: 12.25 gives 122, 150 gives 1000, -5 gives 0, and text that is no number gives 0. A mark
  // outside the three turns the star off, yet the size is still read, as \"4\" with \"12.5\" gives
  // 125.
  const struct {
    const char *mark, *size;
    bool star;
    int type, position;
  } rows[] = {
      {"1", "50", true, 0, 500},    {"2", "12.25", true, 1, 122},
      {"3", "150", true, 2, 1000},  {"3", "-5", true, 2, 0},
      {"1", "6560", true, 0, 1000}, {"1", "abc", true, 0, 0},
      {"1", "1e400", true, 0, 1000}, {"4", "12.5", false, 0, 125},
      {" 1", "10", false, 0, 100},  {"●", "10", false, 0, 100},
      {"0", "0", false, 0, 0},
  };
  for (const auto &row : rows) {
    const SheetSettings s = Apply(With(With(BmpLine(), 9, row.mark), 10, row.size));
    EXPECT_EQ(s.chkStar, row.star) << row.mark << " " << row.size;
    EXPECT_EQ(s.cmbStarType, row.type) << row.mark << " " << row.size;
    EXPECT_EQ(s.StarUpDown, row.position) << row.mark << " " << row.size;
  }
}

TEST(CommandLineReader, PrinterGroupPitchAndUnit) {
  // A whole number, with a final lower-case i for unit 1, is taken and held within 2 to 10000, so
  // \"1i\" becomes 2 and keeps its unit. Anything else after the digits makes the word unreadable,
  // and the pitch falls back to 25 in unit 0: \"30mm\" gives 25, not 30.
  const struct {
    const char *pitch;
    int size, unit;
  } rows[] = {{"25i", 25, 1}, {"25m", 25, 0}, {"40", 40, 0},   {"25A", 25, 0},
              {"30mm", 25, 0}, {"25.5", 25, 0}, {"", 25, 0},   {"1i", 2, 1},
              {"99999", 10000, 0}, {"30ｍ", 25, 0}};
  for (const auto &row : rows) {
    QStringList line = With(With(BmpLine(), 11, "prn"), 12, "");
    // One row holds a full-width letter, so the text has to be read as UTF-8.
    line = With(line, 13, QString::fromUtf8(row.pitch));
    const SheetSettings s = Apply(line);
    EXPECT_EQ(s.OutPutTab, OutputTarget::Printer) << row.pitch;
    EXPECT_EQ(s.PrtSize, row.size) << row.pitch;
    EXPECT_EQ(s.cmbPrtUnit, row.unit) << row.pitch;
  }
}

TEST(CommandLineReader, GroupFallbacksReplaceEarlierSizes) {
  // The 30 and 40 are readable, but the unreadable \"abc\" at 15 puts the whole group back to 25,
  // unit 0, 20 and 26. The file name is not part of that fallback.
  SheetSettings s = Apply({"/SET", "T", "F", "XY", "D", "01", "01", "", "0", "0",
                           "WMF", "x.wmf", "30", "40", "abc"});
  EXPECT_EQ(s.OutPutTab, OutputTarget::Metafile);
  EXPECT_EQ(s.wmfFileName, u"x.wmf");
  EXPECT_EQ(s.wmfSize, 25);
  EXPECT_EQ(s.cmbWMFunit, 0);
  EXPECT_EQ(s.wmfXSize, 20);
  EXPECT_EQ(s.WMFYSize, 26);

  // Numbers out of range are a different case from unreadable ones: each is clamped by itself, 999
  // to 320 and -3 to 0, and the pitch of 100 with its unit stays.
  s = Apply({"/SET", "T", "F", "XY", "D", "01", "01", "", "0", "0", "emf", "y.emf",
             "100i", "999", "-3"});
  EXPECT_EQ(s.wmfSize, 100);
  EXPECT_EQ(s.cmbWMFunit, 1);
  EXPECT_EQ(s.wmfXSize, 320);
  EXPECT_EQ(s.WMFYSize, 0);

  // The printer's columns and rows read as the metafile's do.
  s = Apply({"/SET", "T", "F", "XY", "D", "01", "01", "", "0", "0", "PRN", "", "30i",
             "40", "abc"});
  EXPECT_EQ(s.PrtSize, 25);
  EXPECT_EQ(s.cmbPrtUnit, 0);
  EXPECT_EQ(s.PrtXSize, 0);
  EXPECT_EQ(s.PrtYSize, 0);
  s = Apply({"/SET", "T", "F", "XY", "D", "01", "01", "", "0", "0", "prt", "", "30",
             "999", "-3"});
  EXPECT_EQ(s.PrtSize, 30);
  EXPECT_EQ(s.PrtXSize, 320);
  EXPECT_EQ(s.PrtYSize, 0);

  // A bitmap's size has no unit, so \"32i\" is unreadable and discards the good 800 and 600 as
  // well.
  s = Apply(With(With(With(BmpLine(), 13, "32i"), 14, "800"), 15, "600"));
  EXPECT_EQ(s.BMPFileName, u"a.bmp");
  EXPECT_EQ(s.BMPHexSize, 32);
  EXPECT_EQ(s.BMPXSize, 640);
  EXPECT_EQ(s.BMPYSize, 480);

  // A leading $ marks a hexadecimal number, so $10 is 16 columns of pixels. The other two are
  // clamped, to the smallest hex size 4 and the largest side 32000.
  s = Apply(With(With(With(BmpLine(), 13, "2"), 14, "$10"), 15, "40000"));
  EXPECT_EQ(s.BMPHexSize, 4);
  EXPECT_EQ(s.BMPXSize, 16);
  EXPECT_EQ(s.BMPYSize, 32000);

  // An unknown target means the printer, and the name at 12 must not end up as a bitmap's file
  // name.
  s = Apply(With(With(BmpLine(), 11, "XYZ"), 12, "ignored"));
  EXPECT_EQ(s.OutPutTab, OutputTarget::Printer);
  EXPECT_TRUE(s.BMPFileName.isEmpty());
}

// A queue's whole name, as the print service compares names (the case of A
// to Z aside), chooses that queue even where longer names hold it; any other
// name is looked for inside the names, case-sensitively, the last holding
// it winning; no match keeps the current printer.
TEST(CommandLineReader, PrinterChoiceWholeNameElseLastHoldingIt) {
  // \"Office\" is found inside two names but equals the first, so it gives 0. \"ffice\" equals
  // none and is held by both, so the later one, 1, wins. \"color\" fails because the search inside
  // names minds the case.
  const struct {
    const char *name;
    int chosen; // -1: nothing chosen, the current printer (Lab) stays
  } rows[] = {
      {"Office", 0}, {"office", 0}, {"OFFICE COLOR", 1}, {"ffice", 1},
      {"Color", 1},  {"color", -1}, {"", -1},            {"Nowhere", -1},
  };
  const QStringList line = With(With(BmpLine(), 11, "PRN"), 12, "");
  for (const auto &row : rows) {
    // The list is made anew for each row, because a choice moves its current index and the next
    // row expects to start from 2.
    FakePrinters printers({"Office", "Office Color", "Lab"}, 2);
    const SheetSettings s = Apply(With(line, 12, row.name), &printers);
    EXPECT_EQ(s.PrinterCombo, row.chosen) << row.name;
    EXPECT_EQ(printers.CurrentIndex(), row.chosen < 0 ? 2 : row.chosen) << row.name;
  }
}

TEST(CommandLineReader, Font) {
  QStringList line = BmpLine();
  EXPECT_EQ(Apply(line).FntD, FontSpec{}); // 15 arguments: the font stays
  // The line grows as the test goes on: 16 arguments with the face, 17 with the size. An empty
  // face or an unreadable size leaves that part of the font as it was.
  line << "IPAGothic";
  EXPECT_EQ(Apply(line).FntD.face, u"IPAGothic");
  EXPECT_EQ(Apply(With(line, 16, "")).FntD.face, FontSpec{}.face);
  line << "12";
  // The size is stored with its sign turned, so 12 becomes -12 and -9 becomes 9.
  EXPECT_EQ(Apply(line).FntD.size, -12);
  EXPECT_EQ(Apply(With(line, 17, "-9")).FntD.size, 9);
  EXPECT_EQ(Apply(With(line, 17, "big")).FntD.size, FontSpec{}.size);
  // Every integer has a negation, the smallest one the largest size.
  const struct {
    // Negating -2147483648 would overflow an int, so it yields 2147483647 instead. $80000000 has
    // the same 32 bits and gives the same result.
    const char *size;
    int value;
  } sizes[] = {{"0", 0}, {"2147483647", -2147483647}, {"-2147483648", 2147483647},
               {"$80000000", 2147483647}};
  for (const auto &row : sizes)
    EXPECT_EQ(Apply(With(line, 17, row.size)).FntD.size, row.value) << row.size;
  const struct {
    // A lower-case b or i counts wherever it stands in the word, and other letters, capitals
    // included, are passed over.
    const char *style;
    bool bold, italic;
  } rows[] = {{"bi", true, true}, {"xbiy", true, true}, {"B", false, false},
              {"I", false, false}, {"i", false, true}, {"", false, false}};
  for (const auto &row : rows) {
    // The style is appended to a copy; appending to line itself would let the words pile up from
    // row to row.
    const FontSpec f = Apply(QStringList(line) << row.style).FntD;
    EXPECT_EQ(f.bold, row.bold) << row.style;
    EXPECT_EQ(f.italic, row.italic) << row.style;
  }
  SheetSettings bold;
  bold.FntD.bold = true;
  FakePrinters none;
  ApplyCommandLine(QStringList(line) << "i", bold, none, u'.');
  EXPECT_TRUE(bold.FntD.bold); // no style is ever taken away
}

// Keeps the notes and drops the settings, the reverse of Apply.
QList<CommandLineNote> ApplyNotes(const QStringList &args) {
  SheetSettings s;
  FakePrinters none;
  return ApplyCommandLine(args, s, none, u'.');
}
// The groups' lines as the writer writes them.
QStringList LineFor(const char *target) {
  // The sizes given here equal the group's fallback values, so changing one position can show a
  // fallback without the neighbours producing notes of their own. Any target other than WMF and
  // PRN gives the bitmap line.
  const QString t = QString::fromLatin1(target);
  if (t == u"WMF")
    return With(With(With(With(With(BmpLine(), 11, "WMF"), 12, "x.wmf"), 13, "25"), 14, "20"), 15, "26");
  if (t == u"PRN")
    return With(With(With(With(With(BmpLine(), 11, "PRN"), 12, ""), 13, "25"), 14, "0"), 15, "0");
  return BmpLine();
}

TEST(CommandLineNotes, OrdinaryLinesSayNothing) {
  FakePrinters printers({"Office", "Lab"}, 0);
  // Unusual spellings that are still taken as written must give no note: lower-case words, t1, a
  // hexadecimal $20, +5, a printer's exact name, and 320 as the upper limit itself.
  const QList<QStringList> lines = {
      BmpLine(), LineFor("WMF"), LineFor("PRN"),
      QStringList(LineFor("PRN")) << "IPAGothic" << "9" << "ib",
      With(With(With(With(LineFor("WMF"), 13, "100i"), 2, "t1"), 4, "yx"), 5, "c"),
      With(With(With(With(BmpLine(), 6, "0X00"), 9, "3"), 10, "12.5"), 13, "$20"),
      With(With(With(LineFor("PRN"), 11, "prt"), 12, "Lab"), 13, "+5"),
      With(With(LineFor("WMF"), 11, "emf"), 15, "320"),
      With(With(BmpLine(), 2, "f"), 3, "0"),
  };
  for (const QStringList &line : lines) {
    SheetSettings s;
    EXPECT_EQ(ApplyCommandLine(line, s, printers, u'.'), QList<CommandLineNote>{})
        << line.join(u' ').toStdString();
  }
}

TEST(CommandLineNotes, EachArgumentNotTakenAsWrittenIsNamed) {
  // For an unreadable size the note tells the values of the whole group, so a bad pitch can be
  // looked for by its 32, 640 or 480. Rounding counts as not taken as written: 12.25 is reported
  // as 12.2. \"Off\" is noted although a printer was found, since it is only part of that name.
  const struct {
    const char *target;
    int position;
    const char *given;
    const char *used; // found in the note's value; "" for an argument not read
  } rows[] = {
      {"BMP", 13, "12.5", "32"},       {"BMP", 13, "13.0", "640"},
      {"BMP", 13, "12,5", "480"},      {"BMP", 13, "12.5i", "32"},
      {"BMP", 13, "99999999999", "32"}, {"BMP", 13, "32i", "32"},
      {"BMP", 13, "2", "4"},           {"BMP", 14, "abc", "640"},
      {"BMP", 15, "40000", "32000"},   {"BMP", 15, "", "480"},
      {"WMF", 13, "12.5", "25"},       {"WMF", 13, "25m", "25（ミリ）"},
      {"WMF", 13, "25I", "25（ミリ）"}, {"WMF", 13, "1i", "2"},
      {"WMF", 14, "999", "320"},       {"WMF", 15, "-3", "0"},
      {"WMF", 14, "20.0", "20 列"},
      {"PRN", 13, "25mm", "25（ミリ）"}, {"PRN", 13, "", "25"},
      {"PRN", 13, "99999", "10000"},   {"PRN", 14, "321", "320"},
      {"PRN", 15, "-1", "0"},          {"PRN", 14, "2x", "0 列 0 行"},
      {"PRN", 12, "Nowhere", "Office"}, {"PRN", 12, "Off", "Office Color"},
      {"BMP", 2, "TRUE", "F"},         {"BMP", 3, "yes", "F"},
      {"BMP", 2, "", "F"},             {"BMP", 4, "XYZ", "XY"},
      {"BMP", 5, "X", "D"},            {"BMP", 6, "02", "01"},
      {"BMP", 7, "01,02...", "01"},    {"BMP", 9, "4", "0"},
      {"BMP", 9, "●", "0"},            {"BMP", 10, "abc", "0"},
      {"BMP", 10, "12,5", "0"},        {"BMP", 10, "150", "100.0"},
      {"BMP", 10, "-5", "0.0"},        {"BMP", 10, "12.25", "12.2"},
      {"BMP", 11, "PNG", "PRN"},       {"BMP", 17, "big", "9"},
      {"BMP", 18, "B", "標準"},        {"BMP", 18, "ib!", "ib"},
      {"BMP", 19, "extra", ""},
  };
  for (const auto &row : rows) {
    QStringList line = LineFor(row.target);
    // Fills the line up to the position under test with font arguments that raise no note. For
    // position 17 it appends the face and the 9, and \"big\" then replaces the 9. There are four
    // words, so 19 is the last position a row may use.
    const char *font[] = {"IPAGothic", "9", "i", "more"};
    while (line.size() < row.position)
      line << font[line.size() - 15];
    const QString given = QString::fromUtf8(row.given);
    line[row.position - 1] = given;
    SheetSettings s;
    // An unreadable font size keeps the present one, so this is where the 9 expected for \"big\"
    // comes from.
    s.FntD.size = -9;
    FakePrinters printers({"Office", "Office Color"}, 0);
    const QList<CommandLineNote> notes = ApplyCommandLine(line, s, printers, u'.');
    const std::string label = std::string(row.target) + " " + std::to_string(row.position) +
                              " '" + row.given + "'";
    // Exactly one note: the replaced argument must not make its neighbours report as well. A fatal
    // check, since the lines below read notes[0].
    ASSERT_EQ(notes.size(), 1) << label;
    EXPECT_EQ(notes[0].position, row.position) << label;
    EXPECT_EQ(notes[0].given, given) << label;
    EXPECT_FALSE(notes[0].reason.isEmpty()) << label;
    // Every string contains the empty one, so contains() would prove nothing for an argument that
    // is not read. Its note must have no value at all.
    if (*row.used == 0)
      EXPECT_TRUE(notes[0].used.isEmpty()) << label << ": " << notes[0].used.toStdString();
    else
      EXPECT_TRUE(notes[0].used.contains(QString::fromUtf8(row.used)))
          << label << ": " << notes[0].used.toStdString();
    EXPECT_TRUE(NoteMessage(notes[0]).startsWith(
        QStringLiteral("引数%1 \"%2\": ").arg(row.position).arg(given)))
        << label;
  }
}

// A batch print whose columns or rows would be a fallback or clamped is
// refused; the window (/SET) and the other targets read them as usual.
TEST(CommandLineReader, PrintedSheetFaultRefusesColumnsAndRowsNotAsGiven) {
  const QStringList exec = With(LineFor("PRN"), 1, "/EXEC");
  // Both positions accept whole numbers from 0 to 320. 321 and -1 would be clamped, while 2x, 12.5
  // and the empty word would set off the fallback, and a batch print refuses either.
  const struct {
    int position;
    const char *given;
    bool refused;
  } rows[] = {{14, "0", false},  {14, "320", false}, {15, "12", false},
              {14, "321", true}, {15, "-1", true},   {14, "2x", true},
              {15, "", true},    {14, "12.5", true}};
  for (const auto &row : rows) {
    const QStringList line = With(exec, row.position, QString::fromUtf8(row.given));
    const std::optional<QString> fault = PrintedSheetFault(line);
    EXPECT_EQ(fault.has_value(), row.refused) << row.position << " '" << row.given << "'";
    if (fault) {
      EXPECT_TRUE(fault->startsWith(
          QStringLiteral("引数%1 \"%2\": ").arg(row.position).arg(row.given)))
          << fault->toStdString();
    }
  }
  const QStringList big = With(exec, 14, "999");
  EXPECT_FALSE(PrintedSheetFault(With(big, 1, "/SET")));
  EXPECT_FALSE(PrintedSheetFault(With(With(big, 11, "WMF"), 12, "x.wmf")));
  // A named option ahead of the line must not shift the positions: 999 is still argument 14. The
  // target prt counts as the printer too.
  EXPECT_TRUE(PrintedSheetFault(QStringList{"--overlap=5"} + With(big, 11, "prt")));
}

TEST(CommandLineNotes, AGroupsDefaultsReplaceTheNotesOfItsEarlierSizes) {
  // The clamped pitch is not what was used: the fallback at 15 replaced it.
  const QList<CommandLineNote> notes =
      ApplyNotes(With(With(LineFor("WMF"), 13, "99999"), 15, "x"));
  ASSERT_EQ(notes.size(), 1);
  EXPECT_EQ(notes[0].position, 15);
  EXPECT_TRUE(notes[0].used.contains(u"25（ミリ）"));
  // Several notes come in the order of the positions.
  const QList<CommandLineNote> several =
      ApplyNotes(With(With(With(BmpLine(), 4, "ZZ"), 13, "5000"), 15, "99999"));
  // Two notes and not three: a hex size of 5000 is within the bitmap's range and is taken as
  // given.
  ASSERT_EQ(several.size(), 2);
  EXPECT_EQ(several[0].position, 4);
  EXPECT_EQ(several[1].position, 15);
}

TEST(CommandLineWriter, FontSizeIsItsMagnitudeForEverySize) {
  SheetSettings s;
  // The smallest int is written as a subtraction because 2147483648 by itself does not fit an int.
  // Its magnitude does not fit either, so the writer cannot get it by negating the int.
  for (const auto &[size, text] : {std::pair{-2147483647 - 1, "2147483648"},
                                   {2147483647, "2147483647"}, {0, "0"}}) {
    // The closing quote of the face name before the size and the blank after it make sure that a
    // whole word is matched; a bare \"0\" would be found elsewhere in the line.
    s.FntD.size = size;
    EXPECT_TRUE(CommandLineText(s, {}, u'.').contains(
        QStringLiteral("' %1 ").arg(QLatin1String(text))))
        << size;
  }
}

TEST(CommandLineWriter, FreshStartWithTheBitmapPage) {
  SheetSettings s;
  s.FntD.size = -9;
  s.OutPutTab = OutputTarget::Bitmap;
  // The empty separator and file name are written as '' because leaving them out would move every
  // later position. An empty style leaves just the blank after the size.
  EXPECT_EQ(CommandLineText(s, {}, u'.'),
            QStringLiteral("/set T F XY D 01 01 '' 0 0 BMP '' 32 640 480 "
                           "'ＭＳ Ｐゴシック' 9 "));
}

TEST(CommandLineWriter, EveryBranch) {
  SheetSettings s;
  s.chkDrawHex = false;
  s.chkUseNum = true;
  s.cmbXYFlg = 1;
  s.cmbUDFlg = 2;
  s.cmbXtype = 5;
  s.cmbYType = 6;
  s.cmbSep = QStringLiteral("・");
  s.chkStar = true;
  s.cmbStarType = 2;
  s.StarUpDown = 125;
  s.FntD = FontSpec{QStringLiteral("IPAGothic"), -12, true, true, 128};
  s.OutPutTab = OutputTarget::Metafile;
  s.wmfFileName = QStringLiteral("map sheet.emf");
  s.cmbWMFunit = 1;
  // The decimal sign is the caller's, so 125 tenths become 12,5. The word WMF names the metafile
  // group even for a file ending in .emf, and the pitch and counts are the group's defaults.
  EXPECT_EQ(CommandLineText(s, {}, u','),
            QStringLiteral("/set F T YX C 0x0 0x00 '・' 3 12,5 WMF 'map sheet.emf' "
                           "25i 20 26 IPAGothic 12 ib"));
  s.OutPutTab = OutputTarget::Printer;
  s.PrinterCombo = 1;
  s.cmbPrtUnit = 1;
  s.PrtSize = 100;
  s.FntD.italic = false;
  // The printer is written by its name, B, which entry 1 of the given list supplies, and not by
  // its index. The rest of the settings carry over from the metafile case, less the italic.
  EXPECT_EQ(CommandLineText(s, {"A", "B"}, u'.'),
            QStringLiteral("/set F T YX C 0x0 0x00 '・' 3 12.5 PRN B 100i 0 0 "
                           "IPAGothic 12 b"));
}

// The shells a pasted line may meet; each one that is installed is tried.
QStringList Shells() {
  // Shells that are not installed are left out, so the caller has to check that the list holds
  // enough for its test to mean anything.
  QStringList found;
  for (const char *name : {"sh", "dash", "bash", "zsh"})
    if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
      found << QString::fromLatin1(name);
  return found;
}

// The arguments a shell hands to a program when the line follows its name:
// printf prints each one ended by a NUL byte, and the bytes go back through
// the program's own reading of its arguments.
QStringList ShellWords(const QString &shell, const QString &line,
                       const QString &directory = QDir::tempPath()) {
  QProcess process;
  process.setWorkingDirectory(directory);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // A fixed UTF-8 locale keeps the result from depending on the environment the tests run in.
  env.insert("LC_ALL", "C.UTF-8");
  process.setProcessEnvironment(env);
  // zsh reads no start-up file with -f.
  const QStringList options = shell == u"zsh" ? QStringList{"-f", "-c"} : QStringList{"-c"};
  // printf repeats its format for each argument, so every word, even an empty one, comes out with
  // its own NUL. A NUL cannot occur inside an argument, so blanks and line breaks in a word cannot
  // be taken for its end.
  process.start(shell, options + QStringList{QStringLiteral("printf '%s\\0' ") + line});
  // With its input closed, a shell left waiting by a badly quoted line meets the end of input
  // instead.
  process.closeWriteChannel();
  EXPECT_TRUE(process.waitForFinished(10000)) << shell.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << shell.toStdString() << process.readAllStandardError().toStdString();
  QByteArray out = process.readAllStandardOutput();
  QStringList words;
  if (out.isEmpty())
    return words;
  // Without this, splitting at the NULs would give one empty word too many at the end.
  out.chop(1); // the last NUL
  for (const QByteArray &word : out.split('\0'))
    words << DecodeNative(word);
  return words;
}

// Decodes bytes as the program decodes its arguments, so a literal such as \"\\xe9\", which is no
// valid UTF-8, can serve as a test word.
QString Native(const char *bytes) { return DecodeNative(QByteArray(bytes)); }

TEST(ShellWord, EveryShellHandsBackTheSameBytes) {
  const QStringList shells = Shells();
  ASSERT_TRUE(shells.contains("sh") && shells.contains("bash")) << "no shell to try";
  // Words that a shell would expand, split, run or take for options, next to bytes that are no
  // valid UTF-8.
  const char *cases[] = {
      "plain.png", "", " ", "two  spaces", "it's", "'", "''", "\"", "say \"hi\"",
      "inj$(touch INJECTED).png", "`touch INJECTED`", "$1", "${HOME}", "$", "a\\b", "\\",
      "!", "!!", "a!b", "*", "?.png", "[ab]", "{a,b}", "~", "~/x", "#", "a#b", "=ls", "a=b",
      "-n", "--help", "-", "a;b", "a&&b", "a|b", "a>b", "<a", "(x)", "tab\there",
      "line\nbreak", "%", "^x", "ＭＳ Ｐゴシック", "マップ v1.2.pdf", "\xe9t\xe9.png",
      "\xff", "a\xe9'b\xff", "caf\xc3\xa9", "\xed\xa0\x80", "'\\''",
  };
  QStringList words;
  for (const char *c : cases)
    words << Native(c);
  QString line;
  // All the words share one command line, so a wrongly quoted word also disturbs those around it.
  // The count is checked first because the loop below pairs the words by index.
  for (const QString &word : words)
    line += ShellWord(word) + u' ';
  const QTemporaryDir scratch;
  // The shells run in this empty folder. If one of the inj$(touch INJECTED) words were executed
  // rather than quoted, its file would turn up here.
  const QString injected = scratch.filePath("INJECTED");
  for (const QString &shell : shells) {
    const QStringList back = ShellWords(shell, line, scratch.path());
    ASSERT_EQ(back.size(), words.size()) << shell.toStdString() << " " << line.toStdString();
    // Compared as native bytes, since what matters is that the program is handed the same bytes.
    for (qsizetype k = 0; k < words.size(); ++k)
      EXPECT_EQ(EncodeNative(back[k]), EncodeNative(words[k]))
          << shell.toStdString() << ": " << ShellWord(words[k]).toStdString();
    EXPECT_FALSE(QFile::exists(injected)) << shell.toStdString();
  }
}

TEST(ShellWord, PlainOnlyWhereNothingIsSpecial) {
  // Words of harmless characters stay bare and others go in single quotes, where a quote itself
  // becomes '\\''. A byte that is not valid UTF-8 is written in octal for printf to produce: 0xe9
  // is 351 and 0xff is 377. A word may join all these pieces. The literal before \"b\" is split
  // because the hex escape would otherwise take in the b.
  const struct {
    const char *text, *word;
  } rows[] = {{"/set", "/set"},  {"12.5", "12.5"}, {"0x00", "0x00"}, {"a_b-c.d,e:f+g@h%", "a_b-c.d,e:f+g@h%"},
              {"", "''"},        {"a b", "'a b'"},  {"it's", "'it'\\''s'"}, {"=x", "'=x'"},
              {"~", "'~'"},      {"ＭＳ", "'ＭＳ'"}, {"\xe9", "\"$(printf '\\351')\""},
              {"a\xe9\xff" "b", "'a'\"$(printf '\\351\\377')\"'b'"}};
  for (const auto &row : rows)
    EXPECT_EQ(ShellWord(Native(row.text)), QString::fromUtf8(row.word)) << row.text;
}

TEST(CommandLineWriter, ReadingTheLineBackGivesTheSameSheet) {
  SheetSettings s;
  s.FntD = FontSpec{QStringLiteral("IPAPGothic"), -11, false, true, 128};
  s.chkUseNum = true;
  s.cmbUDFlg = 1;
  s.cmbXtype = 3;
  // Quotes, a dollar sign and backquotes, with the raw byte in the bitmap's name below, make the
  // trip depend on the quoting as well as on the reader.
  s.cmbSep = QStringLiteral("\"$1' `x`");
  s.chkStar = true;
  s.cmbStarType = 1;
  s.StarUpDown = 333;
  for (OutputTarget t : {OutputTarget::Bitmap, OutputTarget::Metafile, OutputTarget::Printer}) {
    s.OutPutTab = t;
    s.BMPFileName = Native("o'ut $(x) \xe9.bmp");
    s.BMPHexSize = 48;
    s.wmfFileName = QStringLiteral("out \\\" v1.2.wmf");
    s.wmfXSize = 7;
    s.cmbWMFunit = 1;
    s.PrtSize = 30;
    s.PrtXSize = 25;
    s.PrtYSize = 12;
    s.PrinterCombo = 0;
    FakePrinters printers({"Lab"}, 0);
    // The line passes through a real shell, so writer, quoting and reader are tested together. It
    // must give 18 words: 15 for the sheet and 3 for the font.
    const QStringList words = ShellWords("sh", CommandLineText(s, printers.Names(), u'.'));
    ASSERT_EQ(words.size(), 18);
    SheetSettings back;
    // No notes: whatever the writer produces, the reader must take exactly as written.
    EXPECT_EQ(ApplyCommandLine(words, back, printers, u'.'), QList<CommandLineNote>{});
    // Only the active group travels.
    if (t != OutputTarget::Bitmap) {
      // Copying in the groups that did not travel lets one comparison of the whole settings cover
      // everything that did.
      back.BMPFileName = s.BMPFileName;
      back.BMPHexSize = s.BMPHexSize;
    }
    if (t != OutputTarget::Metafile) {
      back.wmfFileName = s.wmfFileName;
      back.wmfXSize = s.wmfXSize;
      back.cmbWMFunit = s.cmbWMFunit;
    }
    if (t != OutputTarget::Printer) {
      back.PrtSize = s.PrtSize;
      back.PrtXSize = s.PrtXSize;
      back.PrtYSize = s.PrtYSize;
      back.PrinterCombo = s.PrinterCombo;
    }
    EXPECT_EQ(back, s) << int(t);
  }
}

} // namespace

// Pitches that are no whole number travel as --pitch beside the rounded
// position; a bitmap's resolution and hexes travel with a bitmap only.
TEST(CommandLineWriter, PitchesWithDecimalsReadBack) {
  // In unit 1 a pitch counts hundredths of an inch, so 62.5 is 0.625in and 62.555 is
  // 12511/20000in. The position holds the nearest whole number, halves going up: 62.5 gives 63i
  // and 16.5 gives 17. A whole pitch such as 25 needs no option.
  const struct {
    OutputTarget target;
    double pitch;
    int unit;
    const char *word; // the --pitch word, "" for none
    const char *position;
  } rows[] = {
      {OutputTarget::Printer, 15.875, 0, "--pitch=15.875mm", "16"},
      {OutputTarget::Printer, 62.5, 1, "--pitch=0.625in", "63i"},
      {OutputTarget::Printer, 25, 0, "", "25"},
      {OutputTarget::Metafile, 62.555, 1, "--pitch=12511/20000in", "63i"},
      {OutputTarget::Metafile, 16.5, 0, "--pitch=16.5mm", "17"},
      {OutputTarget::Bitmap, 137.5, 0, "--pitch=137.5px", "138"},
      {OutputTarget::Bitmap, 295.276, 0, "--pitch=295.276px", "295"},
  };
  for (const auto &r : rows) {
    SheetSettings s;
    s.OutPutTab = r.target;
    // All three groups get the pitch, but only the one chosen by OutPutTab is written.
    s.PrtSize = s.wmfSize = s.BMPHexSize = r.pitch;
    s.cmbPrtUnit = s.cmbWMFunit = r.unit;
    if (r.target == OutputTarget::Bitmap) {
      s.BMPDpi = 300;
      s.BMPHexColumns = 4;
      s.BMPHexRows = 3;
    }
    FakePrinters printers;
    const QStringList words = ShellWords("sh", CommandLineText(s, printers.Names(), u'.'));
    const QStringList pitchWords = words.filter(QRegularExpression("^--pitch="));
    EXPECT_EQ(pitchWords, *r.word ? QStringList{QString::fromLatin1(r.word)} : QStringList{})
        << words.join(' ').toStdString();
    // Index 12 is position 13, the pitch. The named options are taken out first, as they would
    // shift a plain index into words.
    EXPECT_EQ(PositionalArguments(words)[12], QString::fromLatin1(r.position));
    EXPECT_EQ(words.contains("--dpi=300"), r.target == OutputTarget::Bitmap);
    EXPECT_EQ(words.contains("--hexes=4x3"), r.target == OutputTarget::Bitmap);
    SheetSettings back;
    ApplyCommandLine(words, back, printers, u'.');
    const double read = r.target == OutputTarget::Printer    ? back.PrtSize
                        : r.target == OutputTarget::Metafile ? back.wmfSize
                                                             : back.BMPHexSize;
    // The option must win over the rounded position: reading 63 back for 62.5 would fail here. The
    // small tolerance allows for converting between inches and hundredths.
    EXPECT_NEAR(read, r.pitch, 1e-9) << r.word;
    if (r.target == OutputTarget::Bitmap) {
      EXPECT_EQ(back.BMPDpi, 300);
      EXPECT_EQ(back.BMPHexColumns, 4);
    }
  }
}
