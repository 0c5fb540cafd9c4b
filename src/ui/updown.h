#pragma once
// A pair of arrow buttons holding a position of their own, bound to no
// field. A click moves the position by the increment within the range; a
// step that would pass an end stops there, and there is no wrapping. The
// click signal is raised only when the position actually changed; setting
// the position from code raises nothing. With the keyboard focus, which the
// Up and Down keys use, a focus mark is drawn around the arrows.

#include <QWidget>

class QToolButton;

namespace tavolin {

class UpDown : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
  Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
  Q_PROPERTY(int position READ position WRITE setPosition)
  Q_PROPERTY(int increment READ increment WRITE setIncrement)

public:
  enum class Button { Up, Down };

  explicit UpDown(QWidget *parent = nullptr);

  int minValue() const { return min_; }
  int maxValue() const { return max_; }
  int position() const { return position_; }
  int increment() const { return increment_; }
  void setMinValue(int v) { min_ = v; }
  void setMaxValue(int v) { max_ = v; }
  void setPosition(int v);
  void setIncrement(int v) { increment_ = v; }

  // What a click on one arrow does.
  void Step(Button button);

  QToolButton *UpButton() const { return up_; }
  QToolButton *DownButton() const { return down_; }

signals:
  void clicked(tavolin::UpDown::Button button);

protected:
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  static constexpr int kFocusInset = 2;
  void PlaceButtons();

  QToolButton *up_;
  QToolButton *down_;
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int increment_ = 1;
};

} // namespace tavolin
