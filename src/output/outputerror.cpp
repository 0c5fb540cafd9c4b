#include "outputerror.h"

#include "settings/language.h"
#include "settings/quotedtext.h"

#include <algorithm>
#include <cstring>
#include <locale.h>
#include <new>
#include <string.h>

namespace tavolin {


OutputError FileCreateError(const QString &path) {
  return OutputError(Tr("OutputError", "ファイル %1 を作成できません").arg(QuotedText(path)));
}

OutputError FileCreateError(const QString &path, const QString &reason) {
  return OutputError(Tr("OutputError", "ファイル %1 を作成できません（%2）")
                         .arg(QuotedText(path), reason));
}

QString SystemReason(int error) {
  // The user's locale as the environment names it, whether or not the
  // process has taken it yet (the command line is checked before the
  // application object sets it): numbers are read and written as before.
  static const locale_t user = newlocale(LC_ALL_MASK, "", locale_t(0));
  if (user)
    return QString::fromLocal8Bit(strerror_l(error, user));
  return QString::fromLocal8Bit(std::strerror(error));
}

QString WithFinalStop(const QString &message) {
  if (CurrentLanguage() != Language::Japanese)
    return FinishedSentence(message);
  if (!message.isEmpty() && message.back() > QChar(u'.'))
    return message + u'.';
  return message;
}

QString FailureMessage(const std::exception &failure) {
  if (const auto *output = dynamic_cast<const OutputError *>(&failure))
    return output->Message();
  if (dynamic_cast<const std::bad_alloc *>(&failure))
    return Tr("OutputError", "メモリが不足しています");
  return QString::fromUtf8(failure.what());
}

} // namespace tavolin
