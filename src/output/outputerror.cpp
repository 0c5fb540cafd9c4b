#include "outputerror.h"

#include "settings/language.h"
#include "settings/quotedtext.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tavolin {


OutputError FileCreateError(const QString &path) {
  return OutputError(Tr("OutputError", "ファイル %1 を作成できません").arg(QuotedText(path)));
}

OutputError FileCreateError(const QString &path, const QString &reason) {
  return OutputError(Tr("OutputError", "ファイル %1 を作成できません（%2）")
                         .arg(QuotedText(path), reason));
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
    return Tr("OutputError", "メモリが不足しています");
  return QString::fromUtf8(failure.what());
}

} // namespace tavolin
