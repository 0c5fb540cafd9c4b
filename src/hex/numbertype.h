#pragma once
// The seven number types of a column or row number, in index order: the
// display text (the list item) and the short code (the command-line form).

#include <QString>
#include <array>

namespace tavolin {

struct NumberType {
  const char *display;
  const char *code;
};

inline constexpr std::array<NumberType, 7> kNumberTypes = {{
    {"01,02...", "01"},
    {"001,002...", "001"},
    {"1,2...", "1"},
    {"A,B...Z,AA,AB...", "A"},
    {"AA,AB...", "AA"},
    {"0,1...9,A,B...F,10...", "0x0"},
    {"00,01...09,0A,0B...0F,10...", "0x00"},
}};

// The display text of a type index; indices outside 0..6 give the first.
QString NumberTypeDisplay(int index);

} // namespace tavolin
