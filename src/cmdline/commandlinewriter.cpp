#include "commandline.h"

#include "namedoptions.h"
#include "numtype.h"
#include "settings/numbertext.h"
#include "shellword.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tavolin {

namespace {

// The position of a pitch is a whole number; --pitch gives the decimals.
QString WholePitch(double pitch) {
  return QString::number(std::llround(pitch));
}

// The line goes into scripts and shortcuts, that is into a shell: every
// text is written as a word the shell gives back unchanged.
QString Quoted(const QString &text) {
  return ShellWord(text);
}

} // namespace

QString CommandLineText(const SheetSettings &s, const QStringList &printerItems,
                        QChar decimalSeparator) {
  // The look's named options that differ from the defaults go first.
  QString line;
  for (const QString &word : NamedOptionWords(s))
    line += word + u' ';
  line += QStringLiteral("/set ");
  line += s.chkDrawHex ? u"T " : u"F ";
  line += s.chkUseNum ? u"T " : u"F ";
  line += s.cmbXYFlg == 0 ? u"XY " : u"YX ";
  line += s.cmbUDFlg == 0 ? u"D " : s.cmbUDFlg == 1 ? u"U " : u"C ";
  line += NumTypeCode(s.cmbXtype) + u' ';
  line += NumTypeCode(s.cmbYType) + u' ';
  line += Quoted(s.cmbSep) + u' ';
  if (s.chkStar) {
    line += QString::number(s.cmbStarType + 1) + u' ';
    const long double percent = (long double)std::int16_t(s.StarUpDown) / 10;
    line += FormatOneDecimal(percent, decimalSeparator) + u' ';
  } else {
    line += u"0 0 ";
  }
  switch (s.OutPutTab) {
  case OutputTarget::Bitmap:
    line += QStringLiteral("BMP ") + Quoted(s.BMPFileName) + u' ';
    line += WholePitch(s.BMPHexSize) + u' ';
    line += QString::number(s.BMPXSize) + u' ';
    line += QString::number(s.BMPYSize) + u' ';
    break;
  case OutputTarget::Metafile:
    line += QStringLiteral("WMF ") + Quoted(s.wmfFileName) + u' ';
    line += WholePitch(s.wmfSize) + QLatin1String(s.cmbWMFunit == 1 ? "i " : " ");
    line += QString::number(s.wmfXSize) + u' ';
    line += QString::number(s.WMFYSize) + u' ';
    break;
  case OutputTarget::Printer: {
    const bool chosen = s.PrinterCombo >= 0 && s.PrinterCombo < printerItems.size();
    line += QStringLiteral("PRN ") + Quoted(chosen ? printerItems[s.PrinterCombo] : QString()) + u' ';
    line += WholePitch(s.PrtSize) + QLatin1String(s.cmbPrtUnit == 1 ? "i " : " ");
    line += QString::number(s.PrtXSize) + u' ';
    line += QString::number(s.PrtYSize) + u' ';
    break;
  }
  }
  line += Quoted(s.FntD.face) + u' ';
  line += QString::number(std::abs(qint64(s.FntD.size))) + u' ';
  if (s.FntD.italic)
    line += u'i';
  if (s.FntD.bold)
    line += u'b';
  return line;
}

} // namespace tavolin
