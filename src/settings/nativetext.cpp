#include "nativetext.h"

namespace tavolin {

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // + byte, for bytes 0x80 to 0xFF

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at s[i], 0 when there is none. Over-
// long forms, surrogates and code points above U+10FFFF are not valid.
int SequenceLength(QByteArrayView s, qsizetype i) {
  const auto at = [&](qsizetype k) { return (unsigned char)s[k]; };
  const unsigned char b = at(i);
  const qsizetype left = s.size() - i;
  if (b < 0x80)
    return 1;
  if (b >= 0xC2 && b <= 0xDF)
    return left >= 2 && IsContinuation(at(i + 1)) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    if (left < 3 || !IsContinuation(at(i + 1)) || !IsContinuation(at(i + 2)))
      return 0;
    if (b == 0xE0 && at(i + 1) < 0xA0)
      return 0; // overlong
    if (b == 0xED && at(i + 1) >= 0xA0)
      return 0; // a surrogate
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (left < 4 || !IsContinuation(at(i + 1)) || !IsContinuation(at(i + 2)) ||
        !IsContinuation(at(i + 3)))
      return 0;
    if (b == 0xF0 && at(i + 1) < 0x90)
      return 0; // overlong
    if (b == 0xF4 && at(i + 1) >= 0x90)
      return 0; // above U+10FFFF
    return 4;
  }
  return 0;
}

void AppendUtf8(QByteArray &out, char32_t c) {
  if (c < 0x80) {
    out.append(char(c));
  } else if (c < 0x800) {
    out.append(char(0xC0 | (c >> 6)));
    out.append(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.append(char(0xE0 | (c >> 12)));
    out.append(char(0x80 | ((c >> 6) & 0x3F)));
    out.append(char(0x80 | (c & 0x3F)));
  } else {
    out.append(char(0xF0 | (c >> 18)));
    out.append(char(0x80 | ((c >> 12) & 0x3F)));
    out.append(char(0x80 | ((c >> 6) & 0x3F)));
    out.append(char(0x80 | (c & 0x3F)));
  }
}

// Encodes text; a lone surrogate that stands for no byte becomes
// `unmapped`, or ends the encoding when that is 0.
std::optional<QByteArray> Encode(QStringView text, char32_t unmapped) {
  QByteArray out;
  out.reserve(text.size() * 3);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
        QChar::isLowSurrogate(text[i + 1].unicode())) {
      AppendUtf8(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
      ++i;
    } else if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) {
      out.append(char(c - kEscapeBase));
    } else if (QChar::isSurrogate(c)) {
      if (unmapped == 0)
        return std::nullopt;
      AppendUtf8(out, unmapped);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

} // namespace

QString DecodeNative(QByteArrayView bytes) {
  QString text;
  text.reserve(bytes.size());
  qsizetype i = 0;
  while (i < bytes.size()) {
    const int n = SequenceLength(bytes, i);
    if (n == 0) {
      text.append(QChar(char16_t(kEscapeBase + (unsigned char)bytes[i])));
      ++i;
      continue;
    }
    text.append(QString::fromUtf8(bytes.sliced(i, n)));
    i += n;
  }
  return text;
}

std::optional<QByteArray> EncodeNative(QStringView text) { return Encode(text, 0); }

QByteArray NativeForMessage(QStringView text) { return *Encode(text, 0xFFFD); }

} // namespace tavolin
