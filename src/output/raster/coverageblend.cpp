#include "coverageblend.h"

#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TAVOLIN_X86 1
#endif

namespace tavolin {

namespace {

using i64 = std::int64_t;

// With t = f * a + d * (255 - a) + 128 (at most 65153, so two channels
// share a 32-bit word, and one fits a 16-bit lane), the rounded quotient
// by 255 is (t + (t >> 8)) >> 8.
inline std::uint32_t Mix(std::uint32_t f, std::uint32_t d, std::uint32_t a) {
  const std::uint32_t na = 255 - a;
  std::uint32_t rb = (f & 0xFF00FFu) * a + (d & 0xFF00FFu) * na + 0x800080u;
  rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  std::uint32_t ag =
      ((f >> 8) & 0xFF00FFu) * a + ((d >> 8) & 0xFF00FFu) * na + 0x800080u;
  ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

inline void MixOne(std::uint32_t f, std::uint32_t *dst, std::uint32_t a) {
  if (a == 255)
    *dst = f;
  else if (a != 0)
    *dst = Mix(f, *dst, a);
}

#ifdef TAVOLIN_X86

// Mix for four pixels at once, in 16-bit lanes.
inline void MixFour(std::uint32_t f, std::uint32_t *dst,
                    const std::uint8_t *cover) {
  std::uint32_t four;
  std::memcpy(&four, cover, 4);
  if (four == 0)
    return;
  if (four == 0xFFFFFFFFu) { // inside a character's ink
    _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_set1_epi32(int(f)));
    return;
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
  const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(int(f)), zero);
  __m128i a = _mm_cvtsi32_si128(int(four));
  a = _mm_unpacklo_epi8(a, a);
  a = _mm_unpacklo_epi16(a, a); // each coverage byte four times
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst));
  auto mix = [&](__m128i a16, __m128i d16) {
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(colour, a16),
                              _mm_mullo_epi16(d16, _mm_sub_epi16(full, a16)));
    t = _mm_add_epi16(t, half);
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
  };
  const __m128i low = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(d, zero));
  const __m128i high = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(d, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(low, high));
}

void BlendSse2(std::uint32_t f, std::uint32_t *pixels, i64 pixelStride,
               const std::uint8_t *coverage, i64 coverageStride, i64 width,
               i64 height) {
  for (i64 y = 0; y < height; ++y) {
    std::uint32_t *dst = pixels + y * pixelStride;
    const std::uint8_t *cover = coverage + y * coverageStride;
    i64 n = width;
    for (; n >= 4; n -= 4, cover += 4, dst += 4)
      MixFour(f, dst, cover);
    for (; n > 0; --n, ++cover, ++dst)
      MixOne(f, dst, *cover);
  }
}

#define TAVOLIN_AVX2 __attribute__((target("avx2")))

// Mix in 16-bit lanes, each holding a channel of a pixel.
TAVOLIN_AVX2 inline __m256i MixLanes(__m256i colour, __m256i a16,
                                     __m256i d16) {
  const __m256i full = _mm256_set1_epi16(255), half = _mm256_set1_epi16(128);
  __m256i t = _mm256_add_epi16(
      _mm256_mullo_epi16(colour, a16),
      _mm256_mullo_epi16(d16, _mm256_sub_epi16(full, a16)));
  t = _mm256_add_epi16(t, half);
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Mix for eight pixels at once: the same arithmetic in lanes twice as
// wide; then four, then one at a time.
TAVOLIN_AVX2 void BlendAvx2(std::uint32_t f, std::uint32_t *pixels,
                            i64 pixelStride, const std::uint8_t *coverage,
                            i64 coverageStride, i64 width, i64 height) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i colour = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(f)), zero);
  // Each coverage byte four times: pixels 0-3 in the low half, 4-7 in the
  // high one, as the halves are unpacked.
  const __m256i spread = _mm256_setr_epi8(
      0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
      4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  for (i64 y = 0; y < height; ++y) {
    std::uint32_t *dst = pixels + y * pixelStride;
    const std::uint8_t *cover = coverage + y * coverageStride;
    i64 n = width;
    // No test of the coverage or the pixels: where labels overlap they
    // change from one group to the next, and a mispredicted branch costs
    // more than the mix. Coverage 0 leaves the pixel and 255 gives the
    // colour, so the mix serves every group.
    for (; n >= 8; n -= 8, cover += 8, dst += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, cover, 8);
      auto *out = reinterpret_cast<__m256i *>(dst);
      const __m256i a = _mm256_shuffle_epi8(
          _mm256_set1_epi64x(static_cast<long long>(eight)), spread);
      const __m256i d = _mm256_loadu_si256(out);
      const __m256i low = MixLanes(colour, _mm256_unpacklo_epi8(a, zero),
                                   _mm256_unpacklo_epi8(d, zero));
      const __m256i high = MixLanes(colour, _mm256_unpackhi_epi8(a, zero),
                                    _mm256_unpackhi_epi8(d, zero));
      _mm256_storeu_si256(out, _mm256_packus_epi16(low, high));
    }
    for (; n >= 4; n -= 4, cover += 4, dst += 4)
      MixFour(f, dst, cover);
    for (; n > 0; --n, ++cover, ++dst)
      MixOne(f, dst, *cover);
  }
}

using Blender = void (*)(std::uint32_t, std::uint32_t *, i64,
                         const std::uint8_t *, i64, i64, i64);

Blender Chosen() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? BlendAvx2 : BlendSse2;
}

#endif

#ifdef TAVOLIN_X86

// Mix for eight grey pixels at once, in 16-bit lanes.
inline __m128i MixGreyEight(__m128i level, __m128i cover, __m128i pixels) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
  const __m128i a = _mm_unpacklo_epi8(cover, zero);
  const __m128i d = _mm_unpacklo_epi8(pixels, zero);
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(level, a),
                            _mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
  t = _mm_add_epi16(t, half);
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Rows of eight grey pixels two at a time, in the sixteen 16-bit lanes
// of one register: a character's row is usually eight pixels or less.
TAVOLIN_AVX2 void BlendGreyRowsOfEightAvx2(std::uint8_t level, std::uint8_t *pixels,
                                          i64 pixelStride, const std::uint8_t *coverage,
                                          i64 coverageStride, i64 height) {
  const __m256i colour = _mm256_set1_epi16(level);
  const __m256i full = _mm256_set1_epi16(255), half = _mm256_set1_epi16(128);
  auto load = [](const std::uint8_t *at) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(at));
  };
  i64 y = 0;
  for (; y + 2 <= height; y += 2) {
    std::uint8_t *first = pixels + y * pixelStride, *second = first + pixelStride;
    const std::uint8_t *cover = coverage + y * coverageStride;
    const __m256i a = _mm256_cvtepu8_epi16(
        _mm_unpacklo_epi64(load(cover), load(cover + coverageStride)));
    const __m256i d = _mm256_cvtepu8_epi16(_mm_unpacklo_epi64(load(first), load(second)));
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(colour, a),
                                 _mm256_mullo_epi16(d, _mm256_sub_epi16(full, a)));
    t = _mm256_add_epi16(t, half);
    t = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    const __m128i out =
        _mm_packus_epi16(_mm256_castsi256_si128(t), _mm256_extracti128_si256(t, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(first), out);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(second), _mm_unpackhi_epi64(out, out));
  }
  if (y < height) {
    std::uint8_t *row = pixels + y * pixelStride;
    const __m128i mixed = MixGreyEight(_mm_set1_epi16(level),
                                       load(coverage + y * coverageStride), load(row));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(row), _mm_packus_epi16(mixed, mixed));
  }
}

#endif

} // namespace

void BlendCoverageGrey(std::uint8_t level, std::uint8_t *pixels,
                       i64 pixelStride, const std::uint8_t *coverage,
                       i64 coverageStride, i64 width, i64 height) {
#ifdef TAVOLIN_X86
  static const bool avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  if (width == 8 && avx2) {
    BlendGreyRowsOfEightAvx2(level, pixels, pixelStride, coverage, coverageStride, height);
    return;
  }
#endif
  for (i64 y = 0; y < height; ++y) {
    std::uint8_t *dst = pixels + y * pixelStride;
    const std::uint8_t *cover = coverage + y * coverageStride;
    i64 n = width;
#ifdef TAVOLIN_X86
    // As in the 32-bit mix, no test per group: coverage 0 and 255 come
    // out of the arithmetic right.
    const __m128i colour = _mm_set1_epi16(level);
    for (; n >= 16; n -= 16, cover += 16, dst += 16) {
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(cover));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst));
      const __m128i low = MixGreyEight(colour, c, d);
      const __m128i high =
          MixGreyEight(colour, _mm_unpackhi_epi64(c, c), _mm_unpackhi_epi64(d, d));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(low, high));
    }
    for (; n >= 8; n -= 8, cover += 8, dst += 8) {
      const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(cover));
      const __m128i d = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(dst));
      const __m128i mixed = MixGreyEight(colour, c, d);
      _mm_storel_epi64(reinterpret_cast<__m128i *>(dst), _mm_packus_epi16(mixed, mixed));
    }
#endif
    for (; n > 0; --n, ++cover, ++dst) {
      const std::uint32_t a = *cover;
      const std::uint32_t t = level * a + *dst * (255 - a) + 128;
      *dst = std::uint8_t((t + (t >> 8)) >> 8);
    }
  }
}

void BlendCoverage(std::uint32_t colour, std::uint32_t *pixels,
                   i64 pixelStride, const std::uint8_t *coverage,
                   i64 coverageStride, i64 width, i64 height) {
#ifdef TAVOLIN_X86
  static const Blender blend = Chosen();
  blend(colour, pixels, pixelStride, coverage, coverageStride, width, height);
#else
  for (i64 y = 0; y < height; ++y)
    for (i64 x = 0; x < width; ++x)
      MixOne(colour, pixels + y * pixelStride + x,
             coverage[y * coverageStride + x]);
#endif
}

} // namespace tavolin
