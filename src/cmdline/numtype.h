#pragma once
// Number types on the command line: short code to index and back.

#include <QString>

namespace tavolin {

// Upper-cases a to z only.
QString Capitalised(const QString &text);

// The index 0..6 of a short code read in any case; anything else gives 0.
int NumTypeIndex(const QString &code);

// The short code of an index ("0x0" and "0x00" with a small x); an index
// outside 0..6 gives "01".
QString NumTypeCode(int index);

} // namespace tavolin
