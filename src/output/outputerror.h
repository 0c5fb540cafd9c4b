#pragma once
// Failures of the outputs that reach the user: the message is shown as it
// stands (error box in the window, stderr in a batch run).

#include <QString>
#include <stdexcept>

namespace tavolin {

class OutputError : public std::runtime_error {
public:
  explicit OutputError(const QString &message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &Message() const { return message_; }

private:
  QString message_;
};

// "ファイル %s を作成できません" with the path put in, quoted as needed
// (see quotedtext.h).
OutputError FileCreateError(const QString &path);
// The same, followed by why, in full-width parentheses.
OutputError FileCreateError(const QString &path, const QString &reason);

// The system's text for an errno value, in the locale's language.
QString SystemReason(int error);

// The message of any failure: OutputError's own text, "メモリが不足しています"
// for memory that could not be had (in place of the library's
// "std::bad_alloc"), else what().
QString FailureMessage(const std::exception &failure);

// A message as the error box shows it: a "." is added when the last
// character sorts after ".".
QString WithFinalStop(const QString &message);

} // namespace tavolin
