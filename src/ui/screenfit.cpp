#include "screenfit.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tavolin {

namespace {

// A frame of usual size: borders of 4 pixels and a caption of 30.
constexpr QMargins kFrameAllowance(4, 30, 4, 4);

QMargins FrameOf(const QWidget *window) {
  const QRect inner = window->geometry();
  const QRect outer = window->frameGeometry();
  const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  // A window system that has not framed the window yet reports none.
  return frame.isNull() ? kFrameAllowance : frame;
}

} // namespace

void FitIntoAvailableArea(QWidget *window) {
  const QScreen *screen = window->screen();
  if (screen == nullptr)
    screen = QGuiApplication::primaryScreen();
  if (screen == nullptr)
    return;
  const QRect area = screen->availableGeometry();
  const QMargins frame = FrameOf(window);
  const QSize room = area.size().shrunkBy(frame);
  const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
  const bool shrunk = size != window->size();
  if (shrunk)
    window->resize(size);

  const QSize outer = size.grownBy(frame);
  const bool placed = window->testAttribute(Qt::WA_Moved);
  QPoint at = window->frameGeometry().topLeft();
  if (!shrunk && !(placed && !area.contains(QRect(at, outer))))
    return;
  if (!placed)
    at = area.topLeft() + QPoint((area.width() - outer.width()) / 2,
                                 (area.height() - outer.height()) / 2);
  at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
  at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
  // The client area's place, below and beside the frame: a window system
  // that has not framed the window yet would take a frame position for the
  // client's and push the caption off the screen.
  window->setGeometry(QRect(at + QPoint(frame.left(), frame.top()), size));
}

} // namespace tavolin
