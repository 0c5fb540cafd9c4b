#pragma once
// The preview area: shows the preview picture at its top-left corner at the
// picture's own size. The picture is made white with the area's size when it
// is first needed; resizing keeps the old pixels at the top-left, cropped or
// widened with white, and never redraws the grid.
//
// The picture has one pixel for each device pixel of the area: at a scale
// of 1.5 an area of 200 × 100 holds a picture of 300 × 150, drawn at the
// screen's own pixels and shown without any resampling, so lines stay one
// pixel wide and a bitmap's preview shows the bitmap's own pixels.

#include <QImage>
#include <QWidget>

namespace tavolin {

class PreviewImage : public QWidget {
  Q_OBJECT

public:
  explicit PreviewImage(QWidget *parent = nullptr);

  // The picture the commands draw into, made first if needed.
  QImage &Picture();
  const QImage &Picture() const { return picture_; }

  // Brings the picture to the area's size in device pixels (crop, or widen
  // with white).
  void FitPicture();

  // The area's size in device pixels.
  QSize DeviceSize() const;

signals:
  void resized();

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  QImage picture_;
};

// The picture at a new size: the old pixels at the top-left, new area white.
QImage ResizedPicture(const QImage &picture, int width, int height);

} // namespace tavolin
