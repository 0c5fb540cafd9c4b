#pragma once
// The pixels of one band, had from the system at once and kept for every
// band a drawing thread draws. A band is drawn over many times (labels of a
// dense sheet overlap dozens of times), row after row of it at once, so its
// pages are asked for as huge pages where the system grants them: far fewer
// translation misses, and far fewer faults when it is first touched.

#include <QImage>
#include <cstddef>

namespace tavolin {

class BandMemory {
public:
  // width x rows pixels of a 32-bit format or Format_Grayscale8; Null()
  // when the memory cannot be had.
  BandMemory(int width, int rows, QImage::Format format);
  ~BandMemory();
  BandMemory(const BandMemory &) = delete;
  BandMemory &operator=(const BandMemory &) = delete;

  bool Null() const { return image_.isNull(); }
  // The band's image over this memory; valid while the BandMemory lives.
  QImage &Image() { return image_; }

private:
  void *memory_ = nullptr;
  std::size_t bytes_ = 0;
  QImage image_;
};

} // namespace tavolin
