#pragma once
// How a sheet larger than the paper is split over pages: the strip that
// neighbouring pages share, and, for a PDF, the paper of its pages.

#include "settings/papersize.h"

#include <optional>

namespace tavolin {

// The overlap's range, in millimetres.
inline constexpr double kOverlapMinMm = 0;
inline constexpr double kOverlapMaxMm = 50;
inline constexpr double kOverlapDefaultMm = 10;

struct PosterSettings {
  // The width of the strip neighbouring pages both show, in millimetres,
  // 0 to 50.
  double overlapMm = kOverlapDefaultMm;
  // The paper of a PDF poster; none writes the sheet as one page of its
  // own size.
  std::optional<PaperSize> paper;

  bool operator==(const PosterSettings &) const = default;
};

} // namespace tavolin
