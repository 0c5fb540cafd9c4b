#pragma once
// Pitches that are not whole numbers of their unit: the length of the
// --pitch option, read exactly as a decimal or a fraction, and the word that
// writes a field's pitch back.

#include <QString>
#include <optional>

namespace tavolin {

enum class LengthUnit { Millimetre, Inch, Pixel };

// A positive length num / den of unit, exactly as typed.
struct PitchLength {
  long long num = 0;
  long long den = 1;
  LengthUnit unit = LengthUnit::Millimetre;

  bool operator==(const PitchLength &) const = default;
};

// Digits with at most three decimals, or a fraction of two whole numbers
// "A/B", then "mm", "in" or "px"; no blanks, no sign. Nothing for any other
// text, for 0 and for a denominator of 0.
std::optional<PitchLength> ParsePitchLength(const QString &text);

// The length in millimetres, hundredths of an inch or pixels, by its unit.
long double FieldValue(const PitchLength &length);

// Pixels at dotsPerInch for a length in millimetres or inches; the length
// itself in pixels.
long double PixelsAt(const PitchLength &length, int dotsPerInch);

// A field's pitch (millimetres, hundredths of an inch or pixels) as the
// --pitch value that reads back to it: up to three decimals of the field's
// unit in millimetres and pixels; in inches up to three decimals or else the
// exact fraction of the hundredths' thousandths. Empty for a whole number.
QString PitchWord(long double value, LengthUnit unit);

} // namespace tavolin
