#include "pdffonts.h"

#include "pdfnumber.h"
#include "pdfobjects.h"
#include "truetypesubset.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>
#include <set>

namespace tavolin {

namespace {


QByteArray Hex4(quint32 v) { return QByteArray::number(v, 16).rightJustified(4, '0'); }

// A PostScript name: letters, digits and hyphens only.
QByteArray PostScriptName(const QRawFont &raw, int font) {
  QByteArray name;
  for (const QChar c : raw.familyName() + raw.styleName())
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
        c == u'-')
      name += char(c.unicode());
  if (name.isEmpty())
    name = "Font" + QByteArray::number(font + 1);
  // A subset's name starts with six capitals of its own.
  return "TAVLN" + QByteArray(1, char('A' + font % 26)) + '+' + name;
}

qint16 Signed16(const QByteArray &b, qsizetype at) {
  return qint16((quint16(uchar(b[at])) << 8) | uchar(b[at + 1]));
}

QByteArray ToUnicodeMap(const std::map<quint32, char32_t> &unicode) {
  QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<quint32, char32_t>> entries(unicode.begin(), unicode.end());
  for (std::size_t i = 0; i < entries.size(); i += 100) {
    const std::size_t n = std::min<std::size_t>(100, entries.size() - i);
    cmap += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
    for (std::size_t k = i; k < i + n; ++k) {
      QByteArray utf16;
      const QString s = QString::fromUcs4(&entries[k].second, 1);
      for (const QChar c : s)
        utf16 += Hex4(c.unicode());
      cmap += '<' + Hex4(entries[k].first) + "> <" + utf16 + ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return cmap;
}

} // namespace

QByteArray PdfFonts::Code(quint32 glyph) {
  QByteArray code;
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
  ascii_ = {};
  others_.clear();
  current_ = true;
}

const QFont &PdfFonts::Current() {
  if (!current_)
    Use(FontSpec{});
  return font_;
}
int PdfFonts::Ascent() {
  Current();
  return ascent_;
}
int PdfFonts::CellHeight() {
  Current();
  return cell_;
}
CharacterAdvances &PdfFonts::Advances() {
  Current();
  return *advances_;
}

int PdfFonts::FontOf(const QRawFont &raw) {
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i].raw == raw)
      return int(i);
  if (!HasTrueTypeOutlines(raw))
    return -1;
  Font f{raw, 0, false, {}, {}};
  // The face's own style: its OS/2 selection flags, else its header's.
  const QByteArray os2 = raw.fontTable("OS/2"), head = raw.fontTable("head");
  bool bold = false, italic = false;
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
    f.boldShift = 0.5 * raw.lineThickness();
  f.italic = raw.style() != QFont::StyleNormal && !italic;
  fonts_.push_back(std::move(f));
  return int(fonts_.size()) - 1;
}

double PdfFonts::RunWidth(int font, quint32 glyph, int count) const {
  const Font &f = fonts_.at(std::size_t(font));
  const auto it = f.widths.find(glyph);
  return it == f.widths.end() ? 0 : it->second / 1000.0 * f.raw.pixelSize() * count;
}

QByteArray PdfFonts::Size(int font) const { return PdfNumber(fonts_.at(font).raw.pixelSize()); }

const PdfFonts::Glyph &PdfFonts::Find(char32_t c) {
  Current();
  if (c >= 128)
    if (const auto it = others_.find(c); it != others_.end())
      return it->second;
  Glyph g;
  g.advance64 = advances_->Advance64(c);
  const QString text = QString::fromUcs4(&c, 1);
  QList<quint32> indexes = raw_.glyphIndexesForString(text);
  if (indexes.size() == 1 && indexes[0] != 0) {
    g.font = FontOf(raw_);
    g.index = indexes[0];
  } else {
    // What Qt would draw: the glyph of the font it falls back on.
    QTextLayout layout(text, font_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (!runs.isEmpty() && !runs[0].glyphIndexes().isEmpty() && runs[0].glyphIndexes()[0] != 0) {
      g.font = FontOf(runs[0].rawFont());
      g.index = runs[0].glyphIndexes()[0];
    }
  }
  if (g.font >= 0) {
    Font &f = fonts_[std::size_t(g.font)];
    g.boldShift = f.boldShift;
    const QByteArray code = Code(g.index);
    std::copy(code.begin(), code.end(), g.code);
    g.codeSize = int(code.size());
    const double size = f.raw.pixelSize();
    f.widths.emplace(g.index, size > 0 ? g.advance64 / 64.0 / size * 1000.0 : 0.0);
    f.unicode.emplace(g.index, c);
  }
  if (c < 128) {
    ascii_[c] = Known{true, g};
    return ascii_[c].glyph;
  }
  return others_.emplace(c, g).first->second;
}

std::vector<int> PdfFonts::WriteFonts(PdfObjects &file) const {
  std::vector<int> objects;
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    const Font &f = fonts_[i];
    std::set<quint32> used;
    for (const auto &entry : f.widths)
      used.insert(entry.first);
    const std::optional<QByteArray> program = SubsetTrueType(f.raw, used);
    const QByteArray name = PostScriptName(f.raw, int(i));
    const int type0 = file.Reserve(), cid = file.Reserve(), descriptor = file.Reserve(),
              toUnicode = file.Reserve();
    // A font whose tables do not hold together is named, not embedded.
    const int fontFile = program ? file.Reserve() : 0;
    objects.push_back(type0);

    const QByteArray head = f.raw.fontTable("head");
    const double unitsPerEm = head.size() >= 54 ? (uchar(head[18]) << 8 | uchar(head[19])) : 0;
    const double scale = unitsPerEm > 0 ? 1000.0 / unitsPerEm : 1.0;
    const double pixels = f.raw.pixelSize() > 0 ? f.raw.pixelSize() : 1.0;
    QByteArray box = "[0 0 1000 1000]";
    if (head.size() >= 54)
      box = '[' + PdfNumber(Signed16(head, 36) * scale) + ' ' +
            PdfNumber(Signed16(head, 38) * scale) + ' ' + PdfNumber(Signed16(head, 40) * scale) +
            ' ' + PdfNumber(Signed16(head, 42) * scale) + ']';
    file.Write(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                          " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cid) +
                          " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>");
    QByteArray widths = "[";
    for (const auto &[glyph, width] : f.widths)
      widths += QByteArray::number(glyph) + " [" + PdfNumber(width) + "] ";
    widths += ']';
    file.Write(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                        " /FontDescriptor " + QByteArray::number(descriptor) +
                        " 0 R /CIDToGIDMap /Identity /DW 0 /W " + widths + " >>");
    file.Write(descriptor,
               "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox " + box +
                   " /ItalicAngle 0 /Ascent " + PdfNumber(f.raw.ascent() / pixels * 1000) +
                   " /Descent " + PdfNumber(-f.raw.descent() / pixels * 1000) + " /CapHeight " +
                   PdfNumber(f.raw.capHeight() / pixels * 1000) + " /StemV 80" +
                   (program ? " /FontFile2 " + QByteArray::number(fontFile) + " 0 R" : QByteArray()) +
                   " >>");
    if (program)
      file.WriteStream(fontFile, " /Length1 " + QByteArray::number(program->size()), *program);
    file.WriteStream(toUnicode, QByteArray(), ToUnicodeMap(f.unicode));
  }
  return objects;
}

} // namespace tavolin
