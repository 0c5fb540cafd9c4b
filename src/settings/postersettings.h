#pragma once
// How a sheet larger than the paper is split over pages: the strip that
// neighbouring pages share, and, for a PDF, the paper of its pages.

#include "settings/papersize.h"

#include <optional>

namespace tavolin {

struct PosterSettings {
  // The width of the strip neighbouring pages both show, in millimetres,
  // 0 to 50.
  double overlapMm = 10;
  // The paper of a PDF poster; none writes the sheet as one page of its
  // own size.
  std::optional<PaperSize> paper;

  bool operator==(const PosterSettings &) const = default;
};

} // namespace tavolin
