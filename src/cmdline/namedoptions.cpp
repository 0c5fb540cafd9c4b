#include "namedoptions.h"

#include "settings/numbertext.h"
#include "settings/papersize.h"
#include "settings/sheetstyle.h"

#include <QRegularExpression>
#include <array>

namespace tavolin {

namespace {

constexpr QStringView kPrefix = u"--";

struct KnownOption {
  const char *name;
  const char *value;   // what the value looks like, for the messages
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

QString WriteColour(Rgb color, Rgb byDefault) {
  return color == byDefault ? QString() : ColourText(color);
}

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

// A length in millimetres as typed: digits with at most two decimals.
bool ReadOverlap(const QString &value, double &into) {
  static const QRegularExpression kNumber(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,2})?$"));
  if (!kNumber.match(value).hasMatch())
    return false;
  const double v = value.toDouble();
  if (v < kOverlapMinMm || v > kOverlapMaxMm)
    return false;
  into = v;
  return true;
}

const std::array<KnownOption, 10> kOptions = {{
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
       if (v.compare(u"none", Qt::CaseInsensitive) == 0) {
         s.Style.transparent = true;
         s.Style.background = kWhite;
         return true;
       }
       s.Style.transparent = false;
       return ReadColour(v, s.Style.background);
     },
     [](const SheetSettings &s) {
       return s.Style.transparent ? QStringLiteral("none")
                                  : WriteColour(s.Style.background, kWhite);
     }},
    {"first-column", "N",
     [](const QString &v, SheetSettings &s) { return ReadFirstNumber(v, s.Style.firstColumn); },
     [](const SheetSettings &s) {
       return s.Style.firstColumn ? QString::number(*s.Style.firstColumn) : QString();
     }},
    {"first-row", "N",
     [](const QString &v, SheetSettings &s) { return ReadFirstNumber(v, s.Style.firstRow); },
     [](const SheetSettings &s) {
       return s.Style.firstRow ? QString::number(*s.Style.firstRow) : QString();
     }},
    {"overlap", "MM（0～50）",
     [](const QString &v, SheetSettings &s) { return ReadOverlap(v, s.Poster.overlapMm); },
     [](const SheetSettings &s) {
       return s.Poster.overlapMm == kOverlapDefaultMm
                  ? QString()
                  : QString::number(s.Poster.overlapMm);
     }},
    {"paper", "A4|A3|A5|Letter|Legal|WxHmm",
     [](const QString &v, SheetSettings &s) {
       const std::optional<PaperSize> paper = ParsePaperSize(v);
       if (paper)
         s.Poster.paper = *paper;
       return paper.has_value();
     },
     [](const SheetSettings &s) { return s.Poster.paper ? s.Poster.paper->text : QString(); }},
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
}};

const KnownOption *Find(QStringView name) {
  for (const KnownOption &o : kOptions)
    if (name == QLatin1String(o.name))
      return &o;
  return nullptr;
}

} // namespace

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
    const qsizetype equals = word.indexOf(u'=');
    const QStringView name =
        QStringView(word).mid(kPrefix.size(), equals < 0 ? -1 : equals - kPrefix.size());
    const KnownOption *option = Find(name);
    if (!option)
      return QStringLiteral("不明なオプション %1 です").arg(word);
    if (equals < 0)
      return QStringLiteral("オプション --%1 には値が必要です（--%1=%2）")
          .arg(QLatin1String(option->name), QString::fromUtf8(option->value));
    if (!option->read(word.mid(equals + 1), read))
      return QStringLiteral("オプション %1 の値が正しくありません（--%2=%3）")
          .arg(word, QLatin1String(option->name), QString::fromUtf8(option->value));
    if (option->agreeing)
      for (qsizetype k = 0; k < i; ++k)
        if (args[k].startsWith(word.left(equals + 1)) && args[k] != word)
          return QStringLiteral("オプション --%1 に違う値が重ねて指定されています（%2 と %3）")
              .arg(QLatin1String(option->name), args[k], word);
  }
  settings = read;
  return std::nullopt;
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
