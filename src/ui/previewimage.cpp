#include "previewimage.h"

#include <QPainter>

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

QImage &PreviewImage::Picture() {
  if (picture_.isNull() || picture_.size() != size())
    FitPicture();
  return picture_;
}

void PreviewImage::FitPicture() {
  if (picture_.size() == size() && !picture_.isNull())
    return;
  picture_ = ResizedPicture(picture_, width(), height());
  update();
}

void PreviewImage::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  painter.drawImage(0, 0, picture_);
}

void PreviewImage::resizeEvent(QResizeEvent *) {
  emit resized();
}

} // namespace tavolin
