#include "pdffontprogram.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <cmath>

namespace tavolin {

hb_blob_t *PdfFontProgram::Table(hb_face_t *, unsigned tag, void *self) {
  auto *program = static_cast<PdfFontProgram *>(self);
  auto it = program->tables_.find(tag);
  if (it == program->tables_.end()) {
    const char name[4] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag)};
    it = program->tables_.emplace(tag, program->raw_.fontTable(name)).first;
  }
  if (it->second.isEmpty())
    return nullptr;
  // The bytes stay in tables_ for the program's life.
  return hb_blob_create(it->second.constData(), unsigned(it->second.size()),
                        HB_MEMORY_MODE_READONLY, nullptr, nullptr);
}

PdfFontProgram::PdfFontProgram(const QRawFont &raw) : raw_(raw) {
  face_ = hb_face_create_for_tables(&PdfFontProgram::Table, this, nullptr);
  upem_ = int(hb_face_get_upem(face_));
  const auto has = [&](const char *tag) {
    hb_blob_t *blob = Table(face_, HB_TAG(tag[0], tag[1], tag[2], tag[3]), this);
    const bool present = blob && hb_blob_get_length(blob) > 0;
    hb_blob_destroy(blob);
    return present;
  };
  if (has("glyf") && has("loca"))
    kind_ = Outlines::TrueType;
  else if (has("CFF "))
    kind_ = Outlines::Cff;
  shaper_ = hb_font_create(face_);
  const int scale = int(std::lround(raw.pixelSize() * 64));
  hb_font_set_scale(shaper_, scale, scale);
  units_ = hb_font_create(face_);
  hb_font_set_scale(units_, upem_, upem_);
}

PdfFontProgram::~PdfFontProgram() {
  hb_font_destroy(units_);
  hb_font_destroy(shaper_);
  hb_face_destroy(face_);
}

int PdfFontProgram::Advance(quint32 glyph) const {
  return int(hb_font_get_glyph_h_advance(units_, glyph));
}

std::optional<QByteArray> PdfFontProgram::Subset(const std::set<quint32> &glyphs) const {
  hb_subset_input_t *input = hb_subset_input_create_or_fail();
  if (!input)
    return std::nullopt;
  hb_set_t *set = hb_subset_input_glyph_set(input);
  for (const quint32 g : glyphs)
    hb_set_add(set, g);
  // Without hinting: the text is laid out unhinted, and readers that
  // hint (and those that do not) then draw the same outlines. The
  // instructions go with the programs they call.
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
  // A PDF draws glyphs by number, horizontally: it needs no layout tables,
  // and no vertical metrics, which run as long as the glyph numbers.
  hb_set_t *dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const char *tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "morx", "vhea",
                          "vmtx", "VORG", "DSIG"})
    hb_set_add(dropped, HB_TAG(tag[0], tag[1], tag[2], tag[3]));
  hb_face_t *subset = hb_subset_or_fail(face_, input);
  hb_subset_input_destroy(input);
  if (!subset)
    return std::nullopt;
  hb_blob_t *blob = hb_face_reference_blob(subset);
  unsigned length = 0;
  const char *data = hb_blob_get_data(blob, &length);
  std::optional<QByteArray> file;
  if (data && length > 0)
    file = QByteArray(data, qsizetype(length));
  hb_blob_destroy(blob);
  hb_face_destroy(subset);
  return file;
}

} // namespace tavolin
