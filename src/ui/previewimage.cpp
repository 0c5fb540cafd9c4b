#include "previewimage.h"

#include <QPainter>
#include <cmath>

namespace tavolin {

QImage ResizedPicture(const QImage &picture, int width, int height) {
  QImage resized(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  resized.fill(Qt::white);
  if (!picture.isNull() && !resized.isNull()) {
    QPainter painter(&resized);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture);
  }
  return resized;
}

PreviewImage::PreviewImage(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PreviewImage::DeviceSize() const {
  const qreal ratio = devicePixelRatioF();
  return QSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
}

QImage &PreviewImage::Picture() {
  if (picture_.isNull() || picture_.size() != DeviceSize())
    FitPicture();
  return picture_;
}

void PreviewImage::FitPicture() {
  const QSize device = DeviceSize();
  if (picture_.size() == device && !picture_.isNull())
    return;
  picture_ = ResizedPicture(picture_, device.width(), device.height());
  update();
}

void PreviewImage::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  // The commands draw into the picture at one pixel a pixel; only the copy
  // that is shown says how many of them make one unit of the area.
  QImage shown = picture_;
  shown.setDevicePixelRatio(devicePixelRatioF());
  painter.drawImage(QPointF(0, 0), shown);
}

void PreviewImage::resizeEvent(QResizeEvent *) {
  emit resized();
}

} // namespace tavolin
