#include "pdfcontentsurface.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tavolin {

namespace {

constexpr qsizetype kChunk = 1 << 20;
// The control points' distance of a quarter ellipse drawn as one cubic
// Bézier curve, as a share of its radius.
constexpr double kKappa = 0.5522847498307936;

// A number in the fewest characters, to four decimals. Most are whole or
// halves (pixel centres), which take the short way.
void Number(QByteArray &out, double v) {
  char buffer[32];
  char *end = buffer + sizeof buffer, *p = end;
  const bool negative = v < 0;
  const double magnitude = negative ? -v : v;
  if (magnitude >= 1e15) {
    out += QByteArray::number(v, 'f', 4);
    return;
  }
  long long scaled = std::llround(magnitude * 10000);
  long long whole = scaled / 10000;
  int fraction = int(scaled % 10000);
  if (fraction != 0) {
    int digits = 4;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    for (int i = 0; i < digits; ++i) {
      *--p = char('0' + fraction % 10);
      fraction /= 10;
    }
    *--p = '.';
  }
  do {
    *--p = char('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (negative && scaled != 0)
    *--p = '-';
  out.append(p, end - p);
}

void Numbers(QByteArray &out, std::initializer_list<double> values, const char *op) {
  for (const double v : values) {
    Number(out, v);
    out += ' ';
  }
  out += op;
  out += '\n';
}

void Component(QByteArray &out, int value) { Number(out, value / 255.0); }

int Thousandths(int opacity) { return int(std::lround(opacity * 1000.0 / 255.0)); }

} // namespace

PdfContentSurface::PdfContentSurface(Sink sink, PdfFonts &fonts, int dpi, double heightPt)
    : sink_(std::move(sink)), fonts_(fonts), opacities_(own_.opacities), runs_(own_.runs) {
  Begin(dpi, heightPt);
}

PdfContentSurface::PdfContentSurface(Sink sink, PdfFonts &fonts, int dpi, double heightPt,
                                     Resources &shared)
    : sink_(std::move(sink)), fonts_(fonts), opacities_(shared.opacities),
      runs_(shared.runs) {
  Begin(dpi, heightPt);
}

// The drawing's units and direction on the page.
void PdfContentSurface::Begin(int dpi, double heightPt) {
  const double scale = 72.0 / dpi;
  out_ += "q\n";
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
  if (out_.size() >= kChunk) {
    sink_(out_);
    out_.resize(0);
  }
}

void PdfContentSurface::Opacity(int stroke, int fill) {
  const std::pair<int, int> wanted{stroke, fill};
  if (wanted == opacity_)
    return;
  const auto it = opacities_.emplace(wanted, int(opacities_.size()) + 1).first;
  out_ += "/GS" + QByteArray::number(it->second) + " gs\n";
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
    out_ += capJoin ? "1 J 1 j\n" : "0 J 0 j\n";
    capJoin_ = capJoin;
  }
  const qint64 rgb = penColor_ & 0xFFFFFF;
  if (rgb != strokeRgb_) {
    Component(out_, (penColor_ >> 16) & 0xFF);
    out_ += ' ';
    Component(out_, (penColor_ >> 8) & 0xFF);
    out_ += ' ';
    Component(out_, penColor_ & 0xFF);
    out_ += " RG\n";
    strokeRgb_ = rgb;
  }
}

void PdfContentSurface::Filling(Rgb color) {
  const qint64 rgb = color & 0xFFFFFF;
  if (rgb != fillRgb_) {
    Component(out_, (color >> 16) & 0xFF);
    out_ += ' ';
    Component(out_, (color >> 8) & 0xFF);
    out_ += ' ';
    Component(out_, color & 0xFF);
    out_ += " rg\n";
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
    Numbers(out_, {x_ + 0.5, y_ + 0.5}, "m");
    Numbers(out_, {x + 0.5, y + 0.5}, "l S");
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
  // Through the centres of the outer pixels x1 .. x2 - 1, y1 .. y2 - 1.
  const double rx = (x2 - x1 - 1) / 2.0, ry = (y2 - y1 - 1) / 2.0;
  const double cx = x1 + 0.5 + rx, cy = y1 + 0.5 + ry;
  const double kx = rx * kKappa, ky = ry * kKappa;
  Numbers(out_, {cx + rx, cy}, "m");
  Numbers(out_, {cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry}, "c");
  Numbers(out_, {cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy}, "c");
  Numbers(out_, {cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry}, "c");
  Numbers(out_, {cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy}, "c");
  out_ += stroke && fill ? "b\n" : stroke ? "s\n" : "f\n";
  Flow();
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
  out_ += "q\n";
  saved_.push_back({strokeRgb_, fillRgb_, lineWidth_, capJoin_, opacity_, textFont_});
}

void PdfContentSurface::Restore() {
  out_ += "Q\n";
  // The content stream's state is again what it was at Save.
  const SavedState &state = saved_.back();
  strokeRgb_ = state.strokeRgb;
  fillRgb_ = state.fillRgb;
  lineWidth_ = state.lineWidth;
  capJoin_ = state.capJoin;
  opacity_ = state.opacity;
  textFont_ = state.textFont;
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
    out_ += "0 J 0 j\n";
    capJoin_ = 0;
  }
  if (strokeRgb_ != 0) {
    out_ += "0 0 0 RG\n";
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
    bool array = false, string = false; // a TJ array, a string in it, is open
    bool placed = false; // a line is set (Tm) where pen and lineY are
    double pen = 0, lineY = 0, size = 0;
    const auto close = [&] {
      if (string)
        out_ += ')';
      if (array)
        out_ += "] TJ\n";
      array = string = false;
    };
    const auto endText = [&] {
      close();
      if (inText)
        out_ += "ET\n";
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
        out_ += "q\n";
        if (spacing_.first != Run{p.font, p.glyph, 0})
          spacing_ = {Run{p.font, p.glyph, 0},
                      QByteArray::number(fonts_.RunSpacing(p.font, p.glyph), 'f', 8) + " Tc\n"};
        out_ += spacing_.second;
        Numbers(out_, {1, 0, 0, 1, gx, gy}, "cm");
        out_ += "/R" + QByteArray::number(form) + " Do\nQ\n";
        continue;
      }
      if (!inText) {
        out_ += "BT\n";
        inText = true;
      }
      if (p.font != font) {
        close();
        if (font >= 0 && fonts_.SyntheticItalic(p.font) != fonts_.SyntheticItalic(font))
          placed = false;
        out_ += PdfFonts::Resource(p.font) + ' ' + fonts_.Size(p.font) + " Tf\n";
        font = p.font;
        size = 0;
      }
      if (size == 0)
        size = fonts_.Size(p.font).toDouble();
      const QByteArray code = PdfFonts::Code(p.glyph);
      const double width = fonts_.Width(p.font, p.glyph) * size / 1000.0;
      for (int k = 0; k < p.count; ++k) {
        const double at = gx + double(k) * p.advance64 / 64.0;
        if (!placed || gy != lineY) {
          close();
          Numbers(out_, {1, 0, fonts_.SyntheticItalic(p.font) ? 0.3 : 0, -1, at, gy}, "Tm");
          placed = true;
          pen = at;
          lineY = gy;
        }
        if (!array) {
          out_ += '[';
          array = true;
        }
        // A move of more than a thousandth of a unit is written; its
        // rounding is taken into the pen, so that it never adds up.
        if (std::abs(at - pen) > 1e-3 && size > 0) {
          if (string)
            out_ += ')';
          string = false;
          const double adjust = std::round((pen - at) * 1000.0 / size * 1000.0) / 1000.0;
          Number(out_, adjust);
          pen -= adjust * size / 1000.0;
        }
        if (!string) {
          out_ += '(';
          string = true;
        }
        out_ += code;
        pen += width;
      }
    }
    close();
  };
  pass(false);
  if (twice)
    pass(true);
  if (inText)
    out_ += "ET\n";
  Flow();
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
  out_ += "Q\n";
  sink_(out_);
  out_.clear();
}

} // namespace tavolin
