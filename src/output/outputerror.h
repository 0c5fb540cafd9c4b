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

// "ファイル %s を作成できません" with the path put in.
OutputError FileCreateError(const QString &path);

// A message as the error box shows it: a "." is added when the last
// character sorts after ".".
QString WithFinalStop(const QString &message);

} // namespace tavolin
