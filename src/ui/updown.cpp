/*
 * Stacks two tool buttons and keeps the position they move. Clicks and the Up and Down keys both
 * end in Step(), which clamps, stores and then signals. A change of focus or size runs
 * PlaceButtons(), because the focus mark drawn by paintEvent() needs room that the buttons
 * otherwise cover.
 */
#include "updown.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

namespace tavolin {

namespace {

QToolButton *ArrowButton(QWidget *parent, Qt::ArrowType arrow) {
  auto *button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRepeat(true); // holding an arrow repeats the step
  // Clicking an arrow leaves the keyboard focus where it is.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

} // namespace

UpDown::UpDown(QWidget *parent)
    : QWidget(parent), up_(ArrowButton(this, Qt::UpArrow)),
      down_(ArrowButton(this, Qt::DownArrow)) {
  setFocusPolicy(Qt::TabFocus);
  connect(up_, &QToolButton::clicked, this, [this] { Step(Button::Up); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(Button::Down); });
}

// Clamps to the range in force now; later range changes do not move the position. With the default
// range 150 becomes 100, and raising the maximum to 200 afterwards leaves it at 100.
void UpDown::setPosition(int v) {
  position_ = v < min_ ? min_ : v > max_ ? max_ : v;
}

void UpDown::Step(Button button) {
  // The sum is made in long long, and the cast comes before the minus, so extreme positions and
  // increments cannot overflow an int.
  const long long step = button == Button::Up ? increment_ : -(long long)increment_;
  long long next = position_ + step;
  // From 95 with an increment of 10 and a maximum of 100, 105 becomes 100 and is signalled; the
  // next step finds no change and stays silent.
  next = next < min_ ? min_ : next > max_ ? max_ : next;
  if (next == position_)
    return;
  // Stored before the signal, so that a slot reading position() sees the new value.
  position_ = int(next);
  emit clicked(button);
}

void UpDown::resizeEvent(QResizeEvent *) { PlaceButtons(); }

void UpDown::PlaceButtons() {
  // With the focus, the arrows move in to leave room for the focus mark
  // around them (they cover the whole control otherwise).
  const int inset = hasFocus() ? kFocusInset : 0;
  const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
  const int upper = inner.height() / 2;
  up_->setGeometry(inner.x(), inner.y(), inner.width(), upper);
  // The lower button takes the odd pixel: a height of 21 splits into 10 and 11.
  down_->setGeometry(inner.x(), inner.y() + upper, inner.width(),
                     inner.height() - upper);
}

void UpDown::focusInEvent(QFocusEvent *event) {
  PlaceButtons();
  QWidget::focusInEvent(event);
  update();
}

void UpDown::focusOutEvent(QFocusEvent *event) {
  PlaceButtons();
  QWidget::focusOutEvent(event);
  update();
}

void UpDown::paintEvent(QPaintEvent *) {
  if (!hasFocus())
    return;
  QStylePainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  option.backgroundColor = palette().color(QPalette::Window);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void UpDown::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Up)
    Step(Button::Up);
  else if (event->key() == Qt::Key_Down)
    Step(Button::Down);
  else
    QWidget::keyPressEvent(event);
}

} // namespace tavolin
