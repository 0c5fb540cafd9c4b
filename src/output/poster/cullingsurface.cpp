/*
 * Compares the bounding box of each shape with the widened rectangle and drops the call when the
 * two do not meet. The pen position is tracked here as well, because a dropped line leaves the
 * inner surface's position behind. LineTo therefore sends a MoveTo first unless its previous line
 * was passed on from the same point.
 */
#include "cullingsurface.h"

#include <algorithm>

namespace tavolin {

CullingSurface::CullingSurface(Surface &inner, const QRect &visible, int margin)
    : inner_(inner), reach_(visible.adjusted(-margin, -margin, margin, margin)) {}

bool CullingSurface::Reaches(int x1, int y1, int x2, int y2) const {
  // QRect's right() and bottom() are the last units inside it, so a box that only touches them
  // still counts.
  return std::max(x1, x2) >= reach_.left() && std::min(x1, x2) <= reach_.right() &&
         std::max(y1, y2) >= reach_.top() && std::min(y1, y2) <= reach_.bottom();
}

// The move is passed on with the next line that is.
void CullingSurface::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
  innerAt_ = false;
}

void CullingSurface::LineTo(int x, int y) {
  if (Reaches(x_, y_, x, y)) {
    if (!innerAt_)
      inner_.MoveTo(x_, y_);
    inner_.LineTo(x, y);
    innerAt_ = true;
  } else {
    innerAt_ = false;
  }
  x_ = x;
  y_ = y;
}

void CullingSurface::Ellipse(int x1, int y1, int x2, int y2) {
  if (Reaches(x1, y1, x2, y2))
    inner_.Ellipse(x1, y1, x2, y2);
}

void CullingSurface::FillRectangle(int x1, int y1, int x2, int y2) {
  if (Reaches(x1, y1, x2, y2))
    inner_.FillRectangle(x1, y1, x2, y2);
}

void CullingSurface::TextOut(int x, int y, const QString &text) {
  if (Reaches(x, y, x + inner_.TextWidth(text), y + inner_.TextHeight(text)))
    inner_.TextOut(x, y, text);
}

} // namespace tavolin
