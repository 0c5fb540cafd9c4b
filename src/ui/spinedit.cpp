#include "spinedit.h"

#include "focusexit.h"
#include "settings/numbertext.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace tavolin {

SpinEdit::SpinEdit(QWidget *parent) : QAbstractSpinBox(parent) {
  // The value lives in the text alone; no parsing while the user types.
  setKeyboardTracking(false);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  lineEdit()->setText(QStringLiteral("0"));
}

int SpinEdit::value() const {
  return ReadSpinText(text(), min_, max_);
}

void SpinEdit::setValue(long long v) {
  const long long clamped = v < min_ ? min_ : v > max_ ? max_ : v;
  lineEdit()->setText(QString::number(clamped));
}

void SpinEdit::stepBy(int steps) {
  // Stepping starts from the text as read, not yet clamped: a typed value
  // beyond the range steps from where it stands and then lands in range.
  const std::optional<int> typed = ParseInteger(text());
  const long long from = typed ? *typed : min_;
  setValue(from + (long long)steps * increment_);
}

QValidator::State SpinEdit::validate(QString &input, int &) const {
  const QChar separator = LocaleDecimalSeparator();
  for (const QChar c : input) {
    const bool digit = c >= u'0' && c <= u'9';
    if (!digit && c != u'+' && c != u'-' && c != separator)
      return QValidator::Invalid;
  }
  return QValidator::Acceptable;
}

void SpinEdit::fixup(QString &) const {}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
  return StepUpEnabled | StepDownEnabled;
}

void SpinEdit::focusOutEvent(QFocusEvent *event) {
  QAbstractSpinBox::focusOutEvent(event);
  if (!IsFieldExit(event->reason()))
    return;
  const std::optional<int> typed = ParseInteger(text());
  if (typed && (*typed < min_ || *typed > max_))
    setValue(*typed);
}

void SpinEdit::keyPressEvent(QKeyEvent *event) {
  // Enter is refused like any other key that cannot be typed here.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QAbstractSpinBox::keyPressEvent(event);
}

} // namespace tavolin
