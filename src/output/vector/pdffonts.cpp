/*
 * Turns text into placed glyphs and later writes the faces behind them as embedded PDF fonts. Use
 * sets the current font and empties the per-character caches, and Layout asks For and Find for
 * each character's face, glyph and advance, or hands the whole text to Shape when one character
 * needs shaping. Both paths report what they place to Used, which keeps glyphs, advances and
 * characters per font. WriteFonts cuts the faces down to exactly those records, so it has to run
 * after the last Layout. Font numbers are positions in fonts_, which only grows, so they outlive a
 * change of the current font.
 */
#include "pdffonts.h"

#include "output/outputerror.h"
#include "pdffontbidi.h"
#include "pdffontfallback.h"
#include "pdffontprogram.h"
#include "pdfnumber.h"
#include "pdfobjects.h"
#include "settings/language.h"
#include "settings/nativetext.h"
#include "settings/quotedtext.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavolin {

struct PdfFonts::Font {
  QRawFont raw;
  std::unique_ptr<PdfFontProgram> program;
  double boldShift = 0;
  bool italic = false;
  // The first advance recorded for a glyph stays; RunWidth and RunSpacing calculate from it,
  // whatever advance a later Placed carries.
  std::map<quint32, int> advances64; // by glyph, as the text first took it
  std::map<quint32, QString> unicode; // by glyph, what it draws
  // Holds one glyph and its spacing. A second value of 0 counts as empty, so a glyph whose spacing
  // really is 0 is worked out again at each call.
  mutable std::pair<quint32, double> spacing{0, 0}; // the last RunSpacing
};

namespace {

// Pads to four digits but does not cut longer values: 0x41 gives "0041". Callers pass UTF-16 units
// and two-byte glyph numbers, which fit.
QByteArray Hex4(quint32 v) { return QByteArray::number(v, 16).rightJustified(4, '0'); }

// A PostScript name: letters, digits and hyphens only.
QByteArray PostScriptName(const QRawFont &raw, int font) {
  QByteArray name;
  for (const QChar c : raw.familyName() + raw.styleName())
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
        c == u'-')
      name += char(c.unicode());
  // A family named wholly in other scripts leaves nothing after the filter. Font 2 then becomes
  // "Font3", and its tag ends in C.
  if (name.isEmpty())
    name = "Font" + QByteArray::number(font + 1);
  // A subset's name starts with six capitals of its own.
  return "TAVLN" + QByteArray(1, char('A' + font % 26)) + '+' + name;
}

// Reads a big-endian two's complement value: bytes FF 38 are 0xFF38, or -200. The uchar casts keep
// a high byte from being sign-extended into the other. The caller checks that at + 1 is inside the
// table.
qint16 Signed16(const QByteArray &b, qsizetype at) {
  return qint16((quint16(uchar(b[at])) << 8) | uchar(b[at + 1]));
}

QByteArray ToUnicodeMap(const std::map<quint32, QString> &unicode) {
  QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // Copied into a vector because the blocks below need entries by position, which a map cannot
  // give directly.
  std::vector<std::pair<quint32, QString>> entries(unicode.begin(), unicode.end());
  // A bfchar block may hold at most 100 entries, so 250 glyphs are written as blocks of 100, 100
  // and 50, each headed by its own count.
  for (std::size_t i = 0; i < entries.size(); i += 100) {
    const std::size_t n = std::min<std::size_t>(100, entries.size() - i);
    cmap += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
    for (std::size_t k = i; k < i + n; ++k) {
      QByteArray utf16;
      // Goes by UTF-16 unit, which is what the map's target strings hold: U+1F600 becomes
      // d83dde00. A ligature's glyph lists several characters the same way.
      for (const QChar c : entries[k].second)
        utf16 += Hex4(c.unicode());
      cmap += '<' + Hex4(entries[k].first) + "> <" + utf16 + ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return cmap;
}

// Characters laid out one by one at the advances the sheet measures, as
// Qt draws them too: no shaping joins, reorders or moves them.
bool PlacedAlone(char32_t c) {
  // The gaps matter: U+3099 and U+309A are combining sound marks, U+200E and U+200F direction
  // marks, and U+0300 starts the combining accents. Adding a range here takes its characters away
  // from HarfBuzz, so none of them may join, reorder or combine.
  return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0x0300) || (c >= 0x2010 && c <= 0x2027) ||
         (c >= 0x3000 && c <= 0x303F) || (c >= 0x3041 && c <= 0x3096) ||
         (c >= 0x309B && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xFF01 && c <= 0xFFEF);
}

// A character that draws nothing where no face has it: controls, format
// characters (joiners, direction marks), variation selectors.
bool Invisible(char32_t c) {
  // Variation selectors have the category of non-spacing marks, so the category test misses them
  // and they are matched by range.
  const QChar::Category category = QChar::category(c);
  return category == QChar::Other_Control || category == QChar::Other_Format ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// A character shaped with the one before it, in its face.
bool Attached(char32_t c) {
  const QChar::Category category = QChar::category(c);
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
         category == QChar::Mark_Enclosing || Invisible(c);
}

void Note(const QString &message) {
  std::fprintf(stderr, "tavolin: %s\n", NativeForMessage(message).constData());
  std::fflush(stderr);
}

} // namespace

PdfFonts::PdfFonts(int dpi) : dpi_(dpi) {}
PdfFonts::~PdfFonts() = default;

QByteArray PdfFonts::Code(quint32 glyph) {
  QByteArray code;
  // High byte first, as Identity-H reads two-byte codes. Escaping works on each byte, since either
  // half can look like a delimiter: glyph 0x0028 is written as 00, a backslash, then 28.
  for (const char byte : {char(glyph >> 8), char(glyph & 0xFF)}) {
    if (byte == '(' || byte == ')' || byte == '\\') {
      code += '\\';
      code += byte;
    } else if (byte == '\r') {
      code += "\\r"; // a bare carriage return would be read as a line end
    } else {
      code += byte;
    }
  }
  return code;
}

// Glyphs and advances in ascii_ and others_ belong to one font, so both are emptied here, and
// references that For or Find returned earlier must not be used afterwards. faces_ and fonts_
// stay, as text already laid out refers to them by number.
void PdfFonts::Use(const FontSpec &font) {
  if (current_ && font == spec_)
    return;
  spec_ = font;
  font_ = QtFontFor(font, dpi_);
  advances_.emplace(font_);
  raw_ = QRawFont::fromFont(font_);
  const QFontMetrics m(font_);
  ascent_ = m.ascent();
  cell_ = m.ascent() + m.descent();
  ascii_.fill(Known{});
  others_.clear();
  current_ = true;
}

int PdfFonts::Ascent() {
  if (!current_)
    Use(FontSpec{});
  return ascent_;
}
int PdfFonts::CellHeight() {
  if (!current_)
    Use(FontSpec{});
  return cell_;
}
CharacterAdvances &PdfFonts::Advances() {
  if (!current_)
    Use(FontSpec{});
  return *advances_;
}

// Looks for an equal QRawFont first, then for a copy with the same size, names and head table, and
// builds a new font last. Size is part of the match because advances and the Tf size are kept per
// font. Returns -1 for a face without outlines to embed.
int PdfFonts::FontOf(const QRawFont &raw) {
  for (const auto &[face, font] : faces_)
    if (face == raw)
      return font;
  // The same face loaded again (from its file, for a fallback) is one font.
  const QByteArray head = raw.fontTable("head");
  for (const auto &[face, font] : faces_)
    if (font >= 0 && face.pixelSize() == raw.pixelSize() && face.familyName() == raw.familyName() &&
        face.styleName() == raw.styleName() && face.fontTable("head") == head) {
      // A copy: the list may move as it grows, and `font` with it.
      const int same = font;
      // Listing the copy too lets the next lookup succeed in the first loop, without reading its
      // tables.
      faces_.emplace_back(raw, same);
      return same;
    }
  auto program = std::make_unique<PdfFontProgram>(raw);
  if (program->Kind() == PdfFontProgram::Outlines::None) {
    // The refusal is remembered as well, so this face is not parsed again for every character it
    // draws.
    faces_.emplace_back(raw, -1);
    return -1;
  }
  auto f = std::make_unique<Font>();
  f->raw = raw;
  f->program = std::move(program);
  // The face's own style: its OS/2 selection flags, else its header's.
  const QByteArray os2 = raw.fontTable("OS/2");
  bool bold = false, italic = false;
  // fsSelection is at bytes 62 and 63, with bit 5 for bold and bit 0 for italic; the header's
  // macStyle uses bit 0 for bold and bit 1 for italic. The size checks keep short or absent tables
  // from being read past their end.
  if (os2.size() >= 64) {
    const int selection = (uchar(os2[62]) << 8) | uchar(os2[63]);
    bold = selection & 0x20;
    italic = selection & 0x01;
  } else if (head.size() >= 46) {
    const int style = (uchar(head[44]) << 8) | uchar(head[45]);
    bold = style & 0x01;
    italic = style & 0x02;
  }
  if (raw.weight() == QFont::Bold && !bold)
    f->boldShift = 0.5 * raw.lineThickness();
  f->italic = raw.style() != QFont::StyleNormal && !italic;
  // Font objects are held by pointer, so a Font reference stays good while this list grows.
  fonts_.push_back(std::move(f));
  faces_.emplace_back(raw, int(fonts_.size()) - 1);
  return int(fonts_.size()) - 1;
}

// Gives the glyph in raw's face if that can be embedded, else in a scalable substitute, else a
// Glyph whose font is -1. It does not throw; the callers of For decide whether a missing glyph
// matters. advances_ must be set, so Use has to come first.
PdfFonts::Glyph PdfFonts::Embeddable(const QRawFont &raw, quint32 index, char32_t c) {
  Glyph g;
  // The advance is the current font's measure of the character even when another face draws it, so
  // a substitute does not shift the text after it.
  g.advance64 = advances_->Advance64(c);
  if (const int font = FontOf(raw); font >= 0) {
    g.font = font;
    g.index = index;
    return g;
  }
  const std::optional<ScalableFace> scalable =
      ScalableFallback(c, raw.familyName(), raw.pixelSize());
  if (!scalable)
    return g;
  const QList<quint32> indexes = scalable->raw.glyphIndexesForString(QString::fromUcs4(&c, 1));
  // Glyph 0 is the face's "not defined" box, so it counts as having no glyph.
  g.font = indexes.size() == 1 && indexes[0] != 0 ? FontOf(scalable->raw) : -1;
  if (g.font < 0)
    return g;
  g.index = indexes[0];
  const QString language = FallbackLanguage(c);
  // The insertion succeeds once per face and substitute file with language, which limits the note
  // to one for each such pair instead of one per character.
  if (noted_.emplace(raw.familyName() + raw.styleName(), scalable->file + language).second)
    Note(language.isEmpty()
             ? Tr("PdfFonts", "フォント「%1 %2」はPDFに埋め込めない形式のため、"
                              "文字を「%3 %4」(%5) で描きます")
                   .arg(raw.familyName(), raw.styleName(), scalable->raw.familyName(),
                        scalable->raw.styleName(), QuotedText(scalable->file))
             : Tr("PdfFonts", "フォント「%1 %2」はPDFに埋め込めない形式のため、"
                              "言語 %3 の文字を「%4 %5」(%6) で描きます")
                   .arg(raw.familyName(), raw.styleName(), language,
                        scalable->raw.familyName(), scalable->raw.styleName(),
                        QuotedText(scalable->file)));
  return g;
}

// For answers known ASCII itself, so a character below 128 gets here when its entry is still
// empty. The reference returned stays valid as other characters are added, because map nodes do
// not move on rehashing, but not past the next change of font.
const PdfFonts::Glyph &PdfFonts::Find(char32_t c) {
  if (!current_)
    Use(FontSpec{});
  if (c >= 128)
    if (const auto it = others_.find(c); it != others_.end())
      return it->second;
  Glyph g;
  g.advance64 = advances_->Advance64(c);
  const QString text = QString::fromUcs4(&c, 1);
  const QList<quint32> indexes = raw_.glyphIndexesForString(text);
  // Anything but a single, nonzero glyph sends the character on to the fallback faces.
  if (indexes.size() == 1 && indexes[0] != 0) {
    g = Embeddable(raw_, indexes[0], c);
  } else {
    // What Qt would draw: the glyph of the font it falls back on.
    QTextLayout layout(text, font_);
    // Glyph runs exist only once a line has been laid out between these two calls.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (!runs.isEmpty() && !runs[0].glyphIndexes().isEmpty() && runs[0].glyphIndexes()[0] != 0)
      g = Embeddable(runs[0].rawFont(), runs[0].glyphIndexes()[0], c);
    else if (const std::optional<ScalableFace> any = ScalableFallback(c, QString(), raw_.pixelSize()))
      g = Embeddable(any->raw, any->raw.glyphIndexesForString(text).value(0), c);
  }
  // A failed search is stored too, with font -1, so it is not repeated for the same character.
  if (c < 128) {
    ascii_[c] = Known{true, g};
    return ascii_[c].glyph;
  }
  return others_.emplace(c, g).first->second;
}

void PdfFonts::Missing(char32_t c) const {
  throw OutputError(
      Tr("PdfFonts", "フォント「%1」にも代わりのフォントにも、PDFに埋め込める文字 U+%2 がありません")
          .arg(font_.family(), QString::number(quint32(c), 16).toUpper().rightJustified(4, u'0')));
}

// Keeps the first advance and the first characters seen for a glyph. When two characters share one
// glyph, copied text gives the one that was drawn first.
void PdfFonts::Used(int font, quint32 glyph, int advance64, const char32_t *text,
                    std::size_t size) {
  Font &f = *fonts_[std::size_t(font)];
  if (f.advances64.try_emplace(glyph, advance64).second && size > 0)
    f.unicode.try_emplace(glyph, QString::fromUcs4(text, qsizetype(size)));
}

const std::vector<PdfFonts::Placed> &PdfFonts::Layout(const QString &text) {
  if (!current_)
    Use(FontSpec{});
  placed_.clear();
  // Runs of one character are taken whole.
  const auto each = [&](auto &&take) { return CharacterAdvances::ForEachRun(text, take); };
  // Placed a character at a time until one needs shaping; then the whole
  // text is shaped.
  qint64 at64 = 0;
  // Each run of one character becomes a single Placed: "aab" with advances of 640 gives a at 0
  // with count 2, then b at 1280. The first character outside PlacedAlone ends the attempt.
  const bool alone = each([&](char32_t c, int count) {
    if (!PlacedAlone(c))
      return false;
    const Glyph &g = For(c);
    if (g.font < 0)
      Missing(c);
    Used(g.font, g.index, g.advance64, &c, 1);
    placed_.push_back(Placed{g.font, g.index, at64, 0, g.advance64, count});
    at64 += qint64(g.advance64) * count;
    return true;
  });
  if (!alone) {
    // The partial placement is dropped because shaping needs the whole text as context. Glyphs
    // already passed to Used stay recorded and are embedded too.
    placed_.clear();
    // Runs are spread out to one entry per character, since Shape uses HarfBuzz's cluster values
    // as indexes into this list.
    std::vector<char32_t> chars;
    chars.reserve(std::size_t(text.size()));
    each([&](char32_t c, int count) {
      chars.insert(chars.end(), std::size_t(count), c);
      return true;
    });
    Shape(chars);
  }
  return placed_;
}

// Gives each character a face, splits the text where face or direction level changes, then shapes
// the pieces in visual order while one pen moves from left to right. Adds to placed_, which Layout
// has emptied.
void PdfFonts::Shape(const std::vector<char32_t> &chars) {
  const std::size_t n = chars.size();
  // Each character's face; one shaped with the character before it (a mark,
  // a joiner) takes that one's.
  std::vector<int> fontOf(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = chars[i];
    // Base and mark have to share a run, or the mark could not be positioned on its base. A mark
    // that opens the text, or follows a character without a face, is looked up on its own.
    if (Attached(c) && i > 0 && fontOf[i - 1] >= 0) {
      fontOf[i] = fontOf[i - 1];
      continue;
    }
    const Glyph &g = For(c);
    if (g.font < 0 && !Invisible(c))
      Missing(c);
    fontOf[i] = g.font;
  }
  // What no face has draws nothing: it goes with its neighbours' face.
  for (std::size_t i = 1; i < n; ++i)
    if (fontOf[i] < 0)
      fontOf[i] = fontOf[i - 1];
  // The forward pass turns faces 1, -1, 2 into 1, 1, 2; this backward one fills a gap at the
  // start, -1, -1, 2 into 2, 2, 2.
  for (std::size_t i = n; i-- > 1;)
    if (fontOf[i - 1] < 0)
      fontOf[i - 1] = fontOf[i];
  // After both passes either every character has a face or none has, so the first one answers for
  // all. A text of nothing but invisible characters places no glyphs.
  if (n == 0 || fontOf[0] < 0)
    return;

  const std::vector<int> levels = BidiLevels(chars);
  struct Run {
    std::size_t start, length;
    int font, level;
  };
  std::vector<Run> runs;
  // Faces 0 0 1 1 with levels 0 1 1 1 give three runs: the first character, the second, then the
  // last two.
  for (std::size_t i = 0; i < n;) {
    std::size_t end = i + 1;
    while (end < n && fontOf[end] == fontOf[i] && levels[end] == levels[i])
      ++end;
    runs.push_back(Run{i, end - i, fontOf[i], levels[i]});
    i = end;
  }
  std::vector<int> runLevels;
  for (const Run &r : runs)
    runLevels.push_back(r.level);

  // Kerning stays off, as in every other layout of the sheet's text.
  hb_feature_t noKerning;
  hb_feature_from_string("-kern", -1, &noKerning);
  hb_buffer_t *buffer = hb_buffer_create();
  qint64 pen64 = 0;
  try {
    for (const int index : VisualOrder(runLevels)) {
      const Run &run = runs[std::size_t(index)];
      Font &f = *fonts_[std::size_t(run.font)];
      // Clearing also resets direction, script and language, so they are set anew for every run.
      hb_buffer_clear_contents(buffer);
      // The whole text is the context: letters join across runs.
      hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t *>(chars.data()), int(n),
                          unsigned(run.start), int(run.length));
      // Odd levels run right to left. This comes before the guess, which fills in just the
      // properties still unset, here script and language.
      hb_buffer_set_direction(buffer, run.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      hb_buffer_guess_segment_properties(buffer);
      hb_shape(f.program->Shaper(), buffer, &noKerning, 1);
      unsigned count = 0;
      const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buffer, &count);
      const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buffer, nullptr);
      // HarfBuzz returns a right-to-left run's glyphs in left-to-right visual order, so the pen
      // moves right in both directions.
      for (unsigned k = 0; k < count; ++k) {
        // The characters of the glyph's cluster: up to the next cluster.
        const std::size_t first = info[k].cluster;
        // Takes the smallest cluster value above this one, or the run's end. In a run of
        // characters 0 to 5 with clusters 0, 2, 2, 4, both glyphs of cluster 2 stand for
        // characters 2 and 3. All glyphs are searched because clusters fall in right-to-left runs.
        std::size_t last = run.start + run.length;
        for (unsigned j = 0; j < count; ++j)
          if (info[j].cluster > first && info[j].cluster < last)
            last = info[j].cluster;
        // After shaping, codepoint holds a glyph number, not a character. Glyph 0 is accepted, and
        // not drawn, when its whole cluster is invisible; otherwise the file fails.
        if (info[k].codepoint == 0) {
          for (std::size_t j = first; j < last; ++j)
            if (!Invisible(chars[j]))
              Missing(chars[j]);
        } else {
          Used(run.font, info[k].codepoint, pos[k].x_advance, chars.data() + first, last - first);
          placed_.push_back(Placed{run.font, info[k].codepoint, pen64 + pos[k].x_offset,
                                   pos[k].y_offset, pos[k].x_advance, 1});
        }
        // The pen moves by the advance alone; the offsets shift just the one glyph, as for a mark
        // set over its base.
        pen64 += pos[k].x_advance;
      }
    }
  } catch (...) {
    // Missing throws from inside the loop, and the buffer is a plain C object that nothing else
    // would free.
    hb_buffer_destroy(buffer);
    throw;
  }
  hb_buffer_destroy(buffer);
}

double PdfFonts::SyntheticBoldShift(int font) const { return fonts_.at(std::size_t(font))->boldShift; }
bool PdfFonts::SyntheticItalic(int font) const { return fonts_.at(std::size_t(font))->italic; }

// An advance of 1139 in an em of 2048 is 556.15 thousandths, so 556. WriteFonts puts this same
// number into /W, which keeps RunSpacing in step with the file.
int PdfFonts::Width(int font, quint32 glyph) const {
  const PdfFontProgram &p = *fonts_.at(std::size_t(font))->program;
  return int(std::lround(p.Advance(glyph) * 1000.0 / std::max(1, p.UnitsPerEm())));
}

// A recorded advance of 640 is 10 units, so a count of 3 reaches 30. A glyph never passed to Used
// gives 0.
double PdfFonts::RunWidth(int font, quint32 glyph, int count) const {
  const Font &f = *fonts_.at(std::size_t(font));
  const auto it = f.advances64.find(glyph);
  return it == f.advances64.end() ? 0 : it->second / 64.0 * count;
}

// With size 16, an advance of 576 is 9 units, while a width of 556 moves the reader 8.896, leaving
// 0.104 to add. The size is read back from its written form, so the rounding matches what the
// reader sees.
double PdfFonts::RunSpacing(int font, quint32 glyph) const {
  const Font &f = *fonts_.at(std::size_t(font));
  if (f.spacing.first != glyph || f.spacing.second == 0)
    f.spacing = {glyph, RunWidth(font, glyph, 1) - Width(font, glyph) / 1000.0 * Size(font).toDouble()};
  return f.spacing.second;
}

QByteArray PdfFonts::Size(int font) const {
  return PdfNumber(fonts_.at(std::size_t(font))->raw.pixelSize());
}

// No font is skipped, even one without recorded glyphs, so a font's number is also its index in
// the result.
std::vector<int> PdfFonts::WriteFonts(PdfObjects &file) const {
  std::vector<int> objects;
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    const Font &f = *fonts_[i];
    std::set<quint32> used;
    for (const auto &entry : f.advances64)
      used.insert(entry.first);
    const std::optional<QByteArray> program = f.program->Subset(used);
    if (!program)
      throw OutputError(Tr("PdfFonts", "フォント「%1」をPDFに埋め込めません").arg(f.raw.familyName()));
    const bool cff = f.program->Kind() == PdfFontProgram::Outlines::Cff;
    const QByteArray name = PostScriptName(f.raw, int(i));
    // The dictionaries name each other by number, so all five are reserved before the first is
    // written. Subset has succeeded by then, and each number reserved here is written below.
    const int type0 = file.Reserve(), cid = file.Reserve(), descriptor = file.Reserve(),
              toUnicode = file.Reserve(), fontFile = file.Reserve();
    objects.push_back(type0);

    const QByteArray head = f.raw.fontTable("head");
    const double scale = 1000.0 / std::max(1, f.program->UnitsPerEm());
    const double pixels = f.raw.pixelSize() > 0 ? f.raw.pixelSize() : 1.0;
    // Stands in when the header is too short. Otherwise the four bounds at bytes 36 to 43 are
    // scaled to thousandths: -512 in an em of 2048 becomes -250.
    QByteArray box = "[0 0 1000 1000]";
    if (head.size() >= 54)
      box = '[' + PdfNumber(Signed16(head, 36) * scale) + ' ' +
            PdfNumber(Signed16(head, 38) * scale) + ' ' + PdfNumber(Signed16(head, 40) * scale) +
            ' ' + PdfNumber(Signed16(head, 42) * scale) + ']';
    file.Write(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                          " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cid) +
                          " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>");
    QByteArray widths = "[";
    // Each glyph gets its own entry, such as "36 [667]", in rising order because the set is
    // sorted. /DW 0 gives any glyph not listed no width.
    for (const quint32 glyph : used)
      widths += QByteArray::number(glyph) + " [" + QByteArray::number(Width(int(i), glyph)) + "] ";
    widths += ']';
    // Codes written by Code are the face's own glyph numbers, and the identity map takes them
    // straight to the TrueType outlines, so the subset has to keep the original numbering.
    file.Write(cid, "<< /Type /Font /Subtype " + QByteArray(cff ? "/CIDFontType0" : "/CIDFontType2") +
                        " /BaseFont /" + name +
                        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                        " /FontDescriptor " + QByteArray::number(descriptor) + " 0 R" +
                        (cff ? "" : " /CIDToGIDMap /Identity") + " /DW 0 /W " + widths + " >>");
    // Qt gives the descent as a positive distance below the baseline, while the descriptor wants
    // it negative. Dividing by the pixel size makes the metrics independent of it: an ascent of
    // 12.8 at size 16 is 800.
    file.Write(descriptor,
               "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox " + box +
                   " /ItalicAngle 0 /Ascent " + PdfNumber(f.raw.ascent() / pixels * 1000) +
                   " /Descent " + PdfNumber(-f.raw.descent() / pixels * 1000) + " /CapHeight " +
                   PdfNumber(f.raw.capHeight() / pixels * 1000) + " /StemV 80 " +
                   (cff ? "/FontFile3 " : "/FontFile2 ") + QByteArray::number(fontFile) + " 0 R >>");
    // A TrueType program must state its uncompressed size as Length1; the Length that WriteStream
    // adds is that of the compressed bytes.
    if (cff)
      file.WriteStream(fontFile, " /Subtype /OpenType", *program);
    else
      file.WriteStream(fontFile, " /Length1 " + QByteArray::number(program->size()), *program);
    file.WriteStream(toUnicode, QByteArray(), ToUnicodeMap(f.unicode));
  }
  return objects;
}

} // namespace tavolin
