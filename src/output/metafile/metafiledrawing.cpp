#include "metafiledrawing.h"

#include "hex/numeric.h"
#include "output/raster/textfont.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

namespace tavolin {

MetafileFrame MakeMetafileFrame(int width, int height, int dpi) {
  return MetafileFrame{dpi, width, height, MulDiv(width, 2540, dpi),
                       MulDiv(height, 2540, dpi)};
}

namespace gdi {

namespace {

class SlotTable {
public:
  int Take() {
    int slot = 0;
    while (slot < int(used_.size()) && used_[slot])
      ++slot;
    if (slot == int(used_.size()))
      used_.push_back(false);
    used_[slot] = true;
    peak_ = std::max(peak_, slot + 1);
    return slot;
  }
  void Free(int slot) { used_[slot] = false; }
  int Peak() const { return peak_; }

private:
  std::vector<bool> used_;
  int peak_ = 0;
};

// One kind of object: what the next drawing wants and what is selected.
template <typename Value> struct ObjectState {
  Value wanted{};
  std::optional<Value> selected;
  int slot = -1;
};

} // namespace

class Translator::State {
public:
  explicit State(CallSink &out) : out_(out) {}
  void Add(const DrawOp &operation) {
    std::visit([this](const auto &o) { On(o); }, operation);
  }
  int ObjectSlots() const { return slots_.Peak(); }

private:
  void Emit(Call &&call) { out_.On(call); }
  // Metafile colours are opaque: the byte above the RGB is a flag there.
  void On(const op::PenColor &o) { pen_.wanted.color = o.color & 0xFFFFFF; }
  void On(const op::PenWidth &o) { pen_.wanted.width = o.width; }
  void On(const op::PenStyleSet &o) { pen_.wanted.style = o.style; }
  void On(const op::BrushColor &o) { brush_.wanted.color = o.color & 0xFFFFFF; }
  void On(const op::BrushStyleSet &o) { brush_.wanted.style = o.style; }
  void On(const op::Font &o) { font_.wanted = o.font; }
  void On(const op::FontColor &o) { textColor_ = o.color & 0xFFFFFF; }
  // The file's pens are whole units wide.
  void On(const op::TruePenWidth &o) {
    pen_.wanted.width = std::max(1, int(std::lround(o.width)));
  }
  void On(const op::MoveTo &o) { Emit(MoveTo{o.x, o.y}); }
  void On(const op::LineTo &o) {
    Realize(pen_, [](int slot, const Pen &p) { return CreatePen{slot, p}; });
    Emit(LineTo{o.x, o.y});
  }
  void On(const op::Ellipse &o) {
    Realize(pen_, [](int slot, const Pen &p) { return CreatePen{slot, p}; });
    Realize(brush_,
            [](int slot, const Brush &b) { return CreateBrush{slot, b}; });
    Emit(Ellipse{o.x1, o.y1, o.x2, o.y2});
  }
  // A clear pen draws no outline, and GDI then leaves a rectangle's last
  // row and column unfilled: the box grows by one to fill what was asked.
  void On(const op::FillRectangle &o) {
    if (brush_.wanted.style == BrushStyle::Clear)
      return;
    const Pen pen = pen_.wanted;
    pen_.wanted.style = PenStyle::Clear;
    Realize(pen_, [](int slot, const Pen &p) { return CreatePen{slot, p}; });
    pen_.wanted = pen;
    Realize(brush_,
            [](int slot, const Brush &b) { return CreateBrush{slot, b}; });
    Emit(Rectangle{std::min(o.x1, o.x2), std::min(o.y1, o.y2),
                   std::max(o.x1, o.x2) + 1, std::max(o.y1, o.y2) + 1});
  }
  void On(const op::TextOut &o) {
    Realize(font_,
            [](int slot, const FontSpec &f) { return CreateFont{slot, f}; });
    if (textColorSet_ != textColor_) {
      Emit(SetTextColor{textColor_});
      textColorSet_ = textColor_;
    }
    // The brush decides whether text keeps what lies behind it.
    const bool clear = brush_.wanted.style == BrushStyle::Clear;
    const int mode = clear ? kTransparent : kOpaque;
    if (!clear && bkColorSet_ != brush_.wanted.color) {
      Emit(SetBkColor{brush_.wanted.color});
      bkColorSet_ = brush_.wanted.color;
    }
    if (bkModeSet_ != mode) {
      Emit(SetBkMode{mode});
      bkModeSet_ = mode;
    }
    if (!alignSet_) {
      Emit(SetTextAlignTopLeft{});
      alignSet_ = true;
    }
    Emit(TextOut{o.x, o.y, o.text, font_.wanted});
  }

  template <typename Value, typename Make>
  void Realize(ObjectState<Value> &state, Make make) {
    if (state.selected && *state.selected == state.wanted)
      return;
    const int slot = slots_.Take();
    Emit(make(slot, state.wanted));
    Emit(Select{slot});
    if (state.slot >= 0) {
      Emit(Delete{state.slot});
      slots_.Free(state.slot);
    }
    state.slot = slot;
    state.selected = state.wanted;
  }

  CallSink &out_;
  SlotTable slots_;
  ObjectState<Pen> pen_;
  ObjectState<Brush> brush_;
  ObjectState<FontSpec> font_;
  Rgb textColor_ = kBlack;
  std::optional<Rgb> textColorSet_;
  std::optional<Rgb> bkColorSet_;
  std::optional<int> bkModeSet_;
  bool alignSet_ = false;
};

Translator::Translator(CallSink &out) : state_(std::make_unique<State>(out)) {}
Translator::~Translator() = default;
void Translator::Add(const DrawOp &operation) { state_->Add(operation); }
int Translator::ObjectSlots() const { return state_->ObjectSlots(); }

Program Translate(const std::vector<DrawOp> &operations) {
  struct Collect : CallSink {
    std::vector<Call> calls;
    void On(const Call &call) override { calls.push_back(call); }
  } collect;
  Translator translator(collect);
  for (const DrawOp &op : operations)
    translator.Add(op);
  return Program{std::move(collect.calls), translator.ObjectSlots()};
}

} // namespace gdi

const QFont &MetafileFonts::FontFor(const FontSpec &fontSpec) {
  if (!cached_ || !(fontSpec_ == fontSpec)) {
    font_ = QtFontFor(fontSpec, dpi_);
    fontSpec_ = fontSpec;
    cached_ = true;
    advances_.emplace(font_);
    // A fresh serial: no record of a text in another font is ever taken
    // for one in this font.
    layout_ = TextLayout{};
    layout_.serial = ++serials_;
    const QFontMetrics metrics(font_);
    cell_ = metrics.ascent() + metrics.descent();
  }
  return font_;
}

std::optional<TextChange> TextLayout::ChangeSince(std::uint64_t before,
                                                  bool wholeShiftKeeps) const {
  const std::size_t n = advance64.size();
  if (before == serial) {
    const int bytes = int(cp932.bytes.size());
    return TextChange{n, n, bytes, bytes, total64, n};
  }
  if (base_ == 0 || before != base_)
    return std::nullopt;
  TextChange change = change_;
  // The units after the change start that far from where they started.
  const long long shift = total64 - baseTotal64_;
  const bool unclamped =
      CharacterAdvances::Pixels(std::max(total64, baseTotal64_)) < INT_MAX;
  const bool keep =
      shift == 0 || (wholeShiftKeeps && shift % 64 == 0 && unclamped);
  change.advancesTo = keep ? change.to : n;
  return change;
}

namespace {

// Compared a block at a time: labels share runs of a thousand units.
constexpr qsizetype kCompareBlock = 64;

// How many units a and b, both at least limit long, share at their starts.
qsizetype SharedStart(const ushort *a, const ushort *b, qsizetype limit) {
  qsizetype i = 0;
  while (i + kCompareBlock <= limit &&
         std::memcmp(a + i, b + i, kCompareBlock * sizeof(ushort)) == 0)
    i += kCompareBlock;
  while (i < limit && a[i] == b[i])
    ++i;
  return i;
}

// How many units the texts ending just before aEnd and bEnd share at their
// ends, at most limit.
qsizetype SharedEnd(const ushort *aEnd, const ushort *bEnd, qsizetype limit) {
  qsizetype i = 0;
  while (i + kCompareBlock <= limit &&
         std::memcmp(aEnd - i - kCompareBlock, bEnd - i - kCompareBlock,
                     kCompareBlock * sizeof(ushort)) == 0)
    i += kCompareBlock;
  while (i < limit && aEnd[-1 - i] == bEnd[-1 - i])
    ++i;
  return i;
}

// How many units text and last share at their starts and at their ends,
// without overlapping and without cutting a surrogate pair in either: each
// shared run lays out as it did in last.
std::pair<qsizetype, qsizetype> SharedEnds(const QString &text,
                                           const QString &last) {
  const qsizetype n = text.size(), m = last.size();
  const ushort *a = text.utf16(), *b = last.utf16();
  qsizetype start = SharedStart(a, b, std::min(n, m));
  qsizetype end = SharedEnd(a + n, b + m, std::min(n, m) - start);
  while (start > 0 && QChar::isHighSurrogate(a[start - 1]))
    --start;
  while (end > 0 && QChar::isLowSurrogate(a[n - end]))
    --end;
  return {start, end};
}

long long SumOf(const std::vector<int> &values, std::size_t from, std::size_t to) {
  long long sum = 0;
  for (std::size_t i = from; i < to; ++i)
    sum += values[i];
  return sum;
}

// The sums of values over their first start and their last end entries,
// given the sum of them all: the shorter run and the run between are
// summed, the longer one follows, so that the long run a text shares with
// the one before costs nothing.
std::pair<long long, long long> EndSums(const std::vector<int> &values,
                                        long long total, std::size_t start,
                                        std::size_t end) {
  const std::size_t size = values.size();
  const long long between = SumOf(values, start, size - end);
  if (start <= end) {
    const long long head = SumOf(values, 0, start);
    return {head, total - head - between};
  }
  const long long tail = SumOf(values, size - end, size);
  return {total - tail - between, tail};
}

} // namespace

const TextLayout &MetafileFonts::Layout(const FontSpec &fontSpec,
                                        const QString &text) {
  FontFor(fontSpec);
  if (layout_.text == text)
    return layout_;
  const TextLayout &last = layout_;
  const auto [start, end] = SharedEnds(text, last.text);
  const std::size_t n = std::size_t(text.size());
  const std::size_t middleEnd = n - std::size_t(end);
  const std::uint64_t lastSerial = last.serial;
  const long long lastTotal64 = last.total64;
  const auto [head64, tail64] =
      EndSums(last.advance64, last.total64, std::size_t(start), std::size_t(end));
  const Cp932Text middle = ToCp932(text.mid(start, qsizetype(middleEnd) - start));
  const auto [headBytes, tailBytes] =
      EndSums(last.cp932.unitBytes, last.cp932.bytes.size(), std::size_t(start),
              std::size_t(end));
  const qsizetype middleAt = qsizetype(headBytes);

  // A text of as many units and bytes as the one before, as a sheet's
  // labels mostly are, changes that one where it differs; any other is
  // put together from that one's ends and its own middle.
  const bool inPlace =
      n == last.advance64.size() &&
      last.cp932.bytes.size() - headBytes - tailBytes == middle.bytes.size();
  TextLayout &next = inPlace ? layout_ : spare_;
  if (inPlace) {
    std::copy(middle.bytes.begin(), middle.bytes.end(),
              next.cp932.bytes.begin() + middleAt);
    std::copy(middle.unitBytes.begin(), middle.unitBytes.end(),
              next.cp932.unitBytes.begin() + start);
  } else {
    next.advance64.resize(n);
    std::copy_n(last.advance64.begin(), start, next.advance64.begin());
    std::copy_n(last.advance64.end() - end, end,
                next.advance64.begin() + qsizetype(middleEnd));
    const std::vector<int> &lastUnits = last.cp932.unitBytes;
    const QByteArray &lastBytes = last.cp932.bytes;
    QByteArray &bytes = next.cp932.bytes;
    bytes.resize(0);
    bytes.append(lastBytes.constData(), middleAt);
    bytes.append(middle.bytes);
    bytes.append(lastBytes.constData() + lastBytes.size() - tailBytes,
                 qsizetype(tailBytes));
    std::vector<int> &unitBytes = next.cp932.unitBytes;
    unitBytes.assign(lastUnits.begin(), lastUnits.begin() + start);
    unitBytes.insert(unitBytes.end(), middle.unitBytes.begin(), middle.unitBytes.end());
    unitBytes.insert(unitBytes.end(), lastUnits.end() - end, lastUnits.end());
  }
  int units = 1;
  long long middle64 = 0;
  for (std::size_t i = std::size_t(start); i < middleEnd; i += std::size_t(units)) {
    const int advance =
        advances_->Advance64(CharacterAdvances::CharacterAt(text, qsizetype(i), units));
    next.advance64[i] = advance;
    middle64 += advance;
    if (units == 2)
      next.advance64[i + 1] = 0;
  }
  next.text = text;
  next.total64 = head64 + middle64 + tail64;
  next.serial = ++serials_;
  next.base_ = lastSerial;
  next.baseTotal64_ = lastTotal64;
  next.change_ = TextChange{std::size_t(start), middleEnd, int(headBytes),
                            int(headBytes) + int(middle.bytes.size()), head64,
                            middleEnd};
  if (!inPlace)
    std::swap(layout_, spare_);
  return layout_;
}

int MetafileFonts::CellHeight(const FontSpec &fontSpec) {
  FontFor(fontSpec);
  return cell_;
}

int MetafileFonts::LogicalHeight(const FontSpec &fontSpec) const {
  const int pixels = FontPixelHeight(fontSpec, dpi_);
  // Size 0 is laid out with an em of one pixel (QtFontFor); a height of 0
  // would leave the reader to pick a size of its own.
  if (pixels == 0)
    return -1;
  return fontSpec.size < 0 ? pixels : -pixels;
}

} // namespace tavolin
