/*
 * Builds the program's icon with QPainter at four sizes, each drawn separately so that the outline
 * is not scaled from another picture.
 */
#include "programicon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>

namespace tavolin {

namespace {

QPixmap HexagonPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const double c = size / 2.0;
  // The factor leaves room for half the outline: at size 64 the radius is 29.44 and the pen 4
  // wide, so the drawing reaches 31.44 of the 32 there are.
  const double r = size * 0.46;
  QPolygonF hexagon;
  for (int k = 0; k < 6; ++k) {
    const double a = M_PI / 3 * k;
    hexagon << QPointF(c + r * std::cos(a), c + r * std::sin(a));
  }
  painter.setPen(QPen(Qt::black, std::max(1.0, size / 16.0)));
  painter.setBrush(QColor(0xf0, 0xe0, 0xb0));
  painter.drawPolygon(hexagon);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawEllipse(QPointF(c, c), size / 10.0, size / 10.0);
  return pixmap;
}

} // namespace

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64})
    icon.addPixmap(HexagonPixmap(size));
  return icon;
}

} // namespace tavolin
