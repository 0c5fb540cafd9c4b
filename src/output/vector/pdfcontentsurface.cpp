#include "pdfcontentsurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace tavolin {

namespace {

// The content goes to the sink in pieces of a little over kChunk bytes,
// each in a buffer made kRoom large at once: most drawings add a few dozen
// bytes, a long label some kilobytes. Pieces this small stay in the
// processor's cache between the drawing and the compressing thread.
constexpr std::size_t kChunk = 1 << 18;
constexpr std::size_t kRoom = kChunk + (1 << 16);

// The control points' distance of a quarter ellipse drawn as one cubic
// Bézier curve, as a share of its radius.
constexpr double kKappa = 0.5522847498307936;

void Numbers(PdfBuffer &out, std::initializer_list<double> values, const char *op) {
  for (const double v : values) {
    out.Number(v);
    out.Append(' ');
  }
  out.Append(op);
  out.Append('\n');
}

void Component(PdfBuffer &out, int value) { out.Number(value / 255.0); }

int Thousandths(int opacity) {
  return opacity == 255 ? 1000 : int(std::lround(opacity * 1000.0 / 255.0));
}

} // namespace

PdfContentSurface::PdfContentSurface(Sink sink, PdfFonts &fonts, int dpi, double heightPt)
    : sink_(std::move(sink)), fonts_(fonts), opacities_(own_.opacities), runs_(own_.runs),
      ellipses_(own_.ellipses) {
  Begin(dpi, heightPt);
}

PdfContentSurface::PdfContentSurface(Sink sink, PdfFonts &fonts, int dpi, double heightPt,
                                     Resources &shared)
    : sink_(std::move(sink)), fonts_(fonts), opacities_(shared.opacities),
      runs_(shared.runs), ellipses_(shared.ellipses) {
  Begin(dpi, heightPt);
}

// The drawing's units and direction on the page.
void PdfContentSurface::Begin(int dpi, double heightPt) {
  out_.Reserve(kRoom);
  const double scale = 72.0 / dpi;
  out_.Append("q\n");
  Numbers(out_, {scale, 0, 0, -scale, 0, heightPt}, "cm");
}

void PdfContentSurface::SetPenWidth(int width) {
  penWidth_ = width < 0 ? 0 : width;
  truePen_ = 0;
}

void PdfContentSurface::SetFont(const FontSpec &font) {
  font_ = font;
  fonts_.Use(font);
}

void PdfContentSurface::Flow() {
  if (out_.Size() >= kChunk) {
    sink_(out_);
    out_.Clear();
    out_.Reserve(kRoom);
  }
}

void PdfContentSurface::Opacity(int stroke, int fill) {
  const std::pair<int, int> wanted{stroke, fill};
  if (wanted == opacity_)
    return;
  const auto it = opacities_.emplace(wanted, int(opacities_.size()) + 1).first;
  out_.Append("/GS" + QByteArray::number(it->second) + " gs\n");
  opacity_ = wanted;
}

void PdfContentSurface::Stroking() {
  const double width = truePen_ > 0 ? truePen_ : std::max(1, penWidth_);
  const int capJoin = truePen_ > 0 ? 1 : 0;
  if (width != lineWidth_) {
    Numbers(out_, {width}, "w");
    lineWidth_ = width;
  }
  if (capJoin != capJoin_) {
    out_.Append(capJoin ? "1 J 1 j\n" : "0 J 0 j\n");
    capJoin_ = capJoin;
  }
  const qint64 rgb = penColor_ & 0xFFFFFF;
  if (rgb != strokeRgb_) {
    Component(out_, (penColor_ >> 16) & 0xFF);
    out_.Append(' ');
    Component(out_, (penColor_ >> 8) & 0xFF);
    out_.Append(' ');
    Component(out_, penColor_ & 0xFF);
    out_.Append(" RG\n");
    strokeRgb_ = rgb;
  }
}

void PdfContentSurface::Filling(Rgb color) {
  const qint64 rgb = color & 0xFFFFFF;
  if (rgb != fillRgb_) {
    Component(out_, (color >> 16) & 0xFF);
    out_.Append(' ');
    Component(out_, (color >> 8) & 0xFF);
    out_.Append(' ');
    Component(out_, color & 0xFF);
    out_.Append(" rg\n");
    fillRgb_ = rgb;
  }
}

void PdfContentSurface::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
}

void PdfContentSurface::LineTo(int x, int y) {
  if (penStyle_ != PenStyle::Clear && (x != x_ || y != y_)) {
    Stroking();
    Opacity(Thousandths(OpacityOf(penColor_)), opacity_.second);
    // Through the pixels' centres.
    out_.Halves(2 * qint64(x_) + 1);
    out_.Append(' ');
    out_.Halves(2 * qint64(y_) + 1);
    out_.Append(" m\n");
    out_.Halves(2 * qint64(x) + 1);
    out_.Append(' ');
    out_.Halves(2 * qint64(y) + 1);
    out_.Append(" l S\n");
    Flow();
  }
  x_ = x;
  y_ = y;
}

void PdfContentSurface::Ellipse(int x1, int y1, int x2, int y2) {
  if (!OrderEllipseBox(x1, y1, x2, y2))
    return;
  const bool stroke = penStyle_ != PenStyle::Clear;
  const bool fill = brushStyle_ != BrushStyle::Clear;
  if (!stroke && !fill)
    return;
  if (stroke)
    Stroking();
  if (fill)
    Filling(brushColor_);
  Opacity(stroke ? Thousandths(OpacityOf(penColor_)) : opacity_.first,
          fill ? Thousandths(OpacityOf(brushColor_)) : opacity_.second);
  // Every ellipse of one size and paint is one form, placed at its centre,
  // halfway between its outer pixels' centres.
  const EllipseForm shape{x2 - x1, y2 - y1, stroke ? lineWidth_ : 0.0,
                          stroke && fill ? 'b' : stroke ? 's' : 'f'};
  const int form = ellipses_.emplace(shape, int(ellipses_.size()) + 1).first->second;
  out_.Append("q 1 0 0 1 ");
  out_.Halves(qint64(x1) + x2);
  out_.Append(' ');
  out_.Halves(qint64(y1) + y2);
  out_.Append(" cm /E");
  out_.Integer(form);
  out_.Append(" Do Q\n");
  Flow();
}

QByteArray PdfContentSurface::EllipseBox(const EllipseForm &shape) {
  // Wide enough for the outline's joins, however thin the ellipse.
  const double margin = 5 * shape.lineWidth + 1;
  const double rx = (shape.width - 1) / 2.0 + margin, ry = (shape.height - 1) / 2.0 + margin;
  PdfBuffer box;
  for (const double v : {-rx, -ry, rx}) {
    box.Number(v);
    box.Append(' ');
  }
  box.Number(ry);
  return QByteArray(box.Data(), qsizetype(box.Size()));
}

QByteArray PdfContentSurface::EllipseContent(const EllipseForm &shape) {
  // Through the centres of the outer pixels of a box shape.width x
  // shape.height, centred on the origin.
  const double rx = (shape.width - 1) / 2.0, ry = (shape.height - 1) / 2.0;
  const double kx = rx * kKappa, ky = ry * kKappa;
  PdfBuffer out;
  Numbers(out, {rx, 0}, "m");
  Numbers(out, {rx, ky, kx, ry, 0, ry}, "c");
  Numbers(out, {-kx, ry, -rx, ky, -rx, 0}, "c");
  Numbers(out, {-rx, -ky, -kx, -ry, 0, -ry}, "c");
  Numbers(out, {kx, -ry, rx, -ky, rx, 0}, "c");
  out.Append(shape.paint);
  out.Append('\n');
  return QByteArray(out.Data(), qsizetype(out.Size()));
}

void PdfContentSurface::FillRectangle(int x1, int y1, int x2, int y2) {
  if (brushStyle_ == BrushStyle::Clear || x1 == x2 || y1 == y2)
    return;
  Filling(brushColor_);
  Opacity(opacity_.first, Thousandths(OpacityOf(brushColor_)));
  Numbers(out_, {double(std::min(x1, x2)), double(std::min(y1, y2)),
                 double(std::abs(qint64(x2) - x1)), double(std::abs(qint64(y2) - y1))},
          "re f");
  Flow();
}

void PdfContentSurface::FillPage(Rgb color, int width, int height) {
  Filling(color);
  Opacity(opacity_.first, Thousandths(OpacityOf(color)));
  Numbers(out_, {0, 0, double(width), double(height)}, "re f");
}

void PdfContentSurface::FillBox(Rgb color, double x, double y, double width, double height) {
  Filling(color);
  Opacity(opacity_.first, Thousandths(OpacityOf(color)));
  Numbers(out_, {x, y, width, height}, "re f");
}

void PdfContentSurface::Save() {
  out_.Append("q\n");
  saved_.push_back(
      {strokeRgb_, fillRgb_, lineWidth_, capJoin_, opacity_, textFont_, charSpacing_});
}

void PdfContentSurface::Restore() {
  out_.Append("Q\n");
  // The content stream's state is again what it was at Save.
  const SavedState &state = saved_.back();
  strokeRgb_ = state.strokeRgb;
  fillRgb_ = state.fillRgb;
  lineWidth_ = state.lineWidth;
  capJoin_ = state.capJoin;
  opacity_ = state.opacity;
  textFont_ = state.textFont;
  charSpacing_ = state.charSpacing;
  saved_.pop_back();
}

void PdfContentSurface::Clip(double x, double y, double width, double height) {
  Numbers(out_, {x, y, width, height}, "re W n");
}

void PdfContentSurface::Translate(double dx, double dy) {
  Numbers(out_, {1, 0, 0, 1, dx, dy}, "cm");
}

void PdfContentSurface::Stroke(double x1, double y1, double x2, double y2, double width) {
  if (width != lineWidth_) {
    Numbers(out_, {width}, "w");
    lineWidth_ = width;
  }
  if (capJoin_ != 0) {
    out_.Append("0 J 0 j\n");
    capJoin_ = 0;
  }
  if (strokeRgb_ != 0) {
    out_.Append("0 0 0 RG\n");
    strokeRgb_ = 0;
  }
  Opacity(1000, opacity_.second);
  Numbers(out_, {x1, y1}, "m");
  Numbers(out_, {x2, y2}, "l S");
}

void PdfContentSurface::TextOut(int x, int y, const QString &text) {
  fonts_.Use(font_);
  const std::vector<PdfFonts::Placed> &glyphs = fonts_.Layout(text);
  if (brushStyle_ == BrushStyle::Solid) {
    Filling(brushColor_);
    Opacity(opacity_.first, Thousandths(OpacityOf(brushColor_)));
    Numbers(out_, {double(x), double(y), double(TextWidth(text)), double(TextHeight(text))},
            "re f");
  }
  Filling(fontColor_);
  Opacity(opacity_.first, Thousandths(OpacityOf(fontColor_)));
  const int baseline = y + fonts_.Ascent();
  bool twice = false; // a font's bold is made up: the glyphs again, shifted
  // Both passes share one text object where they can: the glyphs of one
  // text object knock each other out rather than darken where they overlap.
  bool inText = false; // a text object is open
  int &font = textFont_; // the font set, which outlasts text objects
  // Each glyph is put where the layout puts it: the file's widths are
  // whole (PdfFonts::Width), and the difference is written out, measured
  // from where the line started, so that no reader's rounding adds up.
  const auto pass = [&](bool boldOnly) {
    // Glyphs are being shown (from showFrom on), as a TJ array once a
    // move is among them, else as one string for Tj; a string is open.
    bool showing = false, array = false, string = false;
    std::size_t showFrom = 0;
    bool placed = false; // a line is set (Tm) where pen and lineY are
    double pen = 0, lineY = 0;
    const auto close = [&] {
      if (string)
        out_.Append(')');
      if (showing)
        out_.Append(array ? "] TJ\n" : " Tj\n");
      showing = array = string = false;
    };
    const auto endText = [&] {
      close();
      if (inText)
        out_.Append("ET\n");
      inText = false;
      placed = false;
    };
    for (const PdfFonts::Placed &p : glyphs) {
      const double shift = fonts_.SyntheticBoldShift(p.font);
      twice = twice || shift > 0;
      if (boldOnly && shift == 0)
        continue;
      const double gx = x + p.x64 / 64.0 - (boldOnly ? shift : 0);
      const double gy = baseline - p.y64 / 64.0;
      if (p.count >= kRunForm) {
        endText();
        const int form =
            runs_.emplace(Run{p.font, p.glyph, p.count}, int(runs_.size()) + 1).first->second;
        // The form's text takes the character spacing set here (text state
        // is graphics state): each glyph at its advance.
        out_.Append("q\n");
        if (spacing_.first != Run{p.font, p.glyph, 0})
          spacing_ = {Run{p.font, p.glyph, 0},
                      QByteArray::number(fonts_.RunSpacing(p.font, p.glyph), 'f', 8) + " Tc\n"};
        out_.Append(spacing_.second);
        Numbers(out_, {1, 0, 0, 1, gx, gy}, "cm");
        out_.Append("/R" + QByteArray::number(form) + " Do\nQ\n");
        continue;
      }
      if (!inText) {
        out_.Append("BT\n");
        inText = true;
      }
      if (p.font != font) {
        close();
        if (font >= 0 && fonts_.SyntheticItalic(p.font) != fonts_.SyntheticItalic(font))
          placed = false;
        out_.Append(PdfFonts::Resource(p.font));
        out_.Append(' ');
        out_.Append(SizeOf(p.font).first);
        out_.Append(" Tf\n");
        font = p.font;
      }
      const double size = SizeOf(p.font).second;
      const GlyphOut &g = GlyphFor(p.font, p.glyph, size);
      for (int k = 0; k < p.count; ++k) {
        const double at = gx + double(k) * p.advance64 / 64.0;
        if (!placed || gy != lineY) {
          close();
          // The line's character spacing puts each glyph of its first
          // character's kind (digits, most often) at its advance, with no
          // move between them.
          const double spacing = p.advance64 / 64.0 - g.width;
          if (std::abs(spacing - charSpacing_) >= 1e-4) {
            const qsizetype from = qsizetype(out_.Size());
            out_.Number(spacing);
            charSpacing_ = QByteArray(out_.Data() + from, qsizetype(out_.Size()) - from).toDouble();
            out_.Append(" Tc\n");
          }
          Numbers(out_, {1, 0, fonts_.SyntheticItalic(p.font) ? 0.3 : 0, -1, at, gy}, "Tm");
          placed = true;
          pen = at;
          lineY = gy;
        }
        if (!showing) {
          showFrom = out_.Size();
          showing = true;
        }
        // A move of more than a thousandth of a unit is written; its
        // rounding is taken into the pen, so that it never adds up.
        if (std::abs(at - pen) > 1e-3 && size > 0) {
          if (!array)
            out_.Insert(showFrom, '[');
          array = true;
          if (string)
            out_.Append(')');
          string = false;
          const double adjust = std::round((pen - at) * 1000.0 / size * 1000.0) / 1000.0;
          out_.Number(adjust);
          pen -= adjust * size / 1000.0;
        }
        if (!string) {
          out_.Append('(');
          string = true;
        }
        out_.Append(g.code, std::size_t(g.length));
        pen += g.width + charSpacing_;
      }
    }
    close();
  };
  pass(false);
  if (twice)
    pass(true);
  if (inText)
    out_.Append("ET\n");
  Flow();
}

const std::pair<QByteArray, double> &PdfContentSurface::SizeOf(int font) {
  while (int(sizes_.size()) <= font)
    sizes_.emplace_back(QByteArray(), -1.0);
  std::pair<QByteArray, double> &size = sizes_[std::size_t(font)];
  if (size.second < 0) {
    size.first = fonts_.Size(font);
    size.second = size.first.toDouble();
  }
  return size;
}

const PdfContentSurface::GlyphOut &PdfContentSurface::GlyphFor(int font, quint32 glyph,
                                                               double size) {
  const quint64 key = quint64(quint32(font)) << 32 | glyph;
  GlyphOut &g = glyphs_[(glyph ^ quint32(font) * 7u) % glyphs_.size()];
  if (g.key != key) {
    const QByteArray code = PdfFonts::Code(glyph);
    g.key = key;
    g.length = int(std::min<qsizetype>(code.size(), qsizetype(sizeof g.code)));
    std::memcpy(g.code, code.constData(), std::size_t(g.length));
    g.width = fonts_.Width(font, glyph) * size / 1000.0;
  }
  return g;
}

int PdfContentSurface::TextWidth(const QString &text) {
  fonts_.Use(font_);
  return fonts_.Advances().TextWidth(text);
}

int PdfContentSurface::TextHeight(const QString &) {
  fonts_.Use(font_);
  return fonts_.CellHeight();
}

void PdfContentSurface::Finish() {
  out_.Append("Q\n");
  sink_(out_);
  out_.Clear();
}

} // namespace tavolin
