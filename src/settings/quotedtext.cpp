/*
 * Passes a name through unchanged unless it holds a control character; then it builds shell
 * quoting that switches between plain '…' and $'…' segments, with inEscapes telling which one is
 * open.
 */
#include "quotedtext.h"

#include <algorithm>

namespace tavolin {

namespace {

bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7f && c <= 0x9f); }

// The escape of one control character inside $'…'.
QString Escaped(char16_t c) {
  switch (c) {
  case '\a': return QStringLiteral("\\a");
  case '\b': return QStringLiteral("\\b");
  case '\f': return QStringLiteral("\\f");
  case '\n': return QStringLiteral("\\n");
  case '\r': return QStringLiteral("\\r");
  case '\t': return QStringLiteral("\\t");
  case '\v': return QStringLiteral("\\v");
  default: break;
  }
  QString out;
  // Each UTF-8 byte gets three octal digits, so U+0085 gives \302\205 and a digit that follows is
  // not read into the escape.
  for (const char byte : QString(QChar(c)).toUtf8())
    out += QStringLiteral("\\%1").arg(unsigned(static_cast<unsigned char>(byte)), 3, 8,
                                        QChar(u'0'));
  return out;
}

} // namespace

QString QuotedText(QStringView name) {
  if (std::none_of(name.begin(), name.end(), [](QChar c) { return IsControl(c.unicode()); }))
    return name.toString();
  QString out = QStringLiteral("'");
  bool inEscapes = false; // within $'…'
  for (const QChar c : name) {
    if (IsControl(c.unicode())) {
      if (!inEscapes)
        out += QStringLiteral("'$'");
      inEscapes = true;
      out += Escaped(c.unicode());
      continue;
    }
    // The first quote closes $'…', the second opens '…' again.
    if (inEscapes)
      out += QStringLiteral("''");
    inEscapes = false;
    out += c == u'\'' ? QStringLiteral("'\\''") : QString(c);
  }
  out += u'\'';
  return out;
}

} // namespace tavolin
