#pragma once
// Where a bitmap drawn band by band goes: a file format that takes the
// bitmap's rows a band at a time, in the order the format stores them.

#include <QImage>
#include <cstdint>

namespace tavolin {

// A resolution in dots per inch as the files state it: whole pixels per
// metre, the nearest to dotsPerInch / 0.0254 (300 dpi: 11811).
inline std::uint32_t PixelsPerMetre(int dotsPerInch) {
  return std::uint32_t((std::int64_t(dotsPerInch) * 10000 + 127) / 254);
}

class BandWriter {
public:
  enum class Order { TopDown, BottomUp };

  virtual ~BandWriter() = default;

  // The order in which the bands must arrive: top band first or bottom band
  // first. Within a band the rows are always the image's, top to bottom.
  virtual Order BandOrder() const = 0;

  // Whether the file keeps the pixels' alpha: its bands then come
  // premultiplied (Format_ARGB32_Premultiplied) on a ground that may be
  // transparent; otherwise they are opaque: Format_RGB32, or
  // Format_Grayscale8 for a sheet in greys alone.
  virtual bool TakesAlpha() const { return false; }

  // Appends one band, as wide as the bitmap, in BandOrder. Throws
  // FileCreateError on a failed write.
  virtual void WriteBand(const QImage &band) = 0;
};

} // namespace tavolin
