#pragma once
// How a sheet larger than the paper is split over pages: the strip that
// neighbouring pages share, for a PDF the paper of its pages, and how many
// pages the user accepts.

#include "settings/papersize.h"

#include <cstdint>
#include <optional>

namespace tavolin {

// The overlap's range, in millimetres.
inline constexpr double kOverlapMinMm = 0;
inline constexpr double kOverlapMaxMm = 50;
inline constexpr double kOverlapDefaultMm = 10;

// Pages a poster may take unless the user accepts more by number (a typo
// in the pitch must not send a ream to the printer): on a printer, and in
// a PDF file.
inline constexpr std::int64_t kPrinterPosterPages = 100;
inline constexpr std::int64_t kFilePosterPages = 2000;
// No poster takes more pages than this, accepted or not.
inline constexpr std::int64_t kMostPosterPages = 100000;

struct PosterSettings {
  // The width of the strip neighbouring pages both show, in millimetres,
  // 0 to 50.
  double overlapMm = kOverlapDefaultMm;
  // The paper of a PDF poster; none writes the sheet as one page of its
  // own size.
  std::optional<PaperSize> paper;
  // The most pages the user accepts, 1 to kMostPosterPages; none keeps the
  // target's own bound.
  std::optional<std::int64_t> maxPages;

  bool operator==(const PosterSettings &) const = default;
};

} // namespace tavolin
