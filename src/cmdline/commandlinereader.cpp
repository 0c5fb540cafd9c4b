#include "commandline.h"

#include "hex/numeric.h"
#include "namedoptions.h"
#include "numtype.h"
#include "settings/bitmapsize.h"
#include "settings/language.h"
#include "settings/numbertext.h"
#include "settings/quotedtext.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <climits>
#include <cmath>
#include <optional>

namespace tavolin {

namespace {

constexpr int kMinimumCount = 15;
constexpr int kLastPosition = 18;

// The reader's notes on the arguments it did not take as written.
class Notes {
public:
  explicit Notes(const QStringList &args) : args_(args) {}

  void Add(int position, const QString &reason, const QString &used) {
    list_.append(CommandLineNote{position, args_[position - 1], used, reason});
  }
  // A whole number read into a setting with a range: a note when it had to
  // be clamped.
  int Clamped(int position, const IntRange &range, int value) {
    const int clamped = range.Clamp(value);
    if (clamped != value)
      Add(position, Tr("CommandLine", "%1〜%2 の範囲の外です").arg(range.min).arg(range.max),
          QString::number(clamped));
    return clamped;
  }
  // A group that falls back to its defaults replaces what its earlier
  // arguments set: their notes no longer say what was used.
  qsizetype Mark() const { return list_.size(); }
  void DropFrom(qsizetype mark) { list_.resize(mark); }
  QList<CommandLineNote> Take() { return std::move(list_); }

private:
  const QStringList &args_;
  QList<CommandLineNote> list_;
};

QString NotWhole() { return Tr("CommandLine", "整数ではありません"); }

bool IsTicked(const QString &arg) {
  return !arg.isEmpty() && QStringLiteral("Tt1").contains(arg);
}

// The words that untick as written; anything else unticks too, but by
// fallback.
bool IsUntickWord(const QString &arg) {
  return arg == u"F" || arg == u"f" || arg == u"0";
}

QString UnitText(int unit) {
  return unit == 1 ? Tr("CommandLine", "1/100インチ") : Tr("CommandLine", "ミリ");
}

// The mark size in tenths of a percent from a decimal number of percent;
// 0 when the text is no number.
int MarkSizeOf(const QString &arg, QChar separator, Notes &notes) {
  const std::optional<long double> v = ParseDecimal(arg, separator);
  if (!v) {
    notes.Add(10, Tr("CommandLine", "数ではありません"), QStringLiteral("0"));
    return 0;
  }
  const Extended tenths = *v * 10;
  int size;
  if (!(tenths > 0))
    size = 0;
  else if (tenths > 1000)
    size = 1000;
  else
    size = int(Round(tenths));
  const QString used = FormatOneDecimal((long double)size / 10, separator);
  if (!(tenths >= 0 && tenths <= 1000))
    notes.Add(10, Tr("CommandLine", "0〜100 の範囲の外です"), used);
  // The size keeps tenths of a percent; a finer value is rounded.
  else if (std::fabs(tenths - size) > 1e-6L)
    notes.Add(10, Tr("CommandLine", "0.1 より細かい値は丸めます"), used);
  return size;
}

// A pitch with an optional unit letter: a last character above 'A' is cut
// off, and a small 'i' picks hundredths of an inch. The letter is judged on
// the argument's CP932 bytes, so cutting one byte of a double-byte character
// leaves no integer. `letter` receives a cut letter other than 'i'.
std::optional<int> PitchWithUnit(const QString &arg, int &unit, QString &letter) {
  QStringEncoder encode("CP932");
  QByteArray bytes = encode(arg);
  if (!bytes.isEmpty() && (unsigned char)bytes.back() > 0x41) {
    if (bytes.back() == 'i')
      unit = 1;
    else if ((unsigned char)bytes.back() < 0x80)
      letter = QString(QLatin1Char(bytes.back()));
    else
      letter = QStringLiteral("?");
    bytes.chop(1);
  }
  QStringDecoder decode("CP932");
  const QString rest = decode(bytes);
  // Half a double-byte character left behind is no integer.
  if (QStringEncoder("CP932").encode(rest) != bytes)
    return std::nullopt;
  return ParseInteger(rest);
}

void ChoosePrinter(const QString &name, SheetSettings &s, PrinterList &printers,
                   Notes &notes) {
  if (name.isEmpty())
    return;
  const QStringList names = printers.Names();
  // A name that is a queue's whole name, as the print service compares
  // names, is that queue, whatever longer names hold it; only other names
  // are looked for inside the printers' names.
  int chosen = IndexOfQueue(names, name);
  int matches = 0;
  if (chosen < 0)
    for (int k = 0; k < names.size(); ++k)
      if (names[k].contains(name, Qt::CaseSensitive)) {
        chosen = k;
        ++matches;
      }
  if (chosen < 0) {
    const int current = printers.CurrentIndex();
    notes.Add(12, Tr("CommandLine", "この文字列を名前に含むプリンタがありません"),
              current >= 0 && current < names.size()
                  ? Tr("CommandLine", "現在のプリンタ \"%1\"").arg(names[current])
                  : Tr("CommandLine", "現在のプリンタ"));
    return;
  }
  if (matches > 1)
    notes.Add(12, Tr("CommandLine", "%1 台のプリンタの名前に含まれます").arg(matches),
              Tr("CommandLine", "一覧の最後のもの \"%1\"").arg(names[chosen]));
  s.PrinterCombo = chosen;
  printers.SetCurrentIndex(chosen);
}

// Position 13 of the printer and the metafile group: reads size and unit,
// or returns false when the argument is no integer.
bool ReadPitch(const QStringList &a, double &size, int &unitSetting, const IntRange &range,
               Notes &notes) {
  int unit = unitSetting;
  QString letter;
  const std::optional<int> value = PitchWithUnit(a[12], unit, letter);
  if (!value)
    return false;
  unitSetting = unit;
  size = notes.Clamped(13, range, *value);
  if (!letter.isEmpty())
    notes.Add(13,
              Tr("CommandLine", "末尾の %1 は単位ではありません（1/100インチは i）")
                  .arg(QuotedText(letter)),
              Tr("CommandLine", "%1（%2）").arg(size).arg(UnitText(unit)));
  return true;
}

void ReadPrinterGroup(const QStringList &a, SheetSettings &s, PrinterList &printers,
                      Notes &notes) {
  s.OutPutTab = OutputTarget::Printer;
  ChoosePrinter(a[11], s, printers, notes);
  // Positions 14 and 15 are the sheet's columns and rows ("0 0": the page
  // filled), read as the metafile's are.
  const qsizetype mark = notes.Mark();
  int failed = 13;
  if (ReadPitch(a, s.PrtSize, s.cmbPrtUnit, kPrtSizeRange, notes)) {
    failed = 14;
    if (const std::optional<int> cols = ParseInteger(a[13])) {
      s.PrtXSize = notes.Clamped(14, kPrtCountRange, *cols);
      failed = 15;
      if (const std::optional<int> rows = ParseInteger(a[14])) {
        s.PrtYSize = notes.Clamped(15, kPrtCountRange, *rows);
        return;
      }
    }
  }
  s.PrtSize = 25;
  s.cmbPrtUnit = 0;
  s.PrtXSize = 0;
  s.PrtYSize = 0;
  notes.DropFrom(mark);
  notes.Add(failed, NotWhole(),
            failed == 13
                ? Tr("CommandLine", "既定値 25（ミリ）")
                : Tr("CommandLine",
                     "プリンタの既定値 間隔 25（ミリ）、0 列 0 行（1 ページいっぱい）"));
}

void ReadMetafileGroup(const QStringList &a, SheetSettings &s, Notes &notes) {
  s.OutPutTab = OutputTarget::Metafile;
  s.wmfFileName = a[11];
  const qsizetype mark = notes.Mark();
  int failed = 13;
  if (ReadPitch(a, s.wmfSize, s.cmbWMFunit, kWmfSizeRange, notes)) {
    failed = 14;
    if (const std::optional<int> cols = ParseInteger(a[13])) {
      s.wmfXSize = notes.Clamped(14, kWmfCountRange, *cols);
      failed = 15;
      if (const std::optional<int> rows = ParseInteger(a[14])) {
        s.WMFYSize = notes.Clamped(15, kWmfCountRange, *rows);
        return;
      }
    }
  }
  s.wmfSize = 25;
  s.cmbWMFunit = 0;
  s.wmfXSize = 20;
  s.WMFYSize = 26;
  notes.DropFrom(mark);
  notes.Add(failed, NotWhole(),
            Tr("CommandLine", "メタファイルの既定値 間隔 25（ミリ）、20 列、26 行"));
}

void ReadBitmapGroup(const QStringList &a, SheetSettings &s, Notes &notes) {
  s.OutPutTab = OutputTarget::Bitmap;
  s.BMPFileName = a[11];
  const qsizetype mark = notes.Mark();
  int failed = 13;
  if (const std::optional<int> pitch = ParseInteger(a[12])) {
    s.BMPHexSize = notes.Clamped(13, kBmpHexSizeRange, *pitch);
    failed = 14;
    if (const std::optional<int> width = ParseInteger(a[13])) {
      s.BMPXSize = notes.Clamped(14, kBmpPixelRange, *width);
      failed = 15;
      if (const std::optional<int> height = ParseInteger(a[14])) {
        s.BMPYSize = notes.Clamped(15, kBmpPixelRange, *height);
        return;
      }
    }
  }
  s.BMPHexSize = 32;
  s.BMPXSize = 640;
  s.BMPYSize = 480;
  notes.DropFrom(mark);
  notes.Add(failed, NotWhole(),
            Tr("CommandLine", "ビットマップの既定値 間隔 32、幅 640、高さ 480（ピクセル）"));
}

void ReadFont(const QStringList &a, SheetSettings &s, Notes &notes) {
  if (a.size() >= 16 && !a[15].isEmpty())
    s.FntD.face = a[15];
  // -(-2147483648) is no int: that argument gives the largest size.
  if (a.size() >= 17) {
    if (const std::optional<int> size = ParseInteger(a[16]))
      s.FntD.size = *size == INT_MIN ? INT_MAX : -*size;
    else
      notes.Add(17, NotWhole(),
                Tr("CommandLine", "今の大きさ %1").arg(std::abs(qint64(s.FntD.size))));
  }
  if (a.size() >= 18) {
    if (a[17].contains(u'i'))
      s.FntD.italic = true;
    if (a[17].contains(u'b'))
      s.FntD.bold = true;
    bool other = false;
    for (QChar c : a[17])
      other = other || (c != u'i' && c != u'b');
    if (other) {
      QString style = QString(s.FntD.italic ? QStringLiteral("i") : QString()) +
                      (s.FntD.bold ? QStringLiteral("b") : QString());
      notes.Add(18, Tr("CommandLine", "小文字の i（斜体）と b（太字）のほかは読みません"),
                style.isEmpty() ? Tr("CommandLine", "標準の書体") : style);
    }
  }
  for (int position = kLastPosition + 1; position <= a.size(); ++position)
    notes.Add(position, Tr("CommandLine", "18 番目より後の引数は読みません"), QString());
}

} // namespace

bool IsSettingsCommandLine(const QStringList &line) {
  const QStringList args = PositionalArguments(line);
  if (args.size() < kMinimumCount)
    return false;
  const QString command = Capitalised(args[0]);
  return command == u"/SET" || command == u"/EXEC";
}

bool IsBatchRequest(const QStringList &line) {
  return IsSettingsCommandLine(line) &&
         Capitalised(PositionalArguments(line)[0]) == u"/EXEC";
}

bool IsFileBatchRequest(const QStringList &line) {
  if (!IsBatchRequest(line))
    return false;
  const QString target = Capitalised(PositionalArguments(line)[10]);
  return target == u"BMP" || target == u"WMF" || target == u"EMF";
}

std::optional<QString> PrintedSheetFault(const QStringList &line) {
  if (!IsBatchRequest(line))
    return std::nullopt;
  const QStringList a = PositionalArguments(line);
  const QString target = Capitalised(a[10]);
  if (target != u"PRN" && target != u"PRT")
    return std::nullopt;
  for (int position : {14, 15}) {
    const QString &given = a[position - 1];
    const std::optional<int> value = ParseInteger(given);
    if (!value || kPrtCountRange.Clamp(*value) != *value)
      return (position == 14
                  ? Tr("CommandLine", "引数%1 \"%2\": プリンタの列数は %3〜%4 の整数で指定してください"
                                      "（0 0 で 1 ページいっぱい）。何も印刷しません")
                  : Tr("CommandLine", "引数%1 \"%2\": プリンタの行数は %3〜%4 の整数で指定してください"
                                      "（0 0 で 1 ページいっぱい）。何も印刷しません"))
          .arg(QString::number(position), QuotedText(given),
               QString::number(kPrtCountRange.min), QString::number(kPrtCountRange.max));
  }
  return std::nullopt;
}

QList<CommandLineNote> ApplyCommandLine(const QStringList &line, SheetSettings &s,
                                        PrinterList &printers, QChar decimalSeparator) {
  // The program refuses bad named options before it starts; here a bad one
  // leaves the settings as they were.
  ReadNamedOptions(line, s);
  const QStringList a = PositionalArguments(line);
  if (!IsSettingsCommandLine(a))
    return {};
  Notes notes(a);
  // a[k] is position k + 1.
  const QString unknownWord = Tr("CommandLine", "知らない語です");
  s.chkDrawHex = IsTicked(a[1]);
  s.chkUseNum = IsTicked(a[2]);
  for (int position : {2, 3})
    if (!IsTicked(a[position - 1]) && !IsUntickWord(a[position - 1]))
      notes.Add(position, Tr("CommandLine", "T か F ではありません"), QStringLiteral("F"));

  const QString order = Capitalised(a[3]);
  if (order == u"YX")
    s.cmbXYFlg = 1;
  else if (order != u"XY")
    notes.Add(4, unknownWord, s.cmbXYFlg == 0 ? QStringLiteral("XY") : QStringLiteral("YX"));

  const QString position = Capitalised(a[4]);
  if (position == u"U")
    s.cmbUDFlg = 1;
  if (position == u"C")
    s.cmbUDFlg = 2;
  if (position != u"D" && position != u"U" && position != u"C")
    notes.Add(5, unknownWord,
              s.cmbUDFlg == 0 ? QStringLiteral("D") : s.cmbUDFlg == 1 ? QStringLiteral("U")
                                                                       : QStringLiteral("C"));

  s.cmbXtype = NumTypeIndex(a[5]);
  s.cmbYType = NumTypeIndex(a[6]);
  for (int k : {5, 6})
    if (Capitalised(NumTypeCode(NumTypeIndex(a[k]))) != Capitalised(a[k]))
      notes.Add(k + 1, Tr("CommandLine", "番号の種類にない語です"), NumTypeCode(0));

  s.cmbSep = a[7];
  if (a[8] == u"1" || a[8] == u"2" || a[8] == u"3") {
    s.chkStar = true;
    s.cmbStarType = a[8].toInt() - 1;
  } else if (a[8] != u"0") {
    notes.Add(9, Tr("CommandLine", "0、1、2、3 のどれでもありません"),
              s.chkStar ? QString::number(s.cmbStarType + 1)
                        : Tr("CommandLine", "0（マークなし）"));
  }
  s.StarUpDown = MarkSizeOf(a[9], decimalSeparator, notes);

  const QString target = Capitalised(a[10]);
  if (target == u"PRN" || target == u"PRT")
    ReadPrinterGroup(a, s, printers, notes);
  else if (target == u"WMF" || target == u"EMF")
    ReadMetafileGroup(a, s, notes);
  else if (target == u"BMP")
    ReadBitmapGroup(a, s, notes);
  else
    notes.Add(11,
              Tr("CommandLine", "PRN、WMF、EMF、BMP のどれでもないので、引数12〜15 も読みません"),
              s.OutPutTab == OutputTarget::Bitmap     ? Tr("CommandLine", "今の出力先 BMP")
              : s.OutPutTab == OutputTarget::Metafile ? Tr("CommandLine", "今の出力先 WMF")
                                                      : Tr("CommandLine", "今の出力先 PRN"));

  // A --pitch replaces the pitch the positions gave; a bitmap sized to its
  // hexes has the width and height those make.
  ApplyPitchOption(s);
  if (s.OutPutTab == OutputTarget::Bitmap && s.BMPHexColumns > 0 && s.BMPHexRows > 0 &&
      !BitmapSizeFault(s)) {
    const BitmapPixels size = BitmapImageSize(s);
    const QString reason =
        Tr("CommandLine", "--hexes=%1x%2 の大きさを使います").arg(s.BMPHexColumns).arg(s.BMPHexRows);
    if (target == u"BMP" && s.BMPXSize != size.width)
      notes.Add(14, reason, QString::number(size.width));
    if (target == u"BMP" && s.BMPYSize != size.height)
      notes.Add(15, reason, QString::number(size.height));
    s.BMPXSize = int(size.width);
    s.BMPYSize = int(size.height);
  }

  ReadFont(a, s, notes);
  return notes.Take();
}

} // namespace tavolin
