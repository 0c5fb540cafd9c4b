#pragma once
// An integer field with a pair of arrows. Its value is its text read as a
// decimal integer, or the minimum when the text is no integer. Only digits,
// "+", "-" and the decimal separator can be typed. The arrows and the Up and
// Down keys set the value to the value plus or minus the increment; every
// setting of the value clamps it to the range. Leaving the field rewrites an
// integer outside the range clamped; text that is no integer stays as typed.
// A field given decimals reads and writes its value with up to that many
// places, behind the locale's separator or ".".

#include <QAbstractSpinBox>

namespace tavolin {

class SpinEdit : public QAbstractSpinBox {
  Q_OBJECT
  Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
  Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
  Q_PROPERTY(int increment READ increment WRITE setIncrement)
  Q_PROPERTY(int value READ value WRITE setValue)

public:
  explicit SpinEdit(QWidget *parent = nullptr);

  int minValue() const { return min_; }
  int maxValue() const { return max_; }
  int increment() const { return increment_; }
  void setMinValue(int v) { min_ = v; }
  void setMaxValue(int v) { max_ = v; }
  void setIncrement(int v) { increment_ = v; }
  int decimals() const { return decimals_; }
  void setDecimals(int places) { decimals_ = places; }

  // The text read by the rule above, within the range.
  int value() const;
  // Clamps and writes the value as text.
  void setValue(long long v);
  // The text read as a decimal rounded to decimals() places, or the minimum
  // when it is no number; within the range.
  double decimalValue() const;
  // Clamps and writes the value with up to decimals() places.
  void setDecimalValue(double v);

  void stepBy(int steps) override;
  QValidator::State validate(QString &input, int &pos) const override;
  void fixup(QString &input) const override;

protected:
  StepEnabled stepEnabled() const override;
  void focusOutEvent(QFocusEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  int min_ = 0;
  int max_ = 100;
  int increment_ = 1;
  int decimals_ = 0;
};

} // namespace tavolin
