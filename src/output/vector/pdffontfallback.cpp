/*
 * Finds a substitute face for one character by asking fontconfig for a ranked list and trying its
 * fonts in turn. The request carries the family, the language from FallbackLanguage and the
 * character itself. The ranking only expresses preference, so each candidate is checked again,
 * first from fontconfig's own data, then as loaded by Qt, and last by PdfFontProgram for outlines
 * that can be embedded. The first to pass them all is returned.
 */
#include "pdffontfallback.h"

#include "pdffontprogram.h"

#include <fontconfig/fontconfig.h>
#include <memory>

namespace tavolin {

QString FallbackLanguage(char32_t c) {
  struct Range {
    char32_t first, last;
    const char *language;
  };
  static constexpr Range kRanges[] = {
      {0x0370, 0x03FF, "el"},   {0x0400, 0x04FF, "ru"},   {0x0590, 0x05FF, "he"},
      {0x0600, 0x06FF, "ar"},   {0x0750, 0x077F, "ar"},   {0x0900, 0x097F, "hi"},
      {0x0E00, 0x0E7F, "th"},   {0x1100, 0x11FF, "ko"},   {0x3040, 0x30FF, "ja"},
      {0x3130, 0x318F, "ko"},   {0x3400, 0x4DBF, "ja"},   {0x4E00, 0x9FFF, "ja"},
      {0xAC00, 0xD7AF, "ko"},   {0xF900, 0xFAFF, "ja"},   {0xFB50, 0xFDFF, "ar"},
      {0xFE70, 0xFEFF, "ar"},   {0xFF66, 0xFF9F, "ja"},   {0xFFA0, 0xFFDC, "ko"},
      {0x20000, 0x2FFFF, "ja"},
  };
  // Both ends of a range belong to it, and no two ranges overlap, so their order does not matter.
  // U+AC00 gives "ko"; the letter A lies in none and gives an empty string, which leaves the
  // language out of the request.
  for (const Range &r : kRanges)
    if (c >= r.first && c <= r.last)
      return QString::fromLatin1(r.language);
  return QString();
}

std::optional<ScalableFace> ScalableFallback(char32_t c, const QString &family, qreal pixelSize) {
  const auto destroyPattern = [](FcPattern *p) { FcPatternDestroy(p); };
  std::unique_ptr<FcPattern, decltype(destroyPattern)> pattern(FcPatternCreate(), destroyPattern);
  std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)> chars(FcCharSetCreate(),
                                                                 &FcCharSetDestroy);
  if (!pattern || !chars)
    return std::nullopt;
  const QByteArray name = family.toUtf8();
  if (!name.isEmpty())
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
  const QByteArray language = FallbackLanguage(c).toLatin1();
  if (!language.isEmpty())
    FcPatternAddString(pattern.get(), FC_LANG,
                       reinterpret_cast<const FcChar8 *>(language.constData()));
  FcCharSetAddChar(chars.get(), FcChar32(c));
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
  // Fontconfig expects both substitutions before a sort: they apply the configured rules and fill
  // in the values the request left open.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  // Untrimmed (FcFalse): trimming drops fonts that add no characters to those ranked before them,
  // and could drop a usable face in favour of one the loop then rejects.
  std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> sorted(
      FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result), &FcFontSetDestroy);
  if (!sorted)
    return std::nullopt;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern *font = sorted->fonts[i];
    FcBool outline = FcFalse;
    FcCharSet *coverage = nullptr;
    FcChar8 *file = nullptr;
    int index = 0;
    // The charset and file name obtained here belong to the font's pattern and are not freed; the
    // name is copied into a QString while the list still lives.
    if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline ||
        FcPatternGetCharSet(font, FC_CHARSET, 0, &coverage) != FcResultMatch ||
        !FcCharSetHasChar(coverage, FcChar32(c)) ||
        FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
      continue;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    QRawFont raw;
    if (index == 0) {
      raw.loadFromFile(QString::fromUtf8(reinterpret_cast<const char *>(file)), pixelSize,
                       QFont::PreferNoHinting);
    } else {
      // Qt reads the first face of a collection's file; a later face is
      // reached by its names.
      FcChar8 *faceFamily = nullptr, *style = nullptr;
      if (FcPatternGetString(font, FC_FAMILY, 0, &faceFamily) != FcResultMatch)
        continue;
      QFont f(QString::fromUtf8(reinterpret_cast<const char *>(faceFamily)));
      if (FcPatternGetString(font, FC_STYLE, 0, &style) == FcResultMatch)
        f.setStyleName(QString::fromUtf8(reinterpret_cast<const char *>(style)));
      // QFont takes whole pixels only, so the real size, which may be fractional, is set on the
      // raw font afterwards.
      f.setPixelSize(1);
      f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging));
      f.setHintingPreference(QFont::PreferNoHinting);
      raw = QRawFont::fromFont(f);
      raw.setPixelSize(pixelSize);
    }
    // A lookup by names can end at another face, so the character is checked once more in the face
    // that was really loaded.
    if (!raw.isValid() || !raw.supportsCharacter(c))
      continue;
    if (PdfFontProgram(raw).Kind() == PdfFontProgram::Outlines::None)
      continue;
    return ScalableFace{raw, QString::fromUtf8(reinterpret_cast<const char *>(file))};
  }
  return std::nullopt;
}

} // namespace tavolin
