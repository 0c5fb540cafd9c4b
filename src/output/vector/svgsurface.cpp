/*
 * Turns drawing calls into SVG elements, gathered in out_ and handed to the sink whenever a chunk
 * is full. Lines collect apart in path_, and each other kind of element ends that path first,
 * which keeps the order of painting. Text stands in a font group that stays open until text in
 * another font comes. The setters only drop the attribute strings and font data that depend on
 * them, and the next use makes them again. Finish must be the last call, or the buffered rest
 * never reaches the sink.
 */
#include "svgsurface.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <utility>

namespace tavolin {

namespace {

// A threshold, not a limit: a piece exceeds it by whatever the last element added.
constexpr qsizetype kChunk = 1 << 20;

// The low 24 bits as six hex digits, padded with zeros: 0xFF gives #0000ff. Any higher bits are
// left to Opacity.
QByteArray Colour(Rgb rgb) {
  return '#' + QByteArray::number(rgb & 0xFFFFFF, 16).rightJustified(6, '0');
}

// The attribute of a translucent colour's opacity, with its leading blank;
// nothing for an opaque one.
QByteArray Opacity(const char *attribute, Rgb rgb) {
  if (OpacityOf(rgb) == 255)
    return QByteArray();
  return QByteArray(" ") + attribute + "=\"" +
         QByteArray::number(OpacityOf(rgb) / 255.0, 'g', 4) + '"';
}

// A whole number in decimal, appended without a temporary.
void AppendNumber(QByteArray &out, qint64 v) {
  // The longest value takes 20 characters, 19 digits and a sign. Digits are filled in from the
  // end, lowest first.
  char buffer[24];
  char *end = buffer + sizeof buffer, *p = end;
  // Negated as unsigned, because the smallest qint64 has no positive counterpart.
  quint64 magnitude = v < 0 ? 0 - quint64(v) : quint64(v);
  do {
    *--p = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (v < 0)
    *--p = '-';
  out.append(p, end - p);
}

// The centre of the unit square that a coordinate names: "v.5".
void AppendCentre(QByteArray &out, int v) {
  AppendNumber(out, v);
  out += ".5";
}

// Takes twice the value so that halves stay exact: 7 gives "3.5" and -3 gives "-1.5". For -1 the
// division yields 0 and loses the sign, so "-0" is put in by hand.
QByteArray Half(long long twice) {
  QByteArray s = QByteArray::number(twice / 2);
  if (twice % 2 != 0)
    s = (twice < 0 && twice / 2 == 0 ? "-0" : s) + ".5";
  return s;
}

// The value stands between double quotes, which SvgEscape leaves alone.
QByteArray Attribute(const QString &text) {
  QString s = SvgEscape(text);
  s.replace(u'"', QStringLiteral("&quot;"));
  return s.toUtf8();
}

// The Latin names under which the Japanese default faces are also known.
QString LatinName(const QString &face) {
  if (face == QStringLiteral("ＭＳ Ｐゴシック"))
    return QStringLiteral("MS PGothic");
  if (face == QStringLiteral("ＭＳ ゴシック"))
    return QStringLiteral("MS Gothic");
  return QString();
}

// Single quotes, since the whole list goes into an attribute in double quotes.
QString CssString(const QString &name) {
  QString s = name;
  // Backslashes are doubled first; done second, this would also double those added before the
  // quotes.
  s.replace(u'\\', QStringLiteral("\\\\"));
  s.replace(u'\'', QStringLiteral("\\'"));
  return u'\'' + s + u'\'';
}

} // namespace

QString SvgEscape(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const char16_t u = c.unicode();
    // A proper pair is copied as it is, both halves at once; a half without its partner falls to
    // the next branch.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out += c;
      out += text[++i];
    } else if (c.isSurrogate() || (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') ||
               u == 0xFFFE || u == 0xFFFF) {
      out += QChar(0xFFFD);
    } else if (u == u'&') {
      out += QStringLiteral("&amp;");
    } else if (u == u'<') {
      out += QStringLiteral("&lt;");
    } else if (u == u'>') {
      out += QStringLiteral("&gt;");
    } else {
      out += c;
    }
  }
  return out;
}

// Makes the same choices as SvgEscape, branch by branch, so a change to one has to be made in the
// other.
void AppendSvgText(QByteArray &out, const QString &text) {
  const auto put = [&out](char32_t u) {
    if (u < 0x80) {
      out += char(u);
    } else if (u < 0x800) {
      // U+00E9, for example, becomes the bytes C3 A9: the top bits 3 go into the first byte, the
      // low six bits 0x29 into the second.
      out += char(0xC0 | (u >> 6));
      out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      out += char(0xE0 | (u >> 12));
      out += char(0x80 | ((u >> 6) & 0x3F));
      out += char(0x80 | (u & 0x3F));
    } else {
      out += char(0xF0 | (u >> 18));
      out += char(0x80 | ((u >> 12) & 0x3F));
      out += char(0x80 | ((u >> 6) & 0x3F));
      out += char(0x80 | (u & 0x3F));
    }
  };
  // Tabs and line ends fail this test too, but reach the last branch, which writes them unchanged.
  const auto plain = [](char16_t u) {
    return u >= 0x20 && u < 0x80 && u != u'&' && u != u'<' && u != u'>';
  };
  const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const char16_t u = c.unicode();
    if (plain(u)) {
      // A run of characters that stand for themselves, copied at once.
      qsizetype end = i + 1;
      while (end < text.size() && plain(units[end]))
        ++end;
      const qsizetype at = out.size();
      // The pointer is taken after the resize, which may move the buffer.
      out.resize(at + (end - i));
      char *to = out.data() + at;
      for (qsizetype k = i; k < end; ++k)
        *to++ = char(units[k]);
      // The loop's own step then goes on to end.
      i = end - 1;
    } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      put(QChar::surrogateToUcs4(c, text[i + 1]));
      ++i;
    } else if (c.isSurrogate() || (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') ||
               u == 0xFFFE || u == 0xFFFF) {
      put(0xFFFD);
    } else if (u == u'&') {
      out += "&amp;";
    } else if (u == u'<') {
      out += "&lt;";
    } else if (u == u'>') {
      out += "&gt;";
    } else {
      put(u);
    }
  }
}

QString SvgFontFamilies(const FontSpec &font, const QFont &resolved) {
  // Qt keeps substitutes in lower case; the face it found has its own case.
  QStringList names{font.face, LatinName(font.face), QFontInfo(resolved).family()};
  names += QFont::substitutes(font.face);
  QStringList unique;
  // The first spelling of a name wins, so the sheet's own face stays in front and a lower-case
  // substitute does not repeat it.
  for (const QString &n : std::as_const(names))
    if (!n.isEmpty() && !unique.contains(n, Qt::CaseInsensitive))
      unique += n;
  QStringList css;
  for (const QString &n : std::as_const(unique))
    css += CssString(n);
  // Unquoted, because in quotes it would name a face instead of the generic family.
  css += QStringLiteral("sans-serif");
  return css.join(QStringLiteral(", "));
}

SvgSurface::SvgSurface(Sink sink, int dpi) : sink_(std::move(sink)), dpi_(dpi) {}

void SvgSurface::SetPenColor(Rgb color) {
  penColor_ = color;
  stroke_.reset();
}
// Also clears the true width, so of the two width setters the later call decides.
void SvgSurface::SetPenWidth(int width) {
  penWidth_ = width < 0 ? 0 : width;
  truePen_ = 0;
  stroke_.reset();
}
// penWidth_ is kept, so a width of 0 or less goes back to the whole-number pen.
void SvgSurface::SetTruePenWidth(double width) {
  truePen_ = width > 0 ? width : 0;
  stroke_.reset();
}
void SvgSurface::SetPenStyle(PenStyle style) {
  penStyle_ = style;
  stroke_.reset();
}
void SvgSurface::SetBrushColor(Rgb color) { brushColor_ = color; }
void SvgSurface::SetBrushStyle(BrushStyle style) { brushStyle_ = style; }
void SvgSurface::SetFontColor(Rgb color) {
  fontColor_ = color;
  textFill_.reset();
}

// The advances and the ascent come from font_, so all three are dropped together. None is made
// again until text needs it.
void SvgSurface::SetFont(const FontSpec &font) {
  if (font_ && font == fontSpec_)
    return;
  fontSpec_ = font;
  font_.reset();
  advances_.reset();
  ascent_.reset();
}

const QFont &SvgSurface::Font() {
  if (!font_)
    font_ = QtFontFor(fontSpec_, dpi_);
  return *font_;
}

// The reference is to stroke_ itself, so it holds only until the next pen setter.
const QByteArray &SvgSurface::Stroke() {
  if (!stroke_) {
    // A sheet switches between a few pens (edges, marks) over and over.
    const PenKey key{penColor_, penWidth_, truePen_, penStyle_};
    auto it = strokes_.find(key);
    if (it == strokes_.end())
      it = strokes_.emplace(key, MakeStroke()).first;
    stroke_ = it->second;
  }
  return *stroke_;
}

QByteArray SvgSurface::MakeStroke() const {
  if (penStyle_ == PenStyle::Clear)
    return "stroke=\"none\"";
  // A true width takes precedence over penWidth_ and keeps its fraction: 0.75 stays 0.75.
  if (truePen_ > 0)
    return "stroke=\"" + Colour(penColor_) + '"' + Opacity("stroke-opacity", penColor_) +
           " stroke-width=\"" + QByteArray::number(truePen_, 'g', 10) +
           "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
  // Width 0 is written as 1, since a stroke-width of 0 would draw nothing in SVG.
  return "stroke=\"" + Colour(penColor_) + "\" stroke-width=\"" +
         QByteArray::number(penWidth_ == 0 ? 1 : penWidth_) + '"' +
         Opacity("stroke-opacity", penColor_);
}

void SvgSurface::Emit(const QByteArray &element) {
  out_ += element;
  Flow();
}

void SvgSurface::Flow() {
  if (out_.size() >= kChunk) {
    sink_(out_);
    // Keeps the buffer: the next chunk fills the same memory.
    out_.resize(0);
  }
}

void SvgSurface::EndPath() {
  if (path_.isEmpty())
    return;
  Emit("<path fill=\"none\" " + pathStroke_ + " d=\"" + path_ + "\"/>\n");
  path_.clear();
  // The next path starts empty, so its first line needs an M even when it goes on from the same
  // point.
  pathAtCurrent_ = false;
}

// Writes nothing by itself; the point enters the path only when a visible line starts from it.
void SvgSurface::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
  pathAtCurrent_ = false;
}

void SvgSurface::LineTo(int x, int y) {
  // A clear pen or a line of no length adds nothing to the path, yet the position below still
  // moves.
  if (penStyle_ != PenStyle::Clear && (x != x_ || y != y_)) {
    const QByteArray &stroke = Stroke();
    // Compares the attribute text, not the setter calls, so setting an equal pen again does not
    // break the path.
    if (!path_.isEmpty() && stroke != pathStroke_)
      EndPath();
    pathStroke_ = stroke;
    // From (0, 0) to (4, 0) and on to (4, 3) gives M0.5 0.5L4.5 0.5L4.5 3.5: a line that continues
    // the last one needs no new M.
    if (!pathAtCurrent_) {
      path_ += 'M';
      AppendCentre(path_, x_);
      path_ += ' ';
      AppendCentre(path_, y_);
    }
    path_ += 'L';
    AppendCentre(path_, x);
    path_ += ' ';
    AppendCentre(path_, y);
    pathAtCurrent_ = true;
    // Keeps a very long line sequence from growing in memory. The next line opens a new path at
    // the current point.
    if (path_.size() >= kChunk / 4)
      EndPath();
  } else {
    pathAtCurrent_ = false;
  }
  x_ = x;
  y_ = y;
}

void SvgSurface::Ellipse(int x1, int y1, int x2, int y2) {
  if (!OrderEllipseBox(x1, y1, x2, y2))
    return;
  EndPath();
  const QByteArray fill =
      brushStyle_ == BrushStyle::Clear ? QByteArray("none") : Colour(brushColor_);
  // Through the centres of the outer squares x1 .. x2 - 1, y1 .. y2 - 1.
  Emit("<ellipse cx=\"" + Half(qint64(x1) + x2) + "\" cy=\"" + Half(qint64(y1) + y2) +
       "\" rx=\"" + Half(qint64(x2) - x1 - 1) + "\" ry=\"" + Half(qint64(y2) - y1 - 1) +
       "\" fill=\"" + fill + '"' +
       (brushStyle_ == BrushStyle::Clear ? QByteArray() : Opacity("fill-opacity", brushColor_)) +
       ' ' + Stroke() + "/>\n");
}

void SvgSurface::FillRectangle(int x1, int y1, int x2, int y2) {
  // Corners may come in any order, but SVG does not draw a negative width or height.
  if (x2 < x1)
    std::swap(x1, x2);
  if (y2 < y1)
    std::swap(y1, y2);
  if (brushStyle_ == BrushStyle::Clear || x2 == x1 || y2 == y1)
    return;
  // Edges need no half unit, unlike lines: from 2 to 5 the fill covers the squares 2, 3 and 4, a
  // width of 3.
  EndPath();
  Emit("<rect x=\"" + QByteArray::number(x1) + "\" y=\"" + QByteArray::number(y1) +
       "\" width=\"" + QByteArray::number(qint64(x2) - x1) + "\" height=\"" +
       QByteArray::number(qint64(y2) - y1) + "\" fill=\"" + Colour(brushColor_) + '"' +
       Opacity("fill-opacity", brushColor_) + "/>\n");
}

void SvgSurface::OpenFontGroup() {
  // Successive texts in one font share a group, so the long family list is written once for all of
  // them.
  if (fontGroupOpen_ && groupFont_ == fontSpec_)
    return;
  // Groups follow one another and are not nested.
  if (fontGroupOpen_)
    Emit("</g>\n");
  const QFont &font = Font();
  QByteArray g = "<g font-family=\"" + Attribute(SvgFontFamilies(fontSpec_, font)) +
                 "\" font-size=\"" + QByteArray::number(font.pixelSize()) + '"';
  if (fontSpec_.bold)
    g += " font-weight=\"bold\"";
  if (fontSpec_.italic)
    g += " font-style=\"italic\"";
  Emit(g + ">\n");
  fontGroupOpen_ = true;
  groupFont_ = fontSpec_;
}

void SvgSurface::TextOut(int x, int y, const QString &text) {
  // Lines drawn earlier must come before the text, or they would be painted over it.
  EndPath();
  OpenFontGroup();
  // A solid brush fills the text's cell first, so that the glyphs lie on it.
  if (brushStyle_ == BrushStyle::Solid)
    Emit("<rect x=\"" + QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) +
         "\" width=\"" + QByteArray::number(TextWidth(text)) + "\" height=\"" +
         QByteArray::number(TextHeight(text)) + "\" fill=\"" + Colour(brushColor_) +
         "\"/>\n");
  // SVG places text by its baseline: with y at 10 and an ascent of 12 it is written as 22.
  if (!ascent_)
    ascent_ = QFontMetrics(Font()).ascent();
  // Appended in place: a label may be thousands of characters long.
  if (!textFill_)
    textFill_ = "\" fill=\"" + Colour(fontColor_) + '"' + Opacity("fill-opacity", fontColor_) + '>';
  out_ += "<text x=\"";
  AppendNumber(out_, x);
  out_ += "\" y=\"";
  AppendNumber(out_, qint64(y) + *ascent_);
  out_ += *textFill_;
  AppendSvgText(out_, text);
  out_ += "</text>\n";
  // The element went into out_ without Emit, so the chunk is checked here, once the element is
  // complete.
  Flow();
}

int SvgSurface::TextWidth(const QString &text) {
  if (!advances_)
    advances_.emplace(Font());
  return advances_->TextWidth(text);
}

// The height depends on the font alone; the text plays no part.
int SvgSurface::TextHeight(const QString &) {
  const QFontMetrics m(Font());
  return m.ascent() + m.descent();
}

// A second call sends nothing, since the path, the group and the buffer are all left empty.
void SvgSurface::Finish() {
  EndPath();
  if (fontGroupOpen_)
    Emit("</g>\n");
  fontGroupOpen_ = false;
  if (!out_.isEmpty())
    sink_(out_);
  out_.clear();
}

} // namespace tavolin
