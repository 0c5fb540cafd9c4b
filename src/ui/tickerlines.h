#pragma once
// The About box's ticker: 29 lines shown one at a time. Three groups of
// announcements (lines 0-2, 4-9, 25-28); lines 11-13 repeat 0-2 and 15-20
// repeat 4-9; lines 3, 10, 14 and 21-24 are empty and blank the ticker.

#include <QString>
#include <array>

namespace tavolin {

inline constexpr int kTickerLineCount = 29;

const std::array<QString, kTickerLineCount> &TickerLines();

} // namespace tavolin
