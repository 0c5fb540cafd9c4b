#pragma once
// A TrueType font cut down to the glyphs a file uses, for embedding: every
// other glyph is left empty, so glyph numbers stay those of the font and a
// PDF can name glyphs by their numbers (CIDToGIDMap /Identity). The parts
// of composite glyphs are kept with them.

#include <QByteArray>
#include <QRawFont>
#include <optional>
#include <set>

namespace tavolin {

// True when the font's outlines are TrueType outlines (a glyf table).
bool HasTrueTypeOutlines(const QRawFont &font);

// The subset as a TrueType font file; nullopt when the font has no
// TrueType outlines or its tables do not hold together.
std::optional<QByteArray> SubsetTrueType(const QRawFont &font, const std::set<quint32> &glyphs);

} // namespace tavolin
