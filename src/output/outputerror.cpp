#include "outputerror.h"

#include <algorithm>
#include <cstring>
#include <new>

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
  for (const char byte : QString(QChar(c)).toUtf8())
    out += QStringLiteral("\\%1").arg(unsigned(static_cast<unsigned char>(byte)), 3, 8,
                                        QChar(u'0'));
  return out;
}

} // namespace

QString QuotedFileName(const QString &name) {
  if (std::none_of(name.begin(), name.end(), [](QChar c) { return IsControl(c.unicode()); }))
    return name;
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
    if (inEscapes)
      out += QStringLiteral("''");
    inEscapes = false;
    out += c == u'\'' ? QStringLiteral("'\\''") : QString(c);
  }
  out += u'\'';
  return out;
}

OutputError FileCreateError(const QString &path) {
  return OutputError(QStringLiteral("ファイル %1 を作成できません").arg(QuotedFileName(path)));
}

OutputError FileCreateError(const QString &path, const QString &reason) {
  return OutputError(QStringLiteral("ファイル %1 を作成できません（%2）")
                         .arg(QuotedFileName(path), reason));
}

QString SystemReason(int error) {
  // strerror speaks the language of the user's locale.
  return QString::fromLocal8Bit(std::strerror(error));
}

QString WithFinalStop(const QString &message) {
  if (!message.isEmpty() && message.back() > QChar(u'.'))
    return message + u'.';
  return message;
}

QString FailureMessage(const std::exception &failure) {
  if (const auto *output = dynamic_cast<const OutputError *>(&failure))
    return output->Message();
  if (dynamic_cast<const std::bad_alloc *>(&failure))
    return QStringLiteral("メモリが不足しています");
  return QString::fromUtf8(failure.what());
}

} // namespace tavolin
