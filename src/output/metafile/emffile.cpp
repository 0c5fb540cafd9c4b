#include "emffile.h"

#include "bytesink.h"
#include "metafilewriting.h"
#include "output/files/atomicfile.h"
#include "output/outputerror.h"
#include "output/raster/textfont.h"
#include "settings/language.h"

#include <algorithm>
#include <map>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <uemf.h>

namespace tavolin {

namespace {

// The reference device: 100 inches of S pixels per inch, 2540 mm, so that
// one drawing unit is exactly 1/S inch to every reader.
constexpr int kDeviceInches = 100;

U_COLORREF ColorOf(Rgb rgb) {
  return colorref3_set(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}

// Hands each record that the library's builders return to a sink, and
// counts them.
class Records {
public:
  explicit Records(ByteSink &out) : out_(out) {}
  // Returns the record's size.
  uint32_t Add(char *record) {
    if (!record)
      throw std::bad_alloc();
    const uint32_t size = reinterpret_cast<const U_EMR *>(record)->nSize;
    out_.Put(record, size);
    std::free(record);
    ++count_;
    return size;
  }
  // A record of size bytes that is only counted (ByteSink::PutUnseen).
  void AddUnseen(uint32_t size) {
    out_.PutUnseen(size);
    ++count_;
  }
  // A record made whole here.
  void Put(const char *record, std::size_t size) {
    out_.Put(record, size);
    ++count_;
  }
  bool CountsOnly() const { return out_.CountsOnly(); }
  uint32_t Count() const { return count_; }

private:
  ByteSink &out_;
  uint32_t count_ = 0;
};

// The header's bounds: what is drawn, inclusive, in device units.
class Bounds {
public:
  void Add(int left, int top, int right, int bottom) {
    if (right < left)
      std::swap(left, right);
    if (bottom < top)
      std::swap(top, bottom);
    if (!any_) {
      rect_ = U_RECTL{left, top, right, bottom};
      any_ = true;
      return;
    }
    rect_.left = std::min(rect_.left, left);
    rect_.top = std::min(rect_.top, top);
    rect_.right = std::max(rect_.right, right);
    rect_.bottom = std::max(rect_.bottom, bottom);
  }
  // An empty picture has the empty rectangle GDI writes.
  U_RECTL Rect() const { return any_ ? rect_ : U_RECTL{0, 0, -1, -1}; }
  bool operator==(const Bounds &o) const {
    const U_RECTL a = Rect(), b = o.Rect();
    return a.left == b.left && a.top == b.top && a.right == b.right &&
           a.bottom == b.bottom;
  }

private:
  bool any_ = false;
  U_RECTL rect_{};
};

char *FontRecord(int handle, const FontSpec &fontSpec, int height) {
  U_LOGFONT_PANOSE elfw;
  std::memset(&elfw, 0, sizeof elfw);
  U_LOGFONT &lf = elfw.elfLogFont;
  lf.lfHeight = height;
  lf.lfWeight = fontSpec.bold ? U_FW_BOLD : U_FW_NORMAL;
  lf.lfItalic = fontSpec.italic ? 1 : 0;
  lf.lfCharSet = uint8_t(fontSpec.charset);
  lf.lfOutPrecision = U_OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = U_CLIP_DEFAULT_PRECIS;
  lf.lfQuality = U_DEFAULT_QUALITY;
  lf.lfPitchAndFamily = U_DEFAULT_PITCH | U_FF_DONTCARE;
  // The face is NUL-terminated within its 32 units.
  const int units = std::min<int>(int(fontSpec.face.size()), U_LF_FACESIZE - 1);
  std::memcpy(lf.lfFaceName, fontSpec.face.utf16(), size_t(units) * 2);
  std::memcpy(elfw.elfFullName, fontSpec.face.utf16(), size_t(units) * 2);
  return U_EMREXTCREATEFONTINDIRECTW_set(
      uint32_t(handle), nullptr, reinterpret_cast<const char *>(&elfw));
}

// What the header says of the drawing records: learnt by drawing them once
// into a counter, and checked when they are drawn into the file.
struct BodySummary {
  std::uint64_t bytes = 0;
  uint32_t records = 0;
  int objectSlots = 0;
  Bounds bounds;
  bool operator==(const BodySummary &) const = default;
};

QByteArray EofRecord() {
  QByteArray tail;
  {
    MemorySink sink;
    Records eof(sink);
    EMFTRACK none{};
    eof.Add(U_EMREOF_set(0, nullptr, &none));
    tail = sink.Bytes();
  }
  // The last field repeats the record's own size (readers walk back from
  // the file's end with it); the empty palette would start at 16.
  const uint32_t eofSize = uint32_t(tail.size());
  const uint32_t paletteOffset = 16;
  std::memcpy(tail.data() + 12, &paletteOffset, 4);
  std::memcpy(tail.data() + tail.size() - 4, &eofSize, 4);
  return tail;
}

QByteArray HeaderRecord(const MetafileFrame &frame, const BodySummary &body,
                        std::uint64_t eofBytes) {
  MemorySink sink;
  Records head(sink);
  // The frame is inclusive at both ends, as the format defines it and as
  // readers take it: FW x FH hundredths of a millimetre end at FW - 1.
  const U_RECTL frameRect{0, 0, frame.widthHmm - 1, frame.heightHmm - 1};
  const int devicePixels = frame.dpi * kDeviceInches;
  const int deviceMm = 254 * kDeviceInches / 10;
  head.Add(U_EMRHEADER_set(body.bounds.Rect(), frameRect, nullptr, 0, nullptr,
                           sizel_set(devicePixels, devicePixels),
                           sizel_set(deviceMm, deviceMm), 0));
  QByteArray out = sink.Bytes();
  const std::uint64_t total = std::uint64_t(out.size()) + body.bytes + eofBytes;
  // The file's size is a 32-bit field: a larger file cannot be read back.
  if (total > std::numeric_limits<uint32_t>::max())
    throw OutputError(Tr("Metafile",
        "シートが大きすぎて EMF ファイルに書けません (4 GB を超えます)。"
        "列や行を減らすか、区切り文字を短くしてください"));
  auto *header = reinterpret_cast<U_EMRHEADER *>(out.data());
  header->szlMicrometers = sizel_set(deviceMm * 1000, deviceMm * 1000);
  header->nBytes = uint32_t(total);
  header->nRecords = head.Count() + body.records + 1;
  // Object indices start at 1; index 0 stands for the metafile itself.
  header->nHandles = uint16_t(body.objectSlots + 1);
  return out;
}

// Turns calls into the drawing records, straight into a sink, keeping the
// header's bounds.
class EmfBody : public gdi::CallSink {
public:
  // Lays text out with fonts, which must outlive the body.
  EmfBody(const MetafileFrame &frame, MetafileFonts &fonts, ByteSink &out)
      : frame_(frame), fonts_(fonts), body_(out), start_(out.Count()) {}

  void On(const gdi::Call &call) override {
    std::visit([this](const auto &c) { On(c); }, call);
  }

  BodySummary Summary(int objectSlots) const {
    return BodySummary{body_.Bytes() - start_, body_.Count(), objectSlots,
                       bounds_};
  }

private:
  static uint32_t Handle(int slot) { return uint32_t(slot + 1); }

  void On(const gdi::CreatePen &c) {
    const uint32_t style =
        c.pen.style == PenStyle::Clear ? U_PS_NULL : U_PS_SOLID;
    body_.Add(U_EMRCREATEPEN_set(
        Handle(c.slot),
        logpen_set(style, point32_set(c.pen.width, 0), ColorOf(c.pen.color))));
    objects_[c.slot] = Object{true, c.pen.style == PenStyle::Clear};
  }
  void On(const gdi::CreateBrush &c) {
    const uint32_t style =
        c.brush.style == BrushStyle::Clear ? U_BS_NULL : U_BS_SOLID;
    body_.Add(U_EMRCREATEBRUSHINDIRECT_set(
        Handle(c.slot), logbrush_set(style, ColorOf(c.brush.color), 0)));
    objects_[c.slot] = Object{false, c.brush.style == BrushStyle::Clear};
  }
  void On(const gdi::CreateFont &c) {
    body_.Add(FontRecord(int(Handle(c.slot)), c.font,
                         fonts_.LogicalHeight(c.font)));
  }
  void On(const gdi::Select &c) {
    body_.Add(U_EMRSELECTOBJECT_set(Handle(c.slot)));
    const auto found = objects_.find(c.slot);
    if (found == objects_.end())
      return;
    (found->second.pen ? penClear_ : brushClear_) = found->second.clear;
  }
  void On(const gdi::Delete &c) {
    body_.Add(U_EMRDELETEOBJECT_set(Handle(c.slot)));
    objects_.erase(c.slot);
  }
  void On(const gdi::SetTextColor &c) {
    body_.Add(U_EMRSETTEXTCOLOR_set(ColorOf(c.color)));
  }
  void On(const gdi::SetBkMode &c) {
    body_.Add(U_EMRSETBKMODE_set(uint32_t(c.mode)));
  }
  void On(const gdi::SetBkColor &c) {
    body_.Add(U_EMRSETBKCOLOR_set(ColorOf(c.color)));
  }
  void On(const gdi::SetTextAlignTopLeft &) {
    body_.Add(U_EMRSETTEXTALIGN_set(U_TA_TOP | U_TA_LEFT | U_TA_NOUPDATECP));
  }
  void On(const gdi::MoveTo &c) {
    body_.Add(U_EMRMOVETOEX_set(point32_set(c.x, c.y)));
    x_ = c.x;
    y_ = c.y;
  }
  void On(const gdi::LineTo &c) {
    body_.Add(U_EMRLINETO_set(point32_set(c.x, c.y)));
    if (!penClear_)
      bounds_.Add(x_, y_, c.x, c.y);
    x_ = c.x;
    y_ = c.y;
  }
  void On(const gdi::Ellipse &c) {
    body_.Add(U_EMRELLIPSE_set(U_RECTL{c.x1, c.y1, c.x2, c.y2}));
    // The box's right and bottom edges are not drawn.
    if (!penClear_ || !brushClear_)
      bounds_.Add(c.x1, c.y1, std::max(c.x1, c.x2 - 1),
                  std::max(c.y1, c.y2 - 1));
  }
  void On(const gdi::Rectangle &c) {
    body_.Add(U_EMRRECTANGLE_set(U_RECTL{c.x1, c.y1, c.x2, c.y2}));
    // Drawn with the clear pen: the last row and column stay unfilled.
    if (!brushClear_)
      bounds_.Add(c.x1, c.y1, std::max(c.x1, c.x2 - 2), std::max(c.y1, c.y2 - 2));
  }
  void On(const gdi::TextOut &c) {
    const TextLayout &layout = fonts_.Layout(c.font, c.text);
    const int n = int(c.text.size());
    U_RECTL textBounds{0, 0, -1, -1};
    if (n > 0) {
      const int width = layout.Width();
      const int height = fonts_.CellHeight(c.font);
      if (width > 0 && height > 0) {
        textBounds = U_RECTL{c.x, c.y, c.x + width - 1, c.y + height - 1};
        bounds_.Add(textBounds.left, textBounds.top, textBounds.right,
                    textBounds.bottom);
      }
    }
    // The record's size depends on the number of units alone.
    if (body_.CountsOnly()) {
      if (const auto size = textSizes_.Find(n)) {
        body_.AddUnseen(*size);
        return;
      }
    } else if (ReuseLastText(c, layout, textBounds)) {
      return;
    }
    std::vector<uint32_t> dx(size_t(std::max(n, 1)), 0);
    PutAdvances(layout, TextChange{0, std::size_t(n), 0, 0, 0, std::size_t(n)},
                reinterpret_cast<char *>(dx.data()));
    // No clipping or opaque rectangle: GDI writes the empty one.
    char *text = emrtext_set(point32_set(c.x, c.y), uint32_t(n), 2,
                             const_cast<ushort *>(c.text.utf16()),
                             U_ETO_NONE, U_RECTL{0, 0, -1, -1}, dx.data());
    if (!text)
      throw std::bad_alloc();
    // Scales from device units to hundredths of a millimetre, which
    // compatible graphics mode records carry.
    const float scale = 2540.0f / float(frame_.dpi);
    char *record = U_EMREXTTEXTOUTW_set(textBounds, U_GM_COMPATIBLE, scale,
                                        scale, reinterpret_cast<PU_EMRTEXT>(text));
    std::free(text);
    if (!body_.CountsOnly() && record) {
      const uint32_t size = reinterpret_cast<const U_EMR *>(record)->nSize;
      lastText_.record.assign(record, record + size);
      lastText_.serial = layout.serial;
    }
    textSizes_.Learn(n, body_.Add(record));
  }

  // Puts the advances of the layout's units [change.from,
  // change.advancesTo) into the record's advances dx, one per UTF-16 unit:
  // the second unit of a surrogate pair has none.
  static void PutAdvances(const TextLayout &layout, const TextChange &change,
                          char *dx) {
    long long running = change.from64;
    int at = CharacterAdvances::Pixels(running);
    for (std::size_t i = change.from; i < change.advancesTo; ++i) {
      running += layout.advance64[i];
      const int end = CharacterAdvances::Pixels(running);
      const uint32_t advance = uint32_t(end - at);
      std::memcpy(dx + 4 * i, &advance, 4);
      at = end;
    }
  }

  // Writes the text as the last text record made, changed where this text
  // differs from that one: most labels differ from the one before in a few
  // digits beside a separator that may be long. False when that record
  // cannot be changed into this one.
  bool ReuseLastText(const gdi::TextOut &c, const TextLayout &layout,
                     const U_RECTL &bounds) {
    std::vector<char> &record = lastText_.record;
    if (record.empty())
      return false;
    U_EMREXTTEXTOUTW core;
    std::memcpy(&core, record.data(), sizeof core);
    if (core.emrtext.nChars != layout.advance64.size())
      return false;
    const auto change = layout.ChangeSince(lastText_.serial, true);
    if (!change)
      return false;
    // Without U_ETO_NO_RECT the rectangle lies between the text's fixed
    // fields and the advances' offset.
    uint32_t dxAt;
    std::memcpy(&dxAt, record.data() + sizeof core + sizeof(U_RECTL), 4);
    core.rclBounds = bounds;
    core.emrtext.ptlReference = point32_set(c.x, c.y);
    std::memcpy(record.data(), &core, sizeof core);
    std::memcpy(record.data() + core.emrtext.offString + 2 * change->from,
                c.text.utf16() + change->from, 2 * (change->to - change->from));
    PutAdvances(layout, *change, record.data() + dxAt);
    lastText_.serial = layout.serial;
    body_.Put(record.data(), record.size());
    return true;
  }

  // The records and their bytes, counted from the body's start.
  class Counted : public Records {
  public:
    explicit Counted(ByteSink &out) : Records(out), out_(out) {}
    std::uint64_t Bytes() const { return out_.Count(); }

  private:
    ByteSink &out_;
  };

  struct Object {
    bool pen;
    bool clear;
  };

  MetafileFrame frame_;
  MetafileFonts &fonts_;
  Counted body_;
  std::uint64_t start_;
  Bounds bounds_;
  TextRecordSizes textSizes_;
  // The last text record written, and the layout it was made for.
  struct {
    std::vector<char> record;
    std::uint64_t serial = 0;
  } lastText_;
  std::map<int, Object> objects_;
  bool penClear_ = false;
  bool brushClear_ = false;
  int x_ = 0;
  int y_ = 0;
};

// The drawing records of one drawing of the sheet.
BodySummary DrawBody(const MetafileFrame &frame, const SheetDrawing &draw,
                     ByteSink &out) {
  MetafileFonts fonts(frame.dpi);
  const MetafileMeasurer measurer(fonts);
  EmfBody body(frame, fonts, out);
  gdi::TranslatingSurface surface(measurer, body);
  draw(surface);
  return body.Summary(surface.ObjectSlots());
}

} // namespace

struct EmfStream::Counted {
  BodySummary body;
};

EmfStream::EmfStream(const MetafileFrame &frame, SheetDrawing draw)
    : frame_(frame), draw_(std::move(draw)) {
  CountingSink counter;
  const BodySummary counted = DrawBody(frame_, draw_, counter);
  eof_ = EofRecord();
  header_ = HeaderRecord(frame_, counted, std::uint64_t(eof_.size()));
  counted_ = std::make_unique<Counted>(Counted{counted});
}

EmfStream::~EmfStream() = default;

std::uint64_t EmfStream::Size() const {
  return std::uint64_t(header_.size()) + counted_->body.bytes + std::uint64_t(eof_.size());
}

std::size_t EmfStream::HeaderSize(const MetafileFrame &frame) {
  return std::size_t(HeaderRecord(frame, BodySummary{}, 0).size());
}

std::unique_ptr<EmfStream::Counted>
EmfStream::WriteAhead(const MetafileFrame &frame, const SheetDrawing &draw,
                      ByteSink &out) {
  auto ahead = std::make_unique<Counted>(Counted{DrawBody(frame, draw, out)});
  out.Put(EofRecord());
  return ahead;
}

bool EmfStream::Matches(const Counted &ahead) const {
  return ahead.body == counted_->body;
}

void EmfStream::WriteTo(ByteSink &out) const {
  out.Put(header_);
  // The renderer draws the same sheet again; anything else would break the
  // header's promise, so it is never written as a finished file.
  if (!(DrawBody(frame_, draw_, out) == counted_->body))
    throw std::logic_error("EMF records differ between the two drawings");
  out.Put(eof_);
}

QByteArray BuildEmf(const RecordedPicture &picture, const MetafileFrame &frame) {
  MemorySink sink;
  EmfStream(frame, [&](Surface &s) { picture.ReplayOnto(s); }).WriteTo(sink);
  return sink.Bytes();
}

void WriteEmfFile(const QString &path, const MetafileFrame &frame,
                  const SheetDrawing &draw) {
  WriteMetafileFile<EmfStream>(path, frame, draw);
}

void WriteEmfFile(const QString &path, const RecordedPicture &picture,
                  const MetafileFrame &frame) {
  WriteEmfFile(path, frame, [&](Surface &s) { picture.ReplayOnto(s); });
}

} // namespace tavolin
