#pragma once
// The embedding levels of a line of text, as the Unicode bidirectional
// algorithm gives them for text without explicit embeddings, overrides or
// isolates: 0 for left-to-right text in a left-to-right line, 1 for
// right-to-left text, 2 for left-to-right text and numbers inside a
// right-to-left stretch. The line's direction is that of its first strong
// character, as Qt takes it for text drawn at a point.

#include <vector>

namespace tavolin {

std::vector<int> BidiLevels(const std::vector<char32_t> &text);

// The order in which runs of these levels are drawn, left to right: the
// runs' indexes, reversed from the highest level down to the lowest odd
// one.
std::vector<int> VisualOrder(const std::vector<int> &runLevels);

} // namespace tavolin
