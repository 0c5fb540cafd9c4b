/*
 * Turns a line of characters into embedding levels, and the levels of its runs into the order they
 * are drawn in. BidiLevels sorts characters into a few kinds, finds the line's direction, then
 * rewrites the kinds in place, first marks and numbers, then neutrals, before it reads the levels
 * off. The passes depend on that order, as neutrals look at neighbours already settled.
 * VisualOrder works on whole runs, one level for each, not on characters.
 */
#include "pdffontbidi.h"

#include <QChar>
#include <algorithm>

namespace tavolin {

namespace {

enum class Kind { L, R, AL, EN, AN, Mark, Neutral };

Kind KindOf(char32_t c) {
  switch (QChar::direction(c)) {
  case QChar::DirL:
    return Kind::L;
  case QChar::DirR:
    return Kind::R;
  case QChar::DirAL:
    return Kind::AL;
  case QChar::DirEN:
    return Kind::EN;
  case QChar::DirAN:
    return Kind::AN;
  case QChar::DirNSM:
    return Kind::Mark;
  default:
    return Kind::Neutral;
  }
}

} // namespace

std::vector<int> BidiLevels(const std::vector<char32_t> &text) {
  const std::size_t n = text.size();
  std::vector<Kind> kinds(n);
  for (std::size_t i = 0; i < n; ++i)
    kinds[i] = KindOf(text[i]);
  // Stays 0 when the text has no letter with a direction, so "12" alone counts as left-to-right
  // text and gets levels 0 0.
  int paragraph = 0;
  for (const Kind k : kinds)
    if (k == Kind::L || k == Kind::R || k == Kind::AL) {
      paragraph = k == Kind::L ? 0 : 1;
      break;
    }
  // A mark takes its base's kind; a number after Arabic letters is an
  // Arabic number, after Latin ones Latin text; AL is R from here on.
  Kind strong = paragraph ? Kind::R : Kind::L;
  for (std::size_t i = 0; i < n; ++i) {
    Kind &k = kinds[i];
    // The character before has been settled by this same pass, so a row of marks all take the
    // base's kind. A mark with no base, at the start, is neutral.
    if (k == Kind::Mark)
      k = i > 0 ? kinds[i - 1] : Kind::Neutral;
    if (k == Kind::L || k == Kind::R || k == Kind::AL)
      strong = k;
    if (k == Kind::EN && strong == Kind::AL)
      k = Kind::AN;
    else if (k == Kind::EN && strong == Kind::L)
      k = Kind::L;
    if (k == Kind::AL)
      k = Kind::R;
  }
  // Neutrals between two of one direction take it (numbers count as
  // right-to-left); others take the line's.
  const auto direction = [](Kind k) { return k == Kind::L ? 0 : 1; };
  for (std::size_t i = 0; i < n;) {
    if (kinds[i] != Kind::Neutral) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < n && kinds[end] == Kind::Neutral)
      ++end;
    // A stretch of neutrals is settled as one. Neither neighbour can be neutral, and at an end of
    // the text the line's direction stands in. In a right-to-left line, a blank between a Hebrew
    // letter and a number becomes R, and so does one between that number and a Latin letter.
    const int before = i > 0 ? direction(kinds[i - 1]) : paragraph;
    const int after = end < n ? direction(kinds[end]) : paragraph;
    const Kind taken = before == after ? (before ? Kind::R : Kind::L)
                                       : (paragraph ? Kind::R : Kind::L);
    std::fill(kinds.begin() + std::ptrdiff_t(i), kinds.begin() + std::ptrdiff_t(end), taken);
    i = end;
  }
  std::vector<int> levels(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Kind k = kinds[i];
    // The third case here is a number that did not follow Latin text; one that did is L by now and
    // gets 0.
    if (paragraph == 0)
      levels[i] = k == Kind::L ? 0 : k == Kind::R ? 1 : 2;
    else
      levels[i] = k == Kind::R ? 1 : 2;
  }
  return levels;
}

std::vector<int> VisualOrder(const std::vector<int> &runLevels) {
  std::vector<int> order(runLevels.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = int(i);
  if (runLevels.empty())
    return order;
  const int highest = *std::max_element(runLevels.begin(), runLevels.end());
  // Runs are looked up through order, so each pass sees them where the last one left them. Levels
  // 1 2 2 go from 0 1 2 to 0 2 1 at level 2, then to 1 2 0 at level 1: the two inner runs are back
  // in reading order, left of the first.
  for (int level = highest; level >= 1; --level) {
    for (std::size_t i = 0; i < order.size();) {
      if (runLevels[std::size_t(order[i])] < level) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < order.size() && runLevels[std::size_t(order[end])] >= level)
        ++end;
      std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(end));
      i = end;
    }
  }
  return order;
}

} // namespace tavolin
