#include "commandline.h"

#include "namedoptions.h"
#include "settings/bitmapsize.h"
#include "settings/language.h"
#include "numtype.h"
#include "settings/numbertext.h"

namespace tavolin {

std::optional<QString> SizeOptionFault(const QStringList &line) {
  if (!IsSettingsCommandLine(line))
    return std::nullopt;
  SheetSettings s;
  if (ReadNamedOptions(line, s))
    return std::nullopt; // reported as a bad option
  const QStringList a = PositionalArguments(line);
  const QString target = Capitalised(a[10]);
  if (target == u"BMP") {
    s.OutPutTab = OutputTarget::Bitmap;
    // The pitch the positions give, as the reader takes it.
    if (const std::optional<int> pitch = ParseInteger(a[12]))
      s.BMPHexSize = kBmpHexSizeRange.Clamp(*pitch);
  } else {
    if (s.BMPDpi > 0 || s.BMPHexColumns > 0)
      return Tr("CommandLine", "--dpi と --hexes はビットマップ（BMP）のときだけ指定できます");
    if (target == u"WMF" || target == u"EMF")
      s.OutPutTab = OutputTarget::Metafile;
    else if (target == u"PRN" || target == u"PRT")
      s.OutPutTab = OutputTarget::Printer;
    else if (s.pitchOption)
      // The run falls back to the target it had, which the line does not
      // name: a pitch meant for the target it does name would be dropped
      // without a word, or put on another target.
      return Tr("CommandLine", "--pitch は、引数11 の出力先が PRN、WMF、EMF、BMP のどれかのときだけ"
                               "指定できます");
    else
      return std::nullopt;
  }
  if (std::optional<QString> fault = ApplyPitchOption(s))
    return fault;
  return BitmapSizeFault(s);
}

} // namespace tavolin
