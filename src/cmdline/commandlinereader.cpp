#include "commandline.h"

#include "hex/numeric.h"
#include "namedoptions.h"
#include "numtype.h"
#include "settings/numbertext.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <climits>
#include <optional>

namespace tavolin {

namespace {

constexpr int kMinimumCount = 15;

bool IsTicked(const QString &arg) {
  return !arg.isEmpty() && QStringLiteral("Tt1").contains(arg);
}

// The mark size in tenths of a percent from a decimal number of percent;
// 0 when the text is no number.
int MarkSizeOf(const QString &arg, QChar separator) {
  const std::optional<long double> v = ParseDecimal(arg, separator);
  if (!v)
    return 0;
  const Extended tenths = *v * 10;
  if (!(tenths > 0))
    return 0;
  if (tenths > 1000)
    return 1000;
  return int(Round(tenths));
}

// A pitch with an optional unit letter: a last character above 'A' is cut
// off, and a small 'i' picks hundredths of an inch. The letter is judged on
// the argument's CP932 bytes, so cutting one byte of a double-byte character
// leaves no integer.
std::optional<int> PitchWithUnit(const QString &arg, int &unit) {
  QStringEncoder encode("CP932");
  QByteArray bytes = encode(arg);
  if (!bytes.isEmpty() && (unsigned char)bytes.back() > 0x41) {
    if (bytes.back() == 'i')
      unit = 1;
    bytes.chop(1);
  }
  QStringDecoder decode("CP932");
  const QString rest = decode(bytes);
  // Half a double-byte character left behind is no integer.
  if (QStringEncoder("CP932").encode(rest) != bytes)
    return std::nullopt;
  return ParseInteger(rest);
}

void ChoosePrinter(const QString &name, SheetSettings &s, PrinterList &printers) {
  if (name.isEmpty())
    return;
  const QStringList names = printers.Names();
  int chosen = -1;
  for (int k = 0; k < names.size(); ++k)
    if (names[k].contains(name, Qt::CaseSensitive))
      chosen = k;
  if (chosen < 0)
    return;
  s.PrinterCombo = chosen;
  printers.SetCurrentIndex(chosen);
}

void ReadPrinterGroup(const QStringList &a, SheetSettings &s,
                      PrinterList &printers) {
  s.OutPutTab = OutputTarget::Printer;
  ChoosePrinter(a[11], s, printers);
  int unit = s.cmbPrtUnit;
  if (const std::optional<int> size = PitchWithUnit(a[12], unit)) {
    s.cmbPrtUnit = unit;
    s.PrtSize = kPrtSizeRange.Clamp(*size);
  } else {
    s.PrtSize = 25;
    s.cmbPrtUnit = 0;
  }
}

void ReadMetafileGroup(const QStringList &a, SheetSettings &s) {
  s.OutPutTab = OutputTarget::Metafile;
  s.wmfFileName = a[11];
  int unit = s.cmbWMFunit;
  const std::optional<int> size = PitchWithUnit(a[12], unit);
  if (size) {
    s.cmbWMFunit = unit;
    s.wmfSize = kWmfSizeRange.Clamp(*size);
  }
  const std::optional<int> cols = size ? ParseInteger(a[13]) : std::nullopt;
  if (cols)
    s.wmfXSize = kWmfCountRange.Clamp(*cols);
  const std::optional<int> rows = cols ? ParseInteger(a[14]) : std::nullopt;
  if (rows) {
    s.WMFYSize = kWmfCountRange.Clamp(*rows);
    return;
  }
  s.wmfSize = 25;
  s.cmbWMFunit = 0;
  s.wmfXSize = 20;
  s.WMFYSize = 26;
}

void ReadBitmapGroup(const QStringList &a, SheetSettings &s) {
  s.OutPutTab = OutputTarget::Bitmap;
  s.BMPFileName = a[11];
  const std::optional<int> pitch = ParseInteger(a[12]);
  if (pitch)
    s.BMPHexSize = kBmpHexSizeRange.Clamp(*pitch);
  const std::optional<int> width = pitch ? ParseInteger(a[13]) : std::nullopt;
  if (width)
    s.BMPXSize = kBmpPixelRange.Clamp(*width);
  const std::optional<int> height = width ? ParseInteger(a[14]) : std::nullopt;
  if (height) {
    s.BMPYSize = kBmpPixelRange.Clamp(*height);
    return;
  }
  s.BMPHexSize = 32;
  s.BMPXSize = 640;
  s.BMPYSize = 480;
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

void ApplyCommandLine(const QStringList &line, SheetSettings &s,
                      PrinterList &printers, QChar decimalSeparator) {
  // The program refuses bad named options before it starts; here a bad one
  // leaves the settings as they were.
  ReadNamedOptions(line, s);
  const QStringList a = PositionalArguments(line);
  if (!IsSettingsCommandLine(a))
    return;
  // a[k] is position k + 1.
  s.chkDrawHex = IsTicked(a[1]);
  s.chkUseNum = IsTicked(a[2]);
  if (Capitalised(a[3]) == u"YX")
    s.cmbXYFlg = 1;
  const QString position = Capitalised(a[4]);
  if (position == u"U")
    s.cmbUDFlg = 1;
  if (position == u"C")
    s.cmbUDFlg = 2;
  s.cmbXtype = NumTypeIndex(a[5]);
  s.cmbYType = NumTypeIndex(a[6]);
  s.cmbSep = a[7];
  if (a[8] == u"1" || a[8] == u"2" || a[8] == u"3") {
    s.chkStar = true;
    s.cmbStarType = a[8].toInt() - 1;
  }
  s.StarUpDown = MarkSizeOf(a[9], decimalSeparator);

  const QString target = Capitalised(a[10]);
  if (target == u"PRN" || target == u"PRT")
    ReadPrinterGroup(a, s, printers);
  else if (target == u"WMF" || target == u"EMF")
    ReadMetafileGroup(a, s);
  else if (target == u"BMP")
    ReadBitmapGroup(a, s);

  if (a.size() >= 16 && !a[15].isEmpty())
    s.FntD.face = a[15];
  // -(-2147483648) is no int: that argument gives the largest size.
  if (a.size() >= 17)
    if (const std::optional<int> size = ParseInteger(a[16]))
      s.FntD.size = *size == INT_MIN ? INT_MAX : -*size;
  if (a.size() >= 18) {
    if (a[17].contains(u'i'))
      s.FntD.italic = true;
    if (a[17].contains(u'b'))
      s.FntD.bold = true;
  }
}

} // namespace tavolin
