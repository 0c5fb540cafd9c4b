#pragma once
// Text in the Windows Japanese code page (CP932), as the program writes it
// into files and counts it in the window: one conversion for both, so that
// what a field lets through is what a file receives.
//
// Linux's Japanese text follows the JIS mapping for a few characters where
// the code page has the Microsoft one; these go to the code page's character
// of the same shape: U+301C "〜" to 81 60, U+2016 "‖" to 81 61, U+2212 "−"
// to 81 7C, U+00A2 "¢" to 81 91, U+00A3 "£" to 81 92, U+00AC "¬" to 81 CA,
// U+2014 "—" to 81 5C. Any other character the code page lacks (accented
// letters, "€", emoji, a lone surrogate) becomes "?".

#include <QByteArray>
#include <QString>
#include <vector>

namespace tavolin {

// The text's bytes, and the number of bytes of each UTF-16 code unit in
// them (the second unit of a surrogate pair takes 0).
struct Cp932Text {
  QByteArray bytes;
  std::vector<int> unitBytes;
};
Cp932Text ToCp932(const QString &text);

// The length of ToCp932(text).bytes.
int Cp932Length(const QString &text);

} // namespace tavolin
