#include "spinedit.h"

#include "focusexit.h"
#include "settings/numbertext.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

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

namespace {

// The text as a decimal with "." or the locale's separator, rounded to the
// places; nothing when it is no such number.
std::optional<double> TypedDecimal(const QString &text, int places) {
  QString plain = text;
  plain.replace(LocaleDecimalSeparator(), u'.');
  static const QRegularExpression kNumber(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]*)?$"));
  if (!kNumber.match(plain).hasMatch())
    return std::nullopt;
  const double scale = std::pow(10.0, places);
  return std::round(plain.toDouble() * scale) / scale;
}

} // namespace

double SpinEdit::decimalValue() const {
  if (decimals_ == 0)
    return value();
  const std::optional<double> typed = TypedDecimal(text(), decimals_);
  const double v = typed ? *typed : min_;
  return v < min_ ? min_ : v > max_ ? max_ : v;
}

void SpinEdit::setDecimalValue(double v) {
  const double clamped = v < min_ ? min_ : v > max_ ? max_ : v;
  QString text = QString::number(clamped, 'f', decimals_);
  if (text.contains(u'.')) {
    while (text.endsWith(u'0'))
      text.chop(1);
    if (text.endsWith(u'.'))
      text.chop(1);
  }
  lineEdit()->setText(text.replace(u'.', LocaleDecimalSeparator()));
}

void SpinEdit::stepBy(int steps) {
  if (decimals_ > 0) {
    const std::optional<double> typed = TypedDecimal(text(), decimals_);
    setDecimalValue((typed ? *typed : min_) + double(steps) * increment_);
    return;
  }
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
    const bool point = c == separator || (decimals_ > 0 && c == u'.');
    if (!digit && c != u'+' && c != u'-' && !point)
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
  if (decimals_ > 0) {
    const std::optional<double> typed = TypedDecimal(text(), decimals_);
    if (typed && (*typed < min_ || *typed > max_))
      setDecimalValue(*typed);
    return;
  }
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
