#pragma once
// What the EMF and WMF writers share: the frame of a recorded sheet, and the
// recorded operations turned into the calls of a GDI-style device context.
//
// A device context draws with selected objects (pen, brush, font) and a few
// modes. The recorded picture only says what the next drawing should look
// like, so the calls select an object just before a drawing needs it, and
// only when it differs from the one selected: a style that is set and set
// back before anything is drawn costs no records. An object is replaced by
// creating the new one, selecting it and deleting the old one, so at most one
// object of each kind lives beside its successor.

#include "hex/numberfont.h"
#include "hex/recordedpicture.h"
#include "hex/surface.h"
#include "settings/cp932.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <variant>
#include <vector>

namespace tavolin {

// The frame of a recorded sheet: the drawing units are pixels of a screen of
// `dpi` pixels per inch; the picture is width x height pixels, which is
// widthHmm x heightHmm hundredths of a millimetre.
struct MetafileFrame {
  int dpi = 96;      // S
  int width = 0;     // Wf
  int height = 0;    // Hf
  int widthHmm = 0;  // FW = MulDiv(Wf, 2540, S)
  int heightHmm = 0; // FH = MulDiv(Hf, 2540, S)

  bool operator==(const MetafileFrame &) const = default;
};

// The frame of a picture of width x height pixels at dpi pixels per inch.
MetafileFrame MakeMetafileFrame(int width, int height, int dpi);

namespace gdi {

struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 1;
  Rgb color = kBlack;
  // Clear pens draw nothing, whatever their width and colour.
  bool operator==(const Pen &o) const {
    return style == o.style &&
           (style == PenStyle::Clear || (width == o.width && color == o.color));
  }
};

struct Brush {
  BrushStyle style = BrushStyle::Solid;
  Rgb color = kWhite;
  bool operator==(const Brush &o) const {
    return style == o.style && (style == BrushStyle::Clear || color == o.color);
  }
};

inline constexpr int kTransparent = 1; // background modes
inline constexpr int kOpaque = 2;

// Object slots count from 0 and are reused lowest first, as GDI does.
struct CreatePen { int slot; Pen pen; };
struct CreateBrush { int slot; Brush brush; };
struct CreateFont { int slot; FontSpec font; };
struct Select { int slot; };
struct Delete { int slot; };
struct SetTextColor { Rgb color; };
struct SetBkMode { int mode; };
struct SetBkColor { Rgb color; };
struct SetTextAlignTopLeft {};
struct MoveTo { int x, y; };
struct LineTo { int x, y; };
struct Ellipse { int x1, y1, x2, y2; };
// Text whose character cell's top-left corner is at (x, y), drawn in the
// selected font.
struct TextOut { int x, y; QString text; FontSpec font; };

using Call = std::variant<CreatePen, CreateBrush, CreateFont, Select, Delete,
                          SetTextColor, SetBkMode, SetBkColor,
                          SetTextAlignTopLeft, MoveTo, LineTo, Ellipse,
                          TextOut>;

struct Program {
  std::vector<Call> calls;
  int objectSlots = 0; // the most object slots in use at any one time
};

// The calls that draw the operations in their order on a fresh device
// context, starting from the surface's defaults: a solid black pen one unit
// wide, a solid white brush, black text.
Program Translate(const std::vector<DrawOp> &operations);

} // namespace gdi

// Where each character of the text starts, in device units, relative to the
// text's origin, in the font at dpi: one entry per UTF-16 code unit plus the
// end, so that entry i + 1 minus entry i is the advance of unit i. The end
// equals the text width the renderer measured. The first unit of a
// surrogate pair carries the character's advance, the second none.
std::vector<int> CharacterPositions(const QFont &font, const QString &text);

// Caches the Qt font of the last number font at one resolution.
class MetafileFonts {
public:
  explicit MetafileFonts(int dpi) : dpi_(dpi) {}
  const QFont &FontFor(const FontSpec &fontSpec);
  int Dpi() const { return dpi_; }
  // The signed LOGFONT height as the text is laid out: the cell height for
  // a negative point size, the negated character height for a positive one
  // (FontPixelHeight), -1 for size 0.
  int LogicalHeight(const FontSpec &fontSpec) const;

private:
  int dpi_;
  bool cached_ = false;
  FontSpec fontSpec_;
  QFont font_;
};

} // namespace tavolin
