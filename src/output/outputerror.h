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

// "Cannot create the file PATH", with the path quoted as needed (see
// quotedtext.h).
OutputError FileCreateError(const QString &path);
// The same, followed by why, in parentheses.
OutputError FileCreateError(const QString &path, const QString &reason);

// The system's text for an errno value, in the language of the user's
// locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), made before or after the
// application object exists.
QString SystemReason(int error);

// The message of any failure: OutputError's own text, "not enough memory"
// for memory that could not be had (in place of the library's
// "std::bad_alloc"), else what().
QString FailureMessage(const std::exception &failure);

// A message as the error box and a batch run's stderr show it. Japanese
// texts get a "." when the last character sorts after "."; English ones end
// as a sentence does, with one ".", "!" or "?".
QString WithFinalStop(const QString &message);


} // namespace tavolin
