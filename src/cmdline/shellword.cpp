#include "shellword.h"

namespace tavolin {

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // DecodeNative's lone byte, + byte

// Characters that are ordinary in every position of a word for sh, dash,
// bash and zsh. '=' and '~' are not among them: zsh expands a word that
// starts with '=', and every shell a leading '~'. Letters outside ASCII are
// quoted too, since a shell in another locale may split them into bytes.
bool IsPlain(char16_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
    return true;
  switch (c) {
  case '_': case '-': case '.': case '/': case ',': case ':': case '+': case '@': case '%':
    return true;
  default:
    return false;
  }
}

} // namespace

QString ShellWord(QStringView text) {
  bool plain = !text.isEmpty();
  for (QChar c : text)
    plain = plain && IsPlain(c.unicode());
  if (plain)
    return text.toString();

  QString out;
  QString quoted;   // text waiting for its single quotes
  QString octal;    // bytes waiting for their printf
  bool quoteOpen = false;
  const auto flushBytes = [&] {
    if (octal.isEmpty())
      return;
    out += QStringLiteral("\"$(printf '") + octal + QStringLiteral("')\"");
    octal.clear();
  };
  const auto flushText = [&] {
    if (!quoteOpen)
      return;
    out += u'\'' + quoted + u'\'';
    quoted.clear();
    quoteOpen = false;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                      QChar::isLowSurrogate(text[i + 1].unicode());
    if (pair) {
      flushBytes();
      quoteOpen = true;
      quoted += text[i];
      quoted += text[++i];
    } else if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) {
      flushText();
      octal += QStringLiteral("\\%1").arg(int(c - kEscapeBase), 3, 8, QChar(u'0'));
    } else {
      flushBytes();
      quoteOpen = true;
      if (c == u'\'')
        quoted += QStringLiteral("'\\''");
      else if (QChar::isSurrogate(c))
        quoted += QChar(0xFFFD); // stands for no byte at all
      else
        quoted += QChar(c);
    }
  }
  flushBytes();
  flushText();
  return out.isEmpty() ? QStringLiteral("''") : out;
}

} // namespace tavolin
