#pragma once
// The windows' fonts: "ＭＳ Ｐゴシック" at a character height in pixels.

#include <QFont>

namespace tavolin {

inline constexpr const char *kWindowFace = "ＭＳ Ｐゴシック";

// The window font with the given character (em) height in pixels.
QFont WindowFont(int pixelHeight, bool bold = false);

} // namespace tavolin
