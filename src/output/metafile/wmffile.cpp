#include "wmffile.h"

#include "bytesink.h"
#include "hex/numeric.h"
#include "metafilewriting.h"
#include "output/files/atomicfile.h"
#include "output/outputerror.h"
#include "output/raster/textfont.h"
#include "settings/language.h"
#include "wmftext.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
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

bool Fits(const Extent &extent, int k) {
  auto scaled = [k](int64_t v) {
    return MulDiv(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)), 1, k);
  };
  return scaled(extent.low) >= kMinCoordinate &&
         scaled(extent.high) <= kMaxCoordinate;
}

// What the headers say of the records after them: learnt by drawing them
// once into a counter, and checked when they are drawn into the file.
struct BodySummary {
  std::uint64_t bytes = 0;
  uint32_t largest = 0;
  int objectSlots = 0;
  bool operator==(const BodySummary &) const = default;
};

// Turns calls into records, straight into a sink: the mapping set-up, the
// drawing records, the end record. Their sizes do not depend on the
// divisor, so a first drawing at any divisor counts them.
class WmfBody : public gdi::CallSink {
public:
  // With measure, also gathers the extent that decides the divisor.
  // Lays text out with fonts, which must outlive the body.
  WmfBody(const MetafileFrame &frame, MetafileFonts &fonts, int k, ByteSink &out,
          bool measure)
      : frame_(frame), fonts_(fonts), out_(out), start_(out.Count()),
        k_(k), measure_(measure), texts_(k) {
    extent_.Add(frame_.width);
    extent_.Add(frame_.height);
    const int unitsPerInch = frame_.dpi / k_;
    // The window must be set in a mode that has one: the mapping mode first.
    Add(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    Add(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
    Add(U_WMRSETWINDOWEXT_set(
        point16_set(int16_t(BoxSize(frame_.widthHmm, unitsPerInch)),
                    int16_t(BoxSize(frame_.heightHmm, unitsPerInch)))));
  }

  void On(const gdi::Call &call) override {
    std::visit([this](const auto &c) { On(c); }, call);
  }

  BodySummary Finish(int objectSlots) {
    Add(U_WMREOF_set());
    return BodySummary{out_.Count() - start_, largest_, objectSlots};
  }
  const Extent &Reach() const { return extent_; }

  // The box is the frame at the file's resolution; with k = 1 it is
  // exactly Wf x Hf.
  static int BoxSize(int hundredthsMm, int unitsPerInch) {
    return MulDiv(hundredthsMm, unitsPerInch, 2540);
  }

private:
  // The kinds of record a sheet has many of, each of one size.
  enum SizedKind { kMoveTo, kLineTo, kEllipse, kSizedKinds };
  static constexpr std::size_t kRecordHead = WmfTextRecords::kRecordHead;

  // Returns the record's size in bytes.
  uint32_t Add(char *record) {
    if (!record)
      throw std::bad_alloc();
    uint32_t words;
    std::memcpy(&words, record, 4);
    out_.Put(record, std::size_t(words) * 2);
    largest_ = std::max(largest_, words * 2);
    std::free(record);
    return words * 2;
  }
  // A record of size bytes that is only counted (ByteSink::PutUnseen).
  void AddUnseen(uint32_t size) {
    out_.PutUnseen(size);
    largest_ = std::max(largest_, size);
  }
  // A record of one of the kinds a sheet has many of, whose parameters are
  // the 16-bit words params, in the order the file format gives them. Only
  // the first of its kind is made by the builder, make; the others are
  // that one with their own parameters, or only counted.
  template <std::size_t N, typename Make>
  void AddSized(SizedKind kind, const std::array<int16_t, N> &params,
                Make make) {
    std::vector<char> &kept = sized_[kind];
    if (kept.size() != kRecordHead + sizeof params) {
      char *record = make();
      if (record) {
        uint32_t words;
        std::memcpy(&words, record, 4);
        kept.assign(record, record + std::size_t(words) * 2);
      }
      Add(record);
    } else if (out_.CountsOnly()) {
      AddUnseen(uint32_t(kept.size()));
    } else {
      std::memcpy(kept.data() + kRecordHead, params.data(), sizeof params);
      out_.Put(kept.data(), kept.size());
    }
  }

  int S(int v) const { return ScaleDown(v, k_); }

  void Reach(int x, int y) {
    if (measure_) {
      extent_.Add(x);
      extent_.Add(y);
    }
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
    if (measure_)
      extent_.Add(std::abs(int64_t(height)));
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
    Reach(c.x, c.y);
    const int16_t x = int16_t(S(c.x)), y = int16_t(S(c.y));
    AddSized(kMoveTo, std::array{y, x},
             [&] { return U_WMRMOVETO_set(point16_set(x, y)); });
  }
  void On(const gdi::LineTo &c) {
    Reach(c.x, c.y);
    const int16_t x = int16_t(S(c.x)), y = int16_t(S(c.y));
    AddSized(kLineTo, std::array{y, x},
             [&] { return U_WMRLINETO_set(point16_set(x, y)); });
  }
  void On(const gdi::Ellipse &c) {
    Reach(c.x1, c.y1);
    Reach(c.x2, c.y2);
    const int16_t left = int16_t(S(c.x1)), top = int16_t(S(c.y1)),
                  right = int16_t(S(c.x2)), bottom = int16_t(S(c.y2));
    AddSized(kEllipse, std::array{bottom, right, top, left}, [&] {
      return U_WMRELLIPSE_set(U_RECT16_set(point16_set(left, top),
                                           point16_set(right, bottom)));
    });
  }
  void On(const gdi::Rectangle &c) {
    Reach(c.x1, c.y1);
    Reach(c.x2, c.y2);
    Add(U_WMRRECTANGLE_set(U_RECT16_set(point16_set(int16_t(S(c.x1)), int16_t(S(c.y1))),
                                        point16_set(int16_t(S(c.x2)), int16_t(S(c.y2))))));
  }
  void On(const gdi::TextOut &c) {
    const TextLayout &layout = fonts_.Layout(c.font, c.text);
    const Cp932Text &text = layout.cp932;
    if (text.bytes.size() > kMaxTextBytes)
      throw OutputError(Tr("Metafile",
          "番号の文字列が長すぎて WMF ファイルに書けません。"
          "ファイル名の拡張子を .EMF にしてください"));
    if (measure_) {
      // The text ends where its advances, as the record gives them, end.
      const int width = layout.Width();
      extent_.Add(c.x);
      extent_.Add(c.y);
      extent_.Add(int64_t(c.x) + width);
      extent_.Add(int64_t(c.y) + fonts_.CellHeight(c.font));
      // Each advance is a 16-bit length, and none is longer than the text.
      extent_.Add(width);
    }
    // The record's size depends on the number of bytes alone.
    const int length = int(text.bytes.size());
    if (out_.CountsOnly())
      if (const auto size = textSizes_.Find(length)) {
        AddUnseen(*size);
        return;
      }
    const std::vector<char> &record = texts_.Record(layout, c.x, c.y);
    out_.Put(record.data(), record.size());
    const auto size = uint32_t(record.size());
    largest_ = std::max(largest_, size);
    textSizes_.Learn(length, size);
  }

  MetafileFrame frame_;
  MetafileFonts &fonts_;
  ByteSink &out_;
  std::uint64_t start_;
  uint32_t largest_ = 0;
  int k_;
  bool measure_;
  Extent extent_;
  TextRecordSizes textSizes_;
  std::array<std::vector<char>, kSizedKinds> sized_;
  WmfTextRecords texts_;
};

BodySummary DrawBody(const MetafileFrame &frame, const SheetDrawing &draw,
                     int k, ByteSink &out, Extent *extent) {
  MetafileFonts fonts(frame.dpi);
  const MetafileMeasurer measurer(fonts);
  WmfBody body(frame, fonts, k, out, extent != nullptr);
  gdi::TranslatingSurface surface(measurer, body);
  draw(surface);
  if (extent)
    *extent = body.Reach();
  return body.Finish(surface.ObjectSlots());
}

int Divisor(const MetafileFrame &frame, const Extent &extent) {
  for (int k = 1; k <= frame.dpi; ++k)
    if (frame.dpi % k == 0 && Fits(extent, k))
      return k;
  throw OutputError(Tr("Metafile",
      "シートが大きすぎて WMF ファイルに書けません。"
      "ファイル名の拡張子を .EMF にしてください"));
}

} // namespace

struct WmfStream::Counted {
  BodySummary body;
};

WmfStream::WmfStream(const MetafileFrame &frame, SheetDrawing draw)
    : frame_(frame), draw_(std::move(draw)) {
  CountingSink counter;
  Extent extent;
  const BodySummary counted = DrawBody(frame_, draw_, 1, counter, &extent);
  k_ = Divisor(frame_, extent);
  // Sizes are counted in 16-bit words in a 32-bit field.
  const std::uint64_t words = (U_SIZE_WMRHEADER + counted.bytes) / 2;
  if (words > std::numeric_limits<uint32_t>::max())
    throw OutputError(Tr("Metafile",
        "シートが大きすぎて WMF ファイルに書けません (8 GB を超えます)。"
        "列や行を減らすか、区切り文字を短くしてください"));
  counted_ = std::make_unique<Counted>(Counted{counted});

  const int unitsPerInch = frame_.dpi / k_;
  const int boxWidth = WmfBody::BoxSize(frame_.widthHmm, unitsPerInch);
  const int boxHeight = WmfBody::BoxSize(frame_.heightHmm, unitsPerInch);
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
  PutU32(out, h + 6, uint32_t(words));
  PutU16(out, h + 10, uint16_t(counted.objectSlots));
  PutU32(out, h + 12, counted.largest / 2);
  PutU16(out, h + 16, 0);
  header_ = out;
}

WmfStream::~WmfStream() = default;

std::uint64_t WmfStream::Size() const {
  return std::uint64_t(header_.size()) + counted_->body.bytes;
}

std::size_t WmfStream::HeaderSize(const MetafileFrame &) {
  return U_SIZE_WMRPLACEABLE + U_SIZE_WMRHEADER;
}

std::unique_ptr<WmfStream::Counted>
WmfStream::WriteAhead(const MetafileFrame &frame, const SheetDrawing &draw,
                      ByteSink &out) {
  return std::make_unique<Counted>(Counted{DrawBody(frame, draw, 1, out, nullptr)});
}

bool WmfStream::MayTakeAhead(const MetafileFrame &frame) {
  // A frame that does not fit at full resolution needs a divisor, whatever
  // is drawn in it.
  Extent extent;
  extent.Add(frame.width);
  extent.Add(frame.height);
  return Fits(extent, 1);
}

bool WmfStream::Matches(const Counted &ahead) const {
  return ahead.body == counted_->body;
}

void WmfStream::WriteTo(ByteSink &out) const {
  out.Put(header_);
  // The renderer draws the same sheet again; anything else would break the
  // headers' promise, so it is never written as a finished file.
  if (!(DrawBody(frame_, draw_, k_, out, nullptr) == counted_->body))
    throw std::logic_error("WMF records differ between the two drawings");
}

QByteArray BuildWmf(const RecordedPicture &picture, const MetafileFrame &frame) {
  MemorySink sink;
  WmfStream(frame, [&](Surface &s) { picture.ReplayOnto(s); }).WriteTo(sink);
  return sink.Bytes();
}

void WriteWmfFile(const QString &path, const MetafileFrame &frame,
                  const SheetDrawing &draw) {
  WriteMetafileFile<WmfStream>(path, frame, draw);
}

void WriteWmfFile(const QString &path, const RecordedPicture &picture,
                  const MetafileFrame &frame) {
  WriteWmfFile(path, frame, [&](Surface &s) { picture.ReplayOnto(s); });
}

} // namespace tavolin
