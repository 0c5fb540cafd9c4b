#pragma once
// Mixes a colour into an area of 32-bit pixels by an area of coverage
// values, as text is drawn: coverage a of 255 gives each of the four
// channels (colour * a + pixel * (255 - a)) / 255, rounded to nearest.
// Coverage 0 leaves the pixel and 255 gives the colour.
//
// The result is the same on every processor; one with wider vector
// instructions only gets there sooner.

#include <cstdint>

namespace tavolin {

// width x height pixels from pixels (rows pixelStride pixels apart), by as
// many coverage values from coverage (rows coverageStride bytes apart).
void BlendCoverage(std::uint32_t colour, std::uint32_t *pixels,
                   std::int64_t pixelStride, const std::uint8_t *coverage,
                   std::int64_t coverageStride, std::int64_t width,
                   std::int64_t height);

// The same mix for an image of one channel, a byte per pixel: the grey
// level of a sheet drawn in greys alone, which every channel of the 32-bit
// image would hold alike.
void BlendCoverageGrey(std::uint8_t level, std::uint8_t *pixels,
                       std::int64_t pixelStride, const std::uint8_t *coverage,
                       std::int64_t coverageStride, std::int64_t width,
                       std::int64_t height);

} // namespace tavolin
