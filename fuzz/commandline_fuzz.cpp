// Fuzzes what turns the process's arguments into settings: the bytes of each
// argument as text, the reader over a list of printers, the batch-request
// test, and the writer of the settings that came out.
//
// Input: a byte that picks the decimal separator (odd: ',', even: '.'),
// then the arguments, separated by NUL bytes (an argument never holds one).

#include "cmdline/commandline.h"
#include "settings/nativetext.h"
#include "settings/printerlist.h"
#include "settings/sheetsettings.h"

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace tavolin;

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
  static void Require(bool condition, const char *what) {
    if (!condition) {
      std::fprintf(stderr, "broken: %s\n", what);
      std::abort();
    }
  }

private:
  int current_ = 0;
};

bool In(int v, const IntRange &range) { return v >= range.min && v <= range.max; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0)
    return 0;
  const QChar separator = (data[0] & 1) ? u',' : u'.';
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
    Printers::Require(back && *back == bytes, "argument bytes do not come back");
    args << text;
    start = end + 1;
  }

  Printers printers;
  SheetSettings s;
  s.PrinterCombo = printers.CurrentIndex();
  ApplyCommandLine(args, s, printers, separator);
  (void)IsBatchRequest(args);

  // Whatever the line said, every setting is within its range.
  Printers::Require(In(s.PrtSize, kPrtSizeRange) && In(s.wmfSize, kWmfSizeRange) &&
                        In(s.wmfXSize, kWmfCountRange) && In(s.WMFYSize, kWmfCountRange) &&
                        In(s.BMPHexSize, kBmpHexSizeRange) && In(s.BMPXSize, kBmpPixelRange) &&
                        In(s.BMPYSize, kBmpPixelRange) && In(s.StarUpDown, kStarRange),
                    "a size out of its range");
  Printers::Require(s.cmbXtype >= 0 && s.cmbXtype <= 6 && s.cmbYType >= 0 && s.cmbYType <= 6 &&
                        s.cmbStarType >= 0 && s.cmbStarType <= 2 && s.cmbXYFlg >= 0 &&
                        s.cmbXYFlg <= 1 && s.cmbUDFlg >= 0 && s.cmbUDFlg <= 2 &&
                        s.cmbPrtUnit >= 0 && s.cmbPrtUnit <= 1 && s.cmbWMFunit >= 0 &&
                        s.cmbWMFunit <= 1,
                    "a list item out of its list");
  Printers::Require(s.PrinterCombo == printers.CurrentIndex(),
                    "the chosen printer is not the current one");

  const QString line = CommandLineText(s, printers.Names(), separator);
  Printers::Require(line.startsWith(QStringLiteral("/set ")), "the written line");
  return 0;
}
