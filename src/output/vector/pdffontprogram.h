#pragma once
// A font's program as a PDF embeds it: the face's tables, read through
// Qt, handed to HarfBuzz, which shapes text in the face and cuts the face
// down to the glyphs a file uses. Glyph numbers stay those of the face, so
// that a PDF names glyphs by their numbers before it knows every glyph the
// file will use.

#include <QByteArray>
#include <QRawFont>
#include <map>
#include <memory>
#include <optional>
#include <set>

struct hb_face_t;
struct hb_font_t;
struct hb_blob_t;

namespace tavolin {

class PdfFontProgram {
public:
  enum class Outlines { None, TrueType, Cff };

  // The face at the raw font's pixel size.
  explicit PdfFontProgram(const QRawFont &raw);
  ~PdfFontProgram();
  PdfFontProgram(const PdfFontProgram &) = delete;
  PdfFontProgram &operator=(const PdfFontProgram &) = delete;

  // TrueType (glyf) or CFF outlines, the two a PDF embeds; None for a face
  // of bitmaps only, a Type 1 font, or a variable CFF2 face.
  Outlines Kind() const { return kind_; }
  int UnitsPerEm() const { return upem_; }
  // A glyph's advance in units of the em.
  int Advance(quint32 glyph) const;
  // A HarfBuzz font of the face, scaled to 64ths of a pixel.
  hb_font_t *Shaper() const { return shaper_; }

  // The face with only these glyphs (and .notdef) drawing, as a font file:
  // an sfnt of TrueType or CFF outlines, without hinting (the glyphs'
  // instructions and the programs they call alike). nullopt when HarfBuzz
  // cannot subset the face.
  std::optional<QByteArray> Subset(const std::set<quint32> &glyphs) const;

private:
  static hb_blob_t *Table(hb_face_t *, unsigned tag, void *self);

  QRawFont raw_;
  std::map<unsigned, QByteArray> tables_; // as read, by tag; kept for the blobs
  hb_face_t *face_ = nullptr;
  hb_font_t *shaper_ = nullptr, *units_ = nullptr;
  Outlines kind_ = Outlines::None;
  int upem_ = 1000;
};

} // namespace tavolin
