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
#include "hex/operationsurface.h"
#include "hex/surface.h"
#include "hex/textmeasurer.h"
#include "output/raster/textfont.h"
#include "settings/cp932.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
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

// Draws a sheet onto the surface it is given; a metafile writer calls it
// more than once and relies on the same operations each time.
using SheetDrawing = std::function<void(Surface &surface)>;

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
// A GDI rectangle, its box inclusive of left and top; drawn with the clear
// pen it fills x1 .. x2 - 2 and y1 .. y2 - 2.
struct Rectangle { int x1, y1, x2, y2; };
// Text whose character cell's top-left corner is at (x, y), drawn in the
// selected font.
struct TextOut { int x, y; QString text; FontSpec font; };

using Call = std::variant<CreatePen, CreateBrush, CreateFont, Select, Delete,
                          SetTextColor, SetBkMode, SetBkColor,
                          SetTextAlignTopLeft, MoveTo, LineTo, Ellipse,
                          Rectangle, TextOut>;

struct Program {
  std::vector<Call> calls;
  int objectSlots = 0; // the most object slots in use at any one time
};

// Takes the calls one by one, as they are made.
class CallSink {
public:
  virtual ~CallSink() = default;
  virtual void On(const Call &call) = 0;
};

// Turns operations into calls as they come, starting from the surface's
// defaults on a fresh device context: a solid black pen one unit wide, a
// solid white brush, black text.
class Translator {
public:
  explicit Translator(CallSink &out);
  ~Translator();
  Translator(const Translator &) = delete;
  Translator &operator=(const Translator &) = delete;

  void Add(const DrawOp &operation);
  // The most object slots in use at any one time so far.
  int ObjectSlots() const;

private:
  class State;
  std::unique_ptr<State> state_;
};

// A surface whose operations go through a translator into the sink, text
// measured by the measurer.
class TranslatingSurface : public OperationSurface {
public:
  TranslatingSurface(const TextMeasurer &measurer, CallSink &out)
      : OperationSurface(measurer), translator_(out) {}
  int ObjectSlots() const { return translator_.ObjectSlots(); }

protected:
  void Take(DrawOp &&operation) override { translator_.Add(operation); }

private:
  Translator translator_;
};

// The calls of all the operations, in their order.
Program Translate(const std::vector<DrawOp> &operations);

} // namespace gdi

// What a text shares with the text laid out just before it in the same
// font. Units [from, to) hold other characters; the rest are the same ones,
// laid out as before, so a record of the text before keeps their bytes.
struct TextChange {
  std::size_t from = 0;
  std::size_t to = 0;
  int fromByte = 0;     // where the CP932 bytes of unit from start
  int toByte = 0;       // where those of unit to start
  long long from64 = 0; // the running advance at unit from
  // The end of the units whose advances in whole device units may differ:
  // to, or the text's end when the units after to start at another
  // place that does not keep their advances.
  std::size_t advancesTo = 0;
};

// A text as the metafile records need it in one font: each UTF-16 unit's
// advance in 64ths of a pixel (the second unit of a surrogate pair has none)
// and their sum, and the text in CP932. A record places each character at
// its running advance rounded to whole pixels, not at the sum of rounded
// advances, so that the errors do not add up and the text ends at the width
// the renderer centred it on.
struct TextLayout {
  QString text;
  std::vector<int> advance64;
  long long total64 = 0;
  Cp932Text cp932;
  // Sets this layout apart from every other its cache has made, so that a
  // record made for one layout is never taken for another's.
  std::uint64_t serial = 0;

  // The text's width: where its last character ends.
  int Width() const { return CharacterAdvances::Pixels(total64); }
  // What changed since the layout with serial `before`, nullopt unless this
  // layout is that one or was made from it. The units after the change
  // keep their advances when they start where they started, or, with
  // wholeShiftKeeps, a whole number of device units away.
  std::optional<TextChange> ChangeSince(std::uint64_t before,
                                        bool wholeShiftKeeps) const;

private:
  // The layout this one was made from, what changed, and that one's total.
  std::uint64_t base_ = 0;
  TextChange change_;
  long long baseTotal64_ = 0;
  friend class MetafileFonts;
};

// Caches the Qt font of the last number font at one resolution, with its
// measures: a sheet's texts share one font.
class MetafileFonts {
public:
  explicit MetafileFonts(int dpi) : dpi_(dpi) {}
  const QFont &FontFor(const FontSpec &fontSpec);
  // The text laid out in the font. Valid until the next call. What the text
  // shares at its start and at its end with the text laid out before it is
  // taken from that one: a sheet's labels differ from the one before only
  // in a column or row part, beside a separator that may be long.
  const TextLayout &Layout(const FontSpec &fontSpec, const QString &text);
  // The height of the font's character cell, ascent plus descent.
  int CellHeight(const FontSpec &fontSpec);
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
  std::optional<CharacterAdvances> advances_;
  int cell_ = 0;
  TextLayout layout_;
  TextLayout spare_; // the layout before, whose buffers the next one reuses
  std::uint64_t serials_ = 0;
};

// The sizes of the text records made so far, by the one length a text
// record's size depends on: a drawing that only counts its bytes need not
// make the records of a length it has made before.
class TextRecordSizes {
public:
  std::optional<std::uint32_t> Find(int length) const {
    const auto found = sizes_.find(length);
    return found == sizes_.end() ? std::nullopt : std::optional(found->second);
  }
  void Learn(int length, std::uint32_t size) { sizes_.emplace(length, size); }

private:
  std::unordered_map<int, std::uint32_t> sizes_;
};

// Measures text as the records lay it out, with the fonts' cache, so that a
// label measured for placing it is laid out once for measuring and drawing.
// The fonts must outlive the measurer.
class MetafileMeasurer : public TextMeasurer {
public:
  explicit MetafileMeasurer(MetafileFonts &fonts) : fonts_(fonts) {}
  int TextWidth(const FontSpec &font, const QString &text) const override {
    return fonts_.Layout(font, text).Width();
  }
  int TextHeight(const FontSpec &font, const QString &) const override {
    return fonts_.CellHeight(font);
  }

private:
  MetafileFonts &fonts_;
};

} // namespace tavolin
