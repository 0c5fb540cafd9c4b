/*
 * Builds an EMF file in memory from a recorded picture and writes it out. The recorded operations
 * are translated into GDI calls, and an On overload for each kind of call appends its record to
 * the body while keeping track of the selected pen and brush, the current position and the area
 * drawn. The header goes first in the file but is made last, because it holds the bounds, sizes
 * and counts that only the finished body can give. A writer's body and bounds are not reset, so
 * each EmfWriter serves one Build.
 */
#include "emffile.h"

#include "atomicfile.h"
#include "outputerror.h"

#include <QFontMetrics>
#include <algorithm>
#include <map>
#include <cstdlib>
#include <cstring>
#include <new>
#include <uemf.h>

namespace tavolin {

namespace {

// The reference device: 100 inches of S pixels per inch, 2540 mm, so that
// one drawing unit is exactly 1/S inch to every reader.
constexpr int kDeviceInches = 100;

// Red sits in bits 16 to 23 and the casts drop anything above: 0x123456 gives red 0x12, green 0x34
// and blue 0x56.
U_COLORREF ColorOf(Rgb rgb) {
  return colorref3_set(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}

// Collects the records that the library's builders return.
class Records {
public:
  // Takes ownership of the record, which the library allocates with malloc, hence std::free. The
  // length comes from the record's own size field, and a null record is treated as a failed
  // allocation.
  void Add(char *record) {
    if (!record)
      throw std::bad_alloc();
    const uint32_t size = reinterpret_cast<const U_EMR *>(record)->nSize;
    bytes_.append(record, qsizetype(size));
    std::free(record);
    ++count_;
  }
  const QByteArray &Bytes() const { return bytes_; }
  uint32_t Count() const { return count_; }

private:
  QByteArray bytes_;
  uint32_t count_ = 0;
};

// The header's bounds: what is drawn, inclusive, in device units.
class Bounds {
public:
  // Corners may come in any order: a first line from (10, 5) to (2, 5) is stored as left 2, right
  // 10. Without the swaps a line drawn leftwards would give a reversed rectangle.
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

private:
  bool any_ = false;
  U_RECTL rect_{};
};

char *FontRecord(int handle, const FontSpec &fontSpec, int height) {
  U_LOGFONT_PANOSE elfw;
  // Clearing the whole structure also supplies the NUL after the face and full names, since the
  // copies below write at most U_LF_FACESIZE - 1 units and no terminator.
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

class EmfWriter {
public:
  explicit EmfWriter(const MetafileFrame &frame)
      : frame_(frame), fonts_(frame.dpi) {}

  QByteArray Build(const std::vector<DrawOp> &operations) {
    // The calls are visited before the header is made, as they fill body_ and bounds_. There is no
    // catch-all overload, so a new kind of call does not compile until it has an On of its own.
    const gdi::Program program = gdi::Translate(operations);
    for (const gdi::Call &call : program.calls)
      std::visit([this](const auto &c) { On(c); }, call);

    Records eof;
    EMFTRACK none{};
    eof.Add(U_EMREOF_set(0, nullptr, &none));
    // The last field repeats the record's own size (readers walk back
    // from the file's end with it); the empty palette would start at 16.
    QByteArray tail = eof.Bytes();
    const uint32_t eofSize = uint32_t(tail.size());
    // The palette offset field lies at byte 12, behind the type, the size and the entry count of 4
    // bytes each; 12 + 4 gives the 16 stored in it.
    const uint32_t paletteOffset = 16;
    std::memcpy(tail.data() + 12, &paletteOffset, 4);
    std::memcpy(tail.data() + tail.size() - 4, &eofSize, 4);

    Records head;
    // The frame is inclusive at both ends, as the format defines it and as
    // readers take it: FW x FH hundredths of a millimetre end at FW - 1.
    const U_RECTL frameRect{0, 0, frame_.widthHmm - 1, frame_.heightHmm - 1};
    // At 96 dpi this is 9600 pixels across 2540 mm, exactly 96 per inch. Whole inches keep both
    // numbers integers, so no rounding creeps into the scale.
    const int devicePixels = frame_.dpi * kDeviceInches;
    const int deviceMm = 254 * kDeviceInches / 10;
    head.Add(U_EMRHEADER_set(bounds_.Rect(), frameRect, nullptr, 0, nullptr,
                             sizel_set(devicePixels, devicePixels),
                             sizel_set(deviceMm, deviceMm), 0));
    QByteArray out = head.Bytes();
    // This points into out's own buffer, so the fields must be set before the body and tail are
    // appended, which may move the buffer.
    auto *header = reinterpret_cast<U_EMRHEADER *>(out.data());
    header->szlMicrometers = sizel_set(deviceMm * 1000, deviceMm * 1000);
    header->nBytes =
        uint32_t(out.size() + body_.Bytes().size() + tail.size());
    header->nRecords = head.Count() + body_.Count() + eof.Count();
    // Object indices start at 1; index 0 stands for the metafile itself.
    header->nHandles = uint16_t(program.objectSlots + 1);
    out += body_.Bytes();
    out += tail;
    return out;
  }

private:
  // Slot 0 becomes handle 1. With three slots the handles run from 1 to 3 and the header's
  // nHandles is 4.
  static uint32_t Handle(int slot) { return uint32_t(slot + 1); }

  void On(const gdi::CreatePen &c) {
    const uint32_t style =
        c.pen.style == PenStyle::Clear ? U_PS_NULL : U_PS_SOLID;
    body_.Add(U_EMRCREATEPEN_set(
        Handle(c.slot),
        logpen_set(style, point32_set(c.pen.width, 0), ColorOf(c.pen.color))));
    // Kept only for the bounds: selecting this slot later has to tell whether the pen leaves any
    // mark.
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
    // Fonts are never entered in objects_, so selecting one ends here and leaves the pen and brush
    // state alone.
    const auto found = objects_.find(c.slot);
    if (found == objects_.end())
      return;
    (found->second.pen ? penClear_ : brushClear_) = found->second.clear;
  }
  void On(const gdi::Delete &c) {
    body_.Add(U_EMRDELETEOBJECT_set(Handle(c.slot)));
    // Slots can be used again: a stale pen entry would make the selection of a font in the same
    // slot change penClear_.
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
    // A clear pen adds nothing to the bounds, but the position below still moves, because the next
    // visible line starts from it.
    if (!penClear_)
      bounds_.Add(x_, y_, c.x, c.y);
    x_ = c.x;
    y_ = c.y;
  }
  // A box from 10 to 20 reaches 19 in the bounds; the max keeps an empty box from 10 to 10 at 10
  // instead of turning it inside out. With pen and brush both clear nothing is counted.
  void On(const gdi::Ellipse &c) {
    body_.Add(U_EMRELLIPSE_set(U_RECTL{c.x1, c.y1, c.x2, c.y2}));
    // The box's right and bottom edges are not drawn.
    if (!penClear_ || !brushClear_)
      bounds_.Add(c.x1, c.y1, std::max(c.x1, c.x2 - 1),
                  std::max(c.y1, c.y2 - 1));
  }
  void On(const gdi::TextOut &c) {
    const QFont &font = fonts_.FontFor(c.font);
    const std::vector<int> positions = CharacterPositions(font, c.text);
    const int n = int(c.text.size());
    // At least one element, so that data() points at real storage even for an empty text.
    std::vector<uint32_t> dx(size_t(std::max(n, 1)), 0);
    // Positions hold one more entry than the text has units: 0, 7, 15 for two units give advances
    // of 7 and 8 and a width of 15, which ends at c.x + 14.
    for (int i = 0; i < n; ++i)
      dx[i] = uint32_t(positions[i + 1] - positions[i]);
    // Stays the empty rectangle when the text covers no area; its record is still written, but the
    // bounds do not grow.
    U_RECTL textBounds{0, 0, -1, -1};
    if (n > 0) {
      const QFontMetrics metrics(font);
      const int width = positions[n];
      const int height = metrics.ascent() + metrics.descent();
      if (width > 0 && height > 0) {
        textBounds = U_RECTL{c.x, c.y, c.x + width - 1, c.y + height - 1};
        bounds_.Add(textBounds.left, textBounds.top, textBounds.right,
                    textBounds.bottom);
      }
    }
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
    // The record is a block of its own by now, so the text is freed here and Add frees the record,
    // after checking it for null.
    std::free(text);
    body_.Add(record);
  }

  struct Object {
    bool pen;
    bool clear;
  };

  MetafileFrame frame_;
  MetafileFonts fonts_;
  Records body_;
  Bounds bounds_;
  std::map<int, Object> objects_;
  bool penClear_ = false;
  bool brushClear_ = false;
  int x_ = 0;
  int y_ = 0;
};

} // namespace

QByteArray BuildEmf(const RecordedPicture &picture, const MetafileFrame &frame) {
  return EmfWriter(frame).Build(picture.Operations());
}

void WriteEmfFile(const QString &path, const RecordedPicture &picture,
                  const MetafileFrame &frame) {
  // Built in full before the file is opened, so a failure while building never touches the target.
  // Without the Commit, AtomicFile's destructor would discard what was written.
  const QByteArray bytes = BuildEmf(picture, frame);
  AtomicFile file(path);
  file.Write(bytes);
  file.Commit();
}

} // namespace tavolin
