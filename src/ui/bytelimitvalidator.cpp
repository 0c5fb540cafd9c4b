/*
 * Refuses an edit that leaves a field over its byte limit, unless the text gets no longer by it; a
 * textChanged connection keeps the length to compare with.
 */
#include "bytelimitvalidator.h"

#include "settings/cp932.h"

#include <QLineEdit>

namespace tavolin {

ByteLimitValidator::ByteLimitValidator(int maxBytes, QLineEdit *edit)
    : QValidator(edit), maxBytes_(maxBytes) {
  lastBytes_ = Cp932Length(edit->text());
  edit->setValidator(this);
  connect(edit, &QLineEdit::textChanged, this,
          [this](const QString &text) { lastBytes_ = Cp932Length(text); });
}

QValidator::State ByteLimitValidator::validate(QString &input, int &) const {
  const int bytes = Cp932Length(input);
  // With a limit of 10 and 14 bytes present, 14 or 13 pass and 15 does not.
  if (bytes <= maxBytes_ || bytes <= lastBytes_)
    return Acceptable;
  return Invalid;
}

void ByteLimitValidator::SetText(QLineEdit *edit, const QString &text) {
  const QValidator *validator = edit->validator();
  edit->setValidator(nullptr);
  edit->setText(text);
  edit->setValidator(validator);
}

} // namespace tavolin
