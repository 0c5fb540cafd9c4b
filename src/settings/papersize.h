#pragma once
// Paper sizes by name ("A4", "A3", "A5", "Letter", "Legal", in any case) or
// as "WxHmm", width by height in millimetres.

#include <QSizeF>
#include <QString>
#include <optional>

namespace tavolin {

// The sides a paper given as "WxHmm" may have, in millimetres.
inline constexpr double kPaperMinSideMm = 50;
inline constexpr double kPaperMaxSideMm = 5000;

struct PaperSize {
  QString text;  // as written back: the name, or "WxHmm"
  QSizeF sizeMm; // width x height, upright for the names

  bool operator==(const PaperSize &) const = default;
};

// The paper the text names; nothing for an unknown name, a malformed size
// or a side outside 50 to 5000 mm.
std::optional<PaperSize> ParsePaperSize(const QString &text);

} // namespace tavolin
