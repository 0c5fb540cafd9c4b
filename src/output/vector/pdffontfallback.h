#pragma once
// A face to draw a character in when the face that has it cannot be
// embedded in a PDF (bitmaps only, Type 1): the first scalable face with
// TrueType or CFF outlines that fontconfig ranks for the character's
// language, preferring faces like the family asked for.

#include <QRawFont>
#include <QString>
#include <optional>

namespace tavolin {

// The language fontconfig is asked for with the character: "ja" for kana
// and the ideographs, "ko" for Hangul, and so on; empty where the
// character's coverage alone decides.
QString FallbackLanguage(char32_t c);

struct ScalableFace {
  QRawFont raw;
  QString file; // the face's file, for the note that names it
};

// nullopt when no such face has the character.
std::optional<ScalableFace> ScalableFallback(char32_t c, const QString &family, qreal pixelSize);

} // namespace tavolin
