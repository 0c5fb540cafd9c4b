#include "wmffile.h"

#include "atomicfile.h"
#include "hex/numeric.h"
#include "outputerror.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <uwmf.h>

namespace tavolin {

namespace {

constexpr int kMaxCoordinate = std::numeric_limits<int16_t>::max();
constexpr int kMinCoordinate = std::numeric_limits<int16_t>::min();
// A LOGFONT face holds 32 bytes with its terminating NUL.
constexpr int kMaxFaceBytes = 31;
// A text record counts its bytes in a signed 16-bit field.
constexpr int kMaxTextBytes = std::numeric_limits<int16_t>::max();

U_COLORREF ColorOf(Rgb rgb) {
  return colorref3_set(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
}

void PutU16(QByteArray &bytes, int offset, uint16_t value) {
  bytes[offset] = char(value & 0xFF);
  bytes[offset + 1] = char(value >> 8);
}

void PutU32(QByteArray &bytes, int offset, uint32_t value) {
  PutU16(bytes, offset, uint16_t(value & 0xFFFF));
  PutU16(bytes, offset + 2, uint16_t(value >> 16));
}

// The extent of the picture in drawing units: the frame, and every
// coordinate and text end, which may run a little past it.
struct Extent {
  int64_t low = 0;
  int64_t high = 0;
  void Add(int64_t v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
};

int Scaled(int v, int k) { return k == 1 ? v : MulDiv(v, 1, k); }

bool Fits(const Extent &extent, int k) {
  auto scaled = [k](int64_t v) {
    return MulDiv(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)), 1, k);
  };
  return scaled(extent.low) >= kMinCoordinate &&
         scaled(extent.high) <= kMaxCoordinate;
}

class WmfWriter {
public:
  explicit WmfWriter(const MetafileFrame &frame)
      : frame_(frame), fonts_(frame.dpi) {}

  QByteArray Build(const std::vector<DrawOp> &operations) {
    const gdi::Program program = gdi::Translate(operations);
    k_ = Divisor(program);
    const int unitsPerInch = frame_.dpi / k_;
    // The box is the frame at the file's resolution; with k = 1 it is
    // exactly Wf x Hf.
    const int boxWidth = MulDiv(frame_.widthHmm, unitsPerInch, 2540);
    const int boxHeight = MulDiv(frame_.heightHmm, unitsPerInch, 2540);

    // The window must be set in a mode that has one: the mapping mode first.
    Add(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    Add(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
    Add(U_WMRSETWINDOWEXT_set(
        point16_set(int16_t(boxWidth), int16_t(boxHeight))));
    for (const gdi::Call &call : program.calls)
      std::visit([this](const auto &c) { On(c); }, call);
    Add(U_WMREOF_set());

    U_PAIRF inches{float(boxWidth) / float(unitsPerInch),
                   float(boxHeight) / float(unitsPerInch)};
    char *header = U_WMRHEADER_set(&inches, unsigned(unitsPerInch));
    if (!header)
      throw std::bad_alloc();
    QByteArray out(header, U_SIZE_WMRPLACEABLE + U_SIZE_WMRHEADER);
    std::free(header);
    // The box goes in exactly, not through the library's inches.
    PutU16(out, 6, 0);
    PutU16(out, 8, 0);
    PutU16(out, 10, uint16_t(boxWidth));
    PutU16(out, 12, uint16_t(boxHeight));
    PutU16(out, 14, uint16_t(unitsPerInch));
    uint16_t checksum = 0;
    for (int offset = 0; offset < 20; offset += 2)
      checksum ^= uint16_t(uint8_t(out[offset]) | uint8_t(out[offset + 1]) << 8);
    PutU16(out, 20, checksum);
    // The standard header counts from itself, not from the placeable one,
    // and the largest record is one of the records after it.
    const int h = U_SIZE_WMRPLACEABLE;
    PutU16(out, h + 0, 1);                 // a metafile in memory
    PutU16(out, h + 2, U_SIZE_WMRHEADER / 2);
    PutU16(out, h + 4, 0x0300);
    PutU32(out, h + 6, uint32_t((U_SIZE_WMRHEADER + body_.size()) / 2));
    PutU16(out, h + 10, uint16_t(program.objectSlots));
    PutU32(out, h + 12, largest_ / 2);
    PutU16(out, h + 16, 0);
    out += body_;
    return out;
  }

private:
  void Add(char *record) {
    if (!record)
      throw std::bad_alloc();
    uint32_t words;
    std::memcpy(&words, record, 4);
    body_.append(record, qsizetype(words) * 2);
    largest_ = std::max(largest_, words * 2);
    std::free(record);
  }

  int S(int v) const { return Scaled(v, k_); }

  int Divisor(const gdi::Program &program) {
    Extent extent;
    extent.Add(frame_.width);
    extent.Add(frame_.height);
    for (const gdi::Call &call : program.calls) {
      if (const auto *m = std::get_if<gdi::MoveTo>(&call)) {
        extent.Add(m->x);
        extent.Add(m->y);
      } else if (const auto *l = std::get_if<gdi::LineTo>(&call)) {
        extent.Add(l->x);
        extent.Add(l->y);
      } else if (const auto *e = std::get_if<gdi::Ellipse>(&call)) {
        for (int v : {e->x1, e->y1, e->x2, e->y2})
          extent.Add(v);
      } else if (const auto *f = std::get_if<gdi::CreateFont>(&call)) {
        extent.Add(std::abs(int64_t(fonts_.LogicalHeight(f->font))));
      } else if (const auto *t = std::get_if<gdi::TextOut>(&call)) {
        if (Cp932Length(t->text) > kMaxTextBytes)
          throw OutputError(QStringLiteral(
              "番号の文字列が長すぎて WMF ファイルに書けません。"
              "ファイル名の拡張子を .EMF にしてください"));
        const QFont &font = fonts_.FontFor(t->font);
        const QFontMetrics metrics(font);
        const int width = CharacterPositions(font, t->text).back();
        extent.Add(t->x);
        extent.Add(t->y);
        extent.Add(int64_t(t->x) + width);
        extent.Add(int64_t(t->y) + metrics.ascent() + metrics.descent());
        // Each advance is a 16-bit length, and none is longer than the text.
        extent.Add(width);
      }
    }
    for (int k = 1; k <= frame_.dpi; ++k)
      if (frame_.dpi % k == 0 && Fits(extent, k))
        return k;
    throw OutputError(QStringLiteral(
        "シートが大きすぎて WMF ファイルに書けません。"
        "ファイル名の拡張子を .EMF にしてください"));
  }

  void On(const gdi::CreatePen &c) {
    const uint16_t style =
        c.pen.style == PenStyle::Clear ? U_PS_NULL : U_PS_SOLID;
    // Width 0 stays the thinnest line; a real width never shrinks to it.
    const int width = c.pen.width <= 0 ? 0 : std::max(1, S(c.pen.width));
    Add(U_WMRCREATEPENINDIRECT_set(
        U_PEN_set(style, uint16_t(width), ColorOf(c.pen.color))));
  }
  void On(const gdi::CreateBrush &c) {
    const uint16_t style =
        c.brush.style == BrushStyle::Clear ? U_BS_NULL : U_BS_SOLID;
    Add(U_WMRCREATEBRUSHINDIRECT_set(
        U_WLOGBRUSH_set(style, ColorOf(c.brush.color), 0)));
  }
  void On(const gdi::CreateFont &c) {
    int height = fonts_.LogicalHeight(c.font);
    if (height != 0) {
      const int scaled = S(height);
      height = scaled != 0 ? scaled : (height > 0 ? 1 : -1);
    }
    // The face in the font's code page, cut at a character boundary.
    const Cp932Text face = ToCp932(c.font.face);
    int length = 0;
    for (int bytes : face.unitBytes) {
      if (length + bytes > kMaxFaceBytes)
        break;
      length += bytes;
    }
    const QByteArray name = face.bytes.left(length);
    U_FONT *font = U_FONT_set(
        int16_t(height), 0, 0, 0, int16_t(c.font.bold ? U_FW_BOLD : U_FW_NORMAL),
        c.font.italic ? 1 : 0, 0, 0, uint8_t(c.font.charset),
        U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
        U_DEFAULT_PITCH | U_FF_DONTCARE, const_cast<char *>(name.constData()));
    if (!font)
      throw std::bad_alloc();
    char *record = U_WMRCREATEFONTINDIRECT_set(font);
    std::free(font);
    Add(record);
  }
  void On(const gdi::Select &c) {
    Add(U_WMRSELECTOBJECT_set(uint16_t(c.slot)));
  }
  void On(const gdi::Delete &c) {
    Add(U_WMRDELETEOBJECT_set(uint16_t(c.slot)));
  }
  void On(const gdi::SetTextColor &c) {
    Add(U_WMRSETTEXTCOLOR_set(ColorOf(c.color)));
  }
  void On(const gdi::SetBkMode &c) {
    Add(U_WMRSETBKMODE_set(uint16_t(c.mode)));
  }
  void On(const gdi::SetBkColor &c) {
    Add(U_WMRSETBKCOLOR_set(ColorOf(c.color)));
  }
  void On(const gdi::SetTextAlignTopLeft &) {
    Add(U_WMRSETTEXTALIGN_set(U_TA_TOP | U_TA_LEFT | U_TA_NOUPDATECP));
  }
  void On(const gdi::MoveTo &c) {
    Add(U_WMRMOVETO_set(point16_set(int16_t(S(c.x)), int16_t(S(c.y)))));
  }
  void On(const gdi::LineTo &c) {
    Add(U_WMRLINETO_set(point16_set(int16_t(S(c.x)), int16_t(S(c.y)))));
  }
  void On(const gdi::Ellipse &c) {
    Add(U_WMRELLIPSE_set(
        U_RECT16_set(point16_set(int16_t(S(c.x1)), int16_t(S(c.y1))),
                     point16_set(int16_t(S(c.x2)), int16_t(S(c.y2))))));
  }
  void On(const gdi::TextOut &c) {
    const std::vector<int> positions =
        CharacterPositions(fonts_.FontFor(c.font), c.text);
    const Cp932Text text = ToCp932(c.text);
    // One advance per byte: a double-byte character's lead byte carries
    // the character's advance and its trail byte none, as GDI records it.
    std::vector<int16_t> dx;
    dx.reserve(size_t(text.bytes.size()) + 1);
    for (int i = 0; i < int(c.text.size()); ++i) {
      const int bytes = text.unitBytes[i];
      if (bytes == 0)
        continue;
      // A surrogate pair's advance lies on its first unit.
      const int next = i + 1 < int(c.text.size()) && text.unitBytes[i + 1] == 0
                           ? i + 2
                           : i + 1;
      dx.push_back(int16_t(S(c.x + positions[next]) - S(c.x + positions[i])));
      for (int b = 1; b < bytes; ++b)
        dx.push_back(0);
    }
    const QByteArray string = text.bytes; // NUL-terminated for the builder
    Add(U_WMREXTTEXTOUT_set(point16_set(int16_t(S(c.x)), int16_t(S(c.y))),
                            int16_t(string.size()), 0, string.constData(),
                            dx.empty() ? nullptr : dx.data(), U_RECT16{}));
  }

  MetafileFrame frame_;
  MetafileFonts fonts_;
  QByteArray body_;
  uint32_t largest_ = 0;
  int k_ = 1;
};

} // namespace

QByteArray BuildWmf(const RecordedPicture &picture, const MetafileFrame &frame) {
  return WmfWriter(frame).Build(picture.Operations());
}

void WriteWmfFile(const QString &path, const RecordedPicture &picture,
                  const MetafileFrame &frame) {
  const QByteArray bytes = BuildWmf(picture, frame);
  AtomicFile file(path);
  file.Write(bytes);
  file.Commit();
}

} // namespace tavolin
