#pragma once
// Limits what can be typed into a field to a number of bytes in the CP932
// code page, counted as the files receive the text (Cp932Length): two bytes
// are one double-byte character or two single-byte ones. Text set by the
// program through SetText may be longer; while it is, typing can only
// shorten it.

#include <QValidator>

class QLineEdit;

namespace tavolin {

class ByteLimitValidator : public QValidator {
  Q_OBJECT

public:
  // Becomes the validator of the field.
  ByteLimitValidator(int maxBytes, QLineEdit *edit);
  State validate(QString &input, int &pos) const override;

  // Sets the field's text whatever its length. (The field judges every
  // later edit by whether the text before it was valid, so a long text must
  // not pass through the validator.)
  static void SetText(QLineEdit *edit, const QString &text);

private:
  int maxBytes_;
  int lastBytes_ = 0; // length of the field's text before the edit
};

} // namespace tavolin
