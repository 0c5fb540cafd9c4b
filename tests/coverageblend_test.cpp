// Text is mixed into the image by its coverage: each channel becomes
// (colour * a + pixel * (255 - a)) / 255 rounded to nearest, whatever the
// width of the area and whichever vector instructions do the work.

#include "output/raster/coverageblend.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace tavolin {
namespace {

std::uint32_t Expected(std::uint32_t colour, std::uint32_t pixel, int a) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int f = int(colour >> shift) & 0xFF, d = int(pixel >> shift) & 0xFF;
    const long v = std::lround((f * a + d * (255 - a)) / 255.0);
    out |= std::uint32_t(v) << shift;
  }
  return out;
}

// Areas of every width up to a few vector widths, coverage with runs of
// nothing and of full ink as glyphs have, inside wider rows whose other
// pixels must stay as they were; odd heights leave a row over where rows
// are mixed in pairs. Pixel is a 32-bit pixel or a grey level.
template <class Pixel, class Blend> void CheckEveryWidth(unsigned seed, Blend blend) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> byte(0, 255), kind(0, 3);
  std::uniform_int_distribution<std::uint32_t> word;
  constexpr std::uint32_t kMask = Pixel(~0u);
  for (const std::int64_t height : {1, 3, 4}) {
    constexpr std::int64_t kMargin = 5;
    for (std::int64_t width = 0; width <= 35; ++width) {
      const std::int64_t stride = width + 2 * kMargin;
      const std::int64_t coverStride = width + 3;
      std::vector<Pixel> pixels(std::size_t(stride * height));
      for (auto &p : pixels)
        p = Pixel(word(random));
      std::vector<std::uint8_t> cover(std::size_t(coverStride * height));
      for (auto &c : cover) {
        const int k = kind(random);
        c = std::uint8_t(k == 0 ? 0 : k == 1 ? 255 : byte(random));
      }
      const auto colour = Pixel(word(random));
      const std::vector<Pixel> before = pixels;
      blend(colour, pixels.data() + kMargin, stride, cover.data(), coverStride, width,
            height);
      for (std::int64_t y = 0; y < height; ++y)
        for (std::int64_t x = 0; x < stride; ++x) {
          const std::size_t i = std::size_t(y * stride + x);
          const std::int64_t cx = x - kMargin;
          const std::uint32_t want =
              cx >= 0 && cx < width
                  ? Expected(colour, before[i], cover[std::size_t(y * coverStride + cx)]) & kMask
                  : before[i];
          ASSERT_EQ(pixels[i], want)
              << "width " << width << ", height " << height << " at " << x << ", " << y;
        }
    }
  }
}

TEST(CoverageBlend, EveryPixelIsTheRoundedMixAndNothingElseChanges) {
  CheckEveryWidth<std::uint32_t>(7, BlendCoverage);
}

// The grey mix is the same arithmetic on one byte per pixel.
TEST(CoverageBlend, GreyPixelsTakeTheRoundedMixToo) {
  CheckEveryWidth<std::uint8_t>(11, BlendCoverageGrey);
}

} // namespace
} // namespace tavolin
