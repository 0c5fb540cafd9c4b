#pragma once
// The number font as a plain value. A negative size (in points) is the
// height of the whole character cell, a positive one the character height.

#include <QString>

namespace tavolin {

inline constexpr int kShiftJisCharset = 128;

struct FontSpec {
  QString face = QStringLiteral("ＭＳ Ｐゴシック");
  int size = 9;
  bool bold = false;
  bool italic = false;
  int charset = kShiftJisCharset;

  bool operator==(const FontSpec &) const = default;
};

} // namespace tavolin
