/*
 * Reads the leading "--NAME=VALUE" words of a command line into sheet settings and writes settings
 * back as such words. Both directions go through the table kOptions: ReadNamedOptions looks an
 * entry up by name and calls its reader, while NamedOptionWords walks the table and calls the
 * writers, where an empty result means "leave the option out". Readers may leave a half-changed
 * setting behind when they refuse a value, which is harmless because ReadNamedOptions gives them a
 * copy and stores it only once the last word is accepted. NamedOptionCount alone decides where the
 * options end, so reading, notes and positional arguments agree on it.
 */
#include "namedoptions.h"

#include "settings/language.h"
#include "settings/numbertext.h"
#include "settings/papersize.h"
#include "settings/pitchlength.h"
#include "settings/sheetstyle.h"
#include "settings/quotedtext.h"

#include <QLocale>
#include <QRegularExpression>
#include <array>

namespace tavolin {

namespace {

constexpr QStringView kPrefix = u"--";

// One row of the table. The functions are plain pointers, so the lambdas in kOptions must stay
// without captures; whatever they need has to come through the settings.
struct KnownOption {
  const char *name;
  const char *value;   // what the value looks like, for the messages (Tr)
  // False when the value is refused.
  bool (*read)(const QString &value, SheetSettings &settings);
  // The value to write back; empty when the setting has its default.
  QString (*write)(const SheetSettings &settings);
  // Whether the option may be given again only with the same value: a
  // sheet cannot be in two layouts, and no later word quietly wins.
  bool agreeing = false;
};

bool ReadColour(const QString &value, Rgb &into) {
  const std::optional<Rgb> c = ParseColour(value);
  if (c)
    into = *c;
  return c.has_value();
}

// The empty string for the default is what makes NamedOptionWords skip the option.
QString WriteColour(Rgb color, Rgb byDefault) {
  return color == byDefault ? QString() : ColourText(color);
}

// The checks come before ParseInteger so that its result never depends on which other notations it
// takes: "$1F", "0x1F" and " 5" are refused here. `into` changes only on success.
bool ReadFirstNumber(const QString &value, std::optional<int> &into) {
  // Plain decimal: a sign and digits; no blanks, no hexadecimal.
  if (value.isEmpty() || value.trimmed() != value || value.startsWith(u'$') ||
      value.contains(u'x', Qt::CaseInsensitive))
    return false;
  const std::optional<int> n = ParseInteger(value);
  if (n)
    into = *n;
  return n.has_value();
}

// A length in millimetres as typed: digits with an optional fraction behind
// '.' or the locale's decimal separator, as measured lengths are typed.
bool ReadOverlap(const QString &value, double &into) {
  // Needs a digit on both sides of the separator: "12.5" and "5" match, ".5" and "5." do not. No
  // sign is allowed.
  static const QRegularExpression kNumber(QStringLiteral("^[0-9]{1,3}([.,][0-9]+)?$"));
  const QChar separator = LocaleDecimalSeparator();
  // A point is good in every locale, a comma only where it is the decimal separator: "2,5" is
  // refused where that is a point.
  if (!kNumber.match(value).hasMatch() ||
      (value.contains(u',') && separator != u','))
    return false;
  // ParseDecimal is told of one separator, so a point is first turned into it: with a comma locale
  // "2.5" is parsed as "2,5".
  const std::optional<long double> v = ParseDecimal(QString(value).replace(u'.', separator),
                                                    separator);
  if (!v || *v < kOverlapMinMm || *v > kOverlapMaxMm)
    return false;
  into = double(*v);
  return true;
}

// A whole number of pages, 1 to the most any poster may take.
bool ReadMaxPages(const QString &value, std::optional<std::int64_t> &into) {
  // Nine digits at most, so the conversion below cannot overflow.
  static const QRegularExpression kNumber(QStringLiteral("^[0-9]{1,9}$"));
  if (!kNumber.match(value).hasMatch())
    return false;
  const std::int64_t n = value.toLongLong();
  // The pattern lets "0" and "000" through; the lower bound refuses them here.
  if (n < 1 || n > kMostPosterPages)
    return false;
  into = n;
  return true;
}

// A whole number of digits alone within the range.
bool ReadWithin(const QString &value, const IntRange &range, int &into) {
  // The largest text that matches, 999999999, still fits an int, so toInt below cannot fail once
  // the range holds the value.
  static const QRegularExpression kDigits(QStringLiteral("^[0-9]{1,9}$"));
  if (!kDigits.match(value).hasMatch() || !range.Holds(value.toLongLong()))
    return false;
  into = value.toInt();
  return true;
}

// The pitch field of the chosen target, as --pitch writes it back.
QString WritePitch(const SheetSettings &s) {
  // The printer case leaves the switch for the return behind it, so every path returns a word, and
  // the printer's pitch also serves any value outside the three cases.
  switch (s.OutPutTab) {
  case OutputTarget::Bitmap:
    return PitchWord(s.BMPHexSize, LengthUnit::Pixel);
  case OutputTarget::Metafile:
    return PitchWord(s.wmfSize, s.cmbWMFunit == 1 ? LengthUnit::Inch : LengthUnit::Millimetre);
  case OutputTarget::Printer:
    break;
  }
  return PitchWord(s.PrtSize, s.cmbPrtUnit == 1 ? LengthUnit::Inch : LengthUnit::Millimetre);
}

// Each option's reader and writer, in the order the writer lists them.
const KnownOption kOptions[] = {
    {"line-width", "W",
     [](const QString &v, SheetSettings &s) {
       const std::optional<LineWidth> w = ParseLineWidth(v);
       if (w)
         s.Style.lineWidth = *w;
       return w.has_value();
     },
     [](const SheetSettings &s) { return s.Style.lineWidth.Text(); }},
    {"line-color", "#RRGGBB",
     [](const QString &v, SheetSettings &s) { return ReadColour(v, s.Style.lineColor); },
     [](const SheetSettings &s) { return WriteColour(s.Style.lineColor, kBlack); }},
    {"text-color", "#RRGGBB",
     [](const QString &v, SheetSettings &s) { return ReadColour(v, s.Style.textColor); },
     [](const SheetSettings &s) { return WriteColour(s.Style.textColor, kBlack); }},
    {"mark-color", "#RRGGBB",
     [](const QString &v, SheetSettings &s) { return ReadColour(v, s.Style.markColor); },
     [](const SheetSettings &s) { return WriteColour(s.Style.markColor, kBlack); }},
    {"background", "#RRGGBB|none",
     [](const QString &v, SheetSettings &s) {
       // White is put back so that a colour from an earlier --background does not linger behind
       // the transparency.
       if (v.compare(u"none", Qt::CaseInsensitive) == 0) {
         s.Style.transparent = true;
         s.Style.background = kWhite;
         return true;
       }
       s.Style.transparent = false;
       return ReadColour(v, s.Style.background);
     },
     [](const SheetSettings &s) {
       // Transparency is asked first: the background is white then too, and WriteColour alone
       // would take that for the default and drop the option.
       return s.Style.transparent ? QStringLiteral("none")
                                  : WriteColour(s.Style.background, kWhite);
     }},
    {"first-column", "N",
     [](const QString &v, SheetSettings &s) { return ReadFirstNumber(v, s.Style.firstColumn); },
     [](const SheetSettings &s) {
       // The optional keeps "not given" apart from zero: a first column of 0 is written as "0", an
       // unset one not at all.
       return s.Style.firstColumn ? QString::number(*s.Style.firstColumn) : QString();
     }},
    {"first-row", "N",
     [](const QString &v, SheetSettings &s) { return ReadFirstNumber(v, s.Style.firstRow); },
     [](const SheetSettings &s) {
       return s.Style.firstRow ? QString::number(*s.Style.firstRow) : QString();
     }},
    {"overlap", QT_TRANSLATE_NOOP("NamedOptions", "MM（0～50、小数点は . か地域の記号）"),
     [](const QString &v, SheetSettings &s) { return ReadOverlap(v, s.Poster.overlapMm); },
     [](const SheetSettings &s) {
       return s.Poster.overlapMm == kOverlapDefaultMm
                  ? QString()
                  // Plain digits, all the value has: it reads back the same.
                  : QString::number(s.Poster.overlapMm, 'f', QLocale::FloatingPointShortest);
     }},
    {"paper", "A4|A3|A5|Letter|Legal|WxHmm",
     [](const QString &v, SheetSettings &s) {
       const std::optional<PaperSize> paper = ParsePaperSize(v);
       if (paper)
         s.Poster.paper = *paper;
       return paper.has_value();
     },
     [](const SheetSettings &s) { return s.Poster.paper ? s.Poster.paper->text : QString(); }},
    {"orientation", "portrait|landscape",
     [](const QString &v, SheetSettings &s) {
       if (v.compare(u"portrait", Qt::CaseInsensitive) == 0)
         s.PrtOrientation = PrintOrientation::Portrait;
       else if (v.compare(u"landscape", Qt::CaseInsensitive) == 0)
         s.PrtOrientation = PrintOrientation::Landscape;
       else
         return false;
       return true;
     },
     [](const SheetSettings &s) {
       // An orientation that is neither of the two writes no option.
       switch (s.PrtOrientation) {
       case PrintOrientation::Portrait:
         return QStringLiteral("portrait");
       case PrintOrientation::Landscape:
         return QStringLiteral("landscape");
       default:
         return QString();
       }
     }},
    {"max-pages", QT_TRANSLATE_NOOP("NamedOptions", "N（1～100000）"),
     [](const QString &v, SheetSettings &s) { return ReadMaxPages(v, s.Poster.maxPages); },
     [](const SheetSettings &s) {
       return s.Poster.maxPages ? QString::number(*s.Poster.maxPages) : QString();
     }},
    // The sizes: a pitch of any length, and bitmaps at a resolution or
    // sized to their hexes. The bitmap's are written for a bitmap only.
    {"pitch", "15.875mm|5/8in|62.5px",
     [](const QString &v, SheetSettings &s) {
       // The pitch is only held here, since the output target stands further on in the line and no
       // size field can be chosen yet. WritePitch therefore reads the target's own field, not this
       // one.
       s.pitchOption = ParsePitchLength(v);
       return s.pitchOption.has_value();
     },
     WritePitch},
    {"dpi", QT_TRANSLATE_NOOP("NamedOptions", "N（10～4800）"),
     [](const QString &v, SheetSettings &s) { return ReadWithin(v, kBmpDpiRange, s.BMPDpi); },
     [](const SheetSettings &s) {
       // A resolution of 0 counts as not given.
       return s.OutPutTab == OutputTarget::Bitmap && s.BMPDpi > 0 ? QString::number(s.BMPDpi)
                                                                  : QString();
     }},
    {"hexes", QT_TRANSLATE_NOOP("NamedOptions", "COLUMNSxROWS（1～9999）"),
     [](const QString &v, SheetSettings &s) {
       // Splits at the first small x: "12x8" gives 12 columns and 8 rows. A missing x (-1) or one
       // in front (0) is refused here, and "12x" by ReadWithin, which needs a digit.
       const qsizetype x = v.indexOf(u'x');
       return x > 0 && ReadWithin(v.left(x), kBmpHexCountRange, s.BMPHexColumns) &&
              ReadWithin(v.mid(x + 1), kBmpHexCountRange, s.BMPHexRows);
     },
     [](const SheetSettings &s) {
       return s.OutPutTab == OutputTarget::Bitmap && s.BMPHexColumns > 0 && s.BMPHexRows > 0
                  ? QStringLiteral("%1x%2").arg(s.BMPHexColumns).arg(s.BMPHexRows)
                  : QString();
     }},
    {"layout", "flat-odd|flat-even|pointy-odd|pointy-even",
     [](const QString &v, SheetSettings &s) {
       const std::optional<HexLayout> layout = HexLayoutNamed(v);
       if (layout)
         s.Style.layout = *layout;
       return layout.has_value();
     },
     [](const SheetSettings &s) {
       return s.Style.layout == HexLayout::FlatOdd ? QString() : HexLayoutName(s.Style.layout);
     },
     true},
};

// Names match exactly, case included. The pointer leads into the static table and stays valid.
const KnownOption *Find(QStringView name) {
  for (const KnownOption &o : kOptions)
    if (name == QLatin1String(o.name))
      return &o;
  return nullptr;
}

} // namespace

// Words behind the first one without the prefix do not count: "--dpi=300 /SET --x" gives 1.
qsizetype NamedOptionCount(const QStringList &args) {
  qsizetype n = 0;
  while (n < args.size() && args[n].startsWith(kPrefix))
    ++n;
  return n;
}

QStringList PositionalArguments(const QStringList &args) {
  return args.mid(NamedOptionCount(args));
}

std::optional<QString> ReadNamedOptions(const QStringList &args,
                                        SheetSettings &settings) {
  SheetSettings read = settings;
  const qsizetype count = NamedOptionCount(args);
  for (qsizetype i = 0; i < count; ++i) {
    const QString &word = args[i];
    // Only the first '=' divides the word, so a value may hold more of them. For "--dpi=300" it is
    // at 5, and the name is the 5 - 2 = 3 characters after the prefix; without one the name runs
    // to the end.
    const qsizetype equals = word.indexOf(u'=');
    const QStringView name =
        QStringView(word).mid(kPrefix.size(), equals < 0 ? -1 : equals - kPrefix.size());
    const KnownOption *option = Find(name);
    if (!option)
      return Tr("NamedOptions", "不明なオプション %1 です").arg(QuotedText(word));
    // Must come before the reader is called: with equals at -1, mid(equals + 1) would pass the
    // whole word as the value.
    if (equals < 0)
      return Tr("NamedOptions", "オプション --%1 には値が必要です（--%1=%2）")
          .arg(QLatin1String(option->name), Tr("NamedOptions", option->value));
    if (!option->read(word.mid(equals + 1), read))
      return Tr("NamedOptions", "オプション %1 の値が正しくありません（--%2=%3）")
          .arg(QuotedText(word), QLatin1String(option->name),
               Tr("NamedOptions", option->value));
    // Compares with the earlier words that share the text up to and including '='. Whole words are
    // compared as text, so repeating "--layout=flat-odd" passes, while "--layout=pointy-odd" after
    // it is an error that quotes both.
    if (option->agreeing)
      for (qsizetype k = 0; k < i; ++k)
        if (args[k].startsWith(word.left(equals + 1)) && args[k] != word)
          return Tr("NamedOptions", "オプション --%1 に違う値が重ねて指定されています（%2 と %3）")
              .arg(QLatin1String(option->name), QuotedText(args[k]), QuotedText(word));
  }
  // Reached only when no word was refused, so the caller sees all the options or none.
  settings = read;
  return std::nullopt;
}

QStringList NamedOptionNotes(const QStringList &args, const SheetSettings &s) {
  QStringList notes;
  QStringList seen;
  bool posterOption = false;
  const qsizetype count = NamedOptionCount(args);
  for (qsizetype i = 0; i < count; ++i) {
    const QString &word = args[i];
    const QString name = word.mid(kPrefix.size()).section(u'=', 0, 0);
    if (name == u"overlap" || name == u"max-pages")
      posterOption = true;
    // The second test keeps it to one note per name, however often the name comes back.
    if (seen.contains(name) && !notes.contains(name))
      notes << name;
    seen << name;
  }
  // The list holds bare names up to here, which the duplicate test above relies on; only now do
  // they become sentences. The poster note is added afterwards so that it is not wrapped as a
  // name.
  for (QString &name : notes)
    name = Tr("NamedOptions", "オプション --%1 が 2 回以上あります。最後の値を使います").arg(name);
  // A printer makes a poster when either count is not 0, a metafile when a paper is set; a bitmap
  // never does.
  const bool poster =
      (s.OutPutTab == OutputTarget::Printer && (s.PrtXSize != 0 || s.PrtYSize != 0)) ||
      (s.OutPutTab == OutputTarget::Metafile && s.Poster.paper);
  if (posterOption && !poster)
    notes << Tr("NamedOptions", "--overlap と --max-pages はポスター（プリンタの列数か行数が 0 "
                                "でないとき、または --paper 付きの PDF）にだけ使います。"
                                "この出力には使いません");
  return notes;
}

QStringList NamedOptionWords(const SheetSettings &settings) {
  QStringList words;
  for (const KnownOption &o : kOptions) {
    const QString value = o.write(settings);
    if (!value.isEmpty())
      words << kPrefix.toString() + QLatin1String(o.name) + u'=' + value;
  }
  return words;
}

} // namespace tavolin
