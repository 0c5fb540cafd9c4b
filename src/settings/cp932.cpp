#include "cp932.h"

#include <QStringEncoder>
#include <array>
#include <optional>

namespace tavolin {

namespace {

struct Substitute {
  char16_t unicode;
  char bytes[2];
};

constexpr std::array<Substitute, 7> kJisShapes = {{
    {u'\u301C', {'\x81', '\x60'}}, // wave dash, as "～"
    {u'\u2016', {'\x81', '\x61'}}, // double vertical line, as "∥"
    {u'\u2212', {'\x81', '\x7C'}}, // minus sign, as "－"
    {u'\u00A2', {'\x81', '\x91'}}, // cent sign, as "￠"
    {u'\u00A3', {'\x81', '\x92'}}, // pound sign, as "￡"
    {u'\u00AC', {'\x81', '\xCA'}}, // not sign, as "￢"
    {u'\u2014', {'\x81', '\x5C'}}, // em dash, as "―"
}};

class Converter {
public:
  // Appends the bytes of one character (one code unit, or a surrogate
  // pair) and returns how many there are.
  int Append(QStringView character, QByteArray &out) {
    const char16_t first = character[0].unicode();
    if (first < 0x80) { // the code page agrees with ASCII
      out += char(first);
      return 1;
    }
    for (const Substitute &s : kJisShapes) {
      if (s.unicode == first) {
        out.append(s.bytes, 2);
        return 2;
      }
    }
    if (character.size() == 1 && character[0].isSurrogate())
      return Unknown(out);
    // A character the code page lacks is an error of the encoder; the
    // bytes it puts in its place (FC FC) are no character, and characters
    // it drops are lost. The error stays with the encoder (resetting its
    // state does not clear it), so a new encoder takes over after one.
    // Made only when a character needs it: opening the code page costs more
    // than converting a whole label of ASCII.
    if (!encoder_)
      encoder_.emplace("CP932");
    const QByteArray bytes = encoder_->encode(character);
    if (encoder_->hasError() || bytes.isEmpty()) {
      encoder_.emplace("CP932");
      return Unknown(out);
    }
    out += bytes;
    return int(bytes.size());
  }

private:
  static int Unknown(QByteArray &out) {
    out += '?';
    return 1;
  }
  std::optional<QStringEncoder> encoder_;
};

} // namespace

Cp932Text ToCp932(const QString &text) {
  Cp932Text out;
  Converter converter;
  const qsizetype n = text.size();
  out.unitBytes.assign(size_t(n), 0);
  out.bytes.reserve(n);
  for (qsizetype i = 0; i < n;) {
    const qsizetype units = text[i].isHighSurrogate() && i + 1 < n &&
                                    text[i + 1].isLowSurrogate()
                                ? 2
                                : 1;
    out.unitBytes[size_t(i)] =
        converter.Append(QStringView(text).mid(i, units), out.bytes);
    i += units;
  }
  return out;
}

int Cp932Length(const QString &text) { return int(ToCp932(text).bytes.size()); }

} // namespace tavolin
