#include "wmftext.h"

#include "output/raster/textfont.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <uwmf.h>

namespace tavolin {

namespace {

// The record's string follows its place, length and options, padded to
// whole words; one advance per byte follows the string.
constexpr std::size_t kStringAt = WmfTextRecords::kRecordHead + 8;
std::size_t AdvancesAt(int length) {
  return kStringAt + std::size_t(length + 1) / 2 * 2;
}

} // namespace

const std::vector<char> &WmfTextRecords::Record(const TextLayout &layout,
                                                int x, int y) {
  if (!Reuse(layout, x, y))
    Build(layout, x, y);
  return record_;
}

void WmfTextRecords::Build(const TextLayout &layout, int x, int y) {
  const int length = int(layout.cp932.bytes.size());
  std::vector<int16_t> dx(std::size_t(length), 0);
  const std::size_t units = layout.advance64.size();
  Advances(layout, TextChange{0, units, 0, length, 0, units}, x,
           reinterpret_cast<char *>(dx.data()));
  // A QByteArray's data is NUL-terminated, as the builder wants it.
  char *record = U_WMREXTTEXTOUT_set(
      point16_set(int16_t(ScaleDown(x, k_)), int16_t(ScaleDown(y, k_))),
      int16_t(length), 0, layout.cp932.bytes.constData(),
      dx.empty() ? nullptr : dx.data(), U_RECT16{});
  if (!record)
    throw std::bad_alloc();
  std::uint32_t words;
  std::memcpy(&words, record, 4);
  record_.assign(record, record + std::size_t(words) * 2);
  std::free(record);
  serial_ = layout.serial;
  x_ = x;
}

// Puts the advances of the layout's units [change.from, change.advancesTo)
// as drawn at x into the record's advances dx, one per CP932 byte from
// change.fromByte on: a double-byte character's lead byte carries the
// character's advance and its trail byte none, as GDI records it; a
// surrogate pair's advance lies on its first unit.
WmfTextRecords::Reached WmfTextRecords::Advances(const TextLayout &layout,
                                                 const TextChange &change,
                                                 int x, char *dx) const {
  // Where each character starts, at the file's resolution.
  const auto put = [&](auto place) {
    const std::vector<int> &unitBytes = layout.cp932.unitBytes;
    const std::size_t units = unitBytes.size();
    long long running = change.from64;
    int at = place(running);
    std::size_t byte = std::size_t(change.fromByte);
    for (std::size_t i = change.from; i < change.advancesTo;) {
      const int bytes = unitBytes[i];
      running += layout.advance64[i];
      if (bytes == 0) {
        ++i;
        at = place(running);
        continue;
      }
      std::size_t next = i + 1;
      if (next < units && unitBytes[next] == 0)
        running += layout.advance64[next++];
      const int end = place(running);
      const int16_t advance[2] = {int16_t(end - at), 0};
      if (bytes == 2)
        std::memcpy(dx + 2 * byte, advance, 4);
      else
        std::memcpy(dx + 2 * byte, advance, 2);
      byte += std::size_t(bytes);
      at = end;
      i = next;
    }
    return Reached{running, byte};
  };
  if (k_ == 1)
    return put([x](long long running) {
      return x + CharacterAdvances::Pixels(running);
    });
  return put([x, k = k_](long long running) {
    return ScaleDown(x + CharacterAdvances::Pixels(running), k);
  });
}

// Puts the advances of a change that moved the units after it by other
// than whole device units, the text drawn at x. Those units' advances
// then depend only on the fraction of a pixel at which the first of them
// starts and, for a file written at a divisor k, on where that pixel
// lies between two multiples of k (while all of it lies right of 0,
// where the scaling rounds alike): they are worked out once for each
// such start and kept while the units stay the same. A column part of
// another width before a long separator and row part does just that.
void WmfTextRecords::MovedAdvances(const TextLayout &layout,
                                   const TextChange &change, int x, char *dx) {
  const std::size_t units = layout.advance64.size();
  // The kept advances start where they started for the text before, and
  // what lies between the change and them is worked out each time: a
  // text whose change ends well before them starts them anew there.
  constexpr std::size_t kLongestGap = 16;
  const bool same = tail_.serial == serial_ && tail_.units == units &&
                    change.to <= tail_.from &&
                    tail_.from - change.to <= kLongestGap;
  if (!same) {
    tail_.from = change.to;
    tail_.fromByte = std::size_t(change.toByte);
    tail_.units = units;
    tail_.kept.assign(std::size_t(64 * k_), {});
    tail_.rising = std::all_of(layout.advance64.begin() + qsizetype(change.to),
                               layout.advance64.end(),
                               [](int advance) { return advance >= 0; });
  }
  tail_.serial = layout.serial;
  TextChange before = change;
  before.advancesTo = tail_.from;
  const Reached reached = Advances(layout, before, x, dx);
  const TextChange after{tail_.from, units, int(tail_.fromByte), 0,
                         reached.running, units};
  std::size_t start = std::size_t(reached.running & 63);
  if (k_ != 1) {
    const long long pixel = x + (reached.running >> 6);
    if (!tail_.rising || pixel < 0 || pixel > INT_MAX / 2) {
      Advances(layout, after, x, dx);
      return;
    }
    start += 64 * std::size_t(pixel % k_);
  }
  const std::size_t bytes =
      2 * (std::size_t(layout.cp932.bytes.size()) - tail_.fromByte);
  char *tail = dx + 2 * tail_.fromByte;
  std::vector<char> &kept = tail_.kept[start];
  if (!kept.empty()) {
    std::memcpy(tail, kept.data(), bytes);
    return;
  }
  Advances(layout, after, x, dx);
  kept.assign(tail, tail + bytes);
}


// Writes the text as the last text record made, changed where this text
// differs from that one: most labels differ from the one before in a few
// digits beside a separator that may be long. False when that record
// cannot be changed into this one.
bool WmfTextRecords::Reuse(const TextLayout &layout, int x, int y) {
  std::vector<char> &record = record_;
  const int length = int(layout.cp932.bytes.size());
  if (record.empty() ||
      record.size() != AdvancesAt(length) + 2 * std::size_t(length))
    return false;
  const auto change = layout.ChangeSince(serial_, k_ == 1);
  if (!change)
    return false;
  const int16_t point[2] = {int16_t(ScaleDown(y, k_)),
                            int16_t(ScaleDown(x, k_))};
  std::memcpy(record.data() + kRecordHead, point, sizeof point);
  std::memcpy(record.data() + kStringAt + change->fromByte,
              layout.cp932.bytes.constData() + change->fromByte,
              std::size_t(change->toByte - change->fromByte));
  char *dx = record.data() + AdvancesAt(length);
  TextChange advances = *change;
  const std::size_t units = layout.advance64.size();
  if (k_ != 1 && x != x_) {
    // Each advance is a difference of scaled positions, which move with
    // the text when it is scaled: all of them are put again.
    advances.from = 0;
    advances.fromByte = 0;
    advances.from64 = 0;
    advances.advancesTo = units;
  }
  // Far from the widths where a position no longer fits, a shift by whole
  // pixels keeps each advance.
  constexpr long long kFractionsHold = 1LL << 36;
  if (advances.advancesTo > advances.to && layout.total64 < kFractionsHold &&
      layout.total64 >= 0) {
    MovedAdvances(layout, advances, x, dx);
  } else {
    Advances(layout, advances, x, dx);
    // Units that kept their places keep their starts too.
    if (tail_.serial == serial_ && advances.to <= tail_.from &&
        tail_.units == units)
      tail_.serial = layout.serial;
  }
  serial_ = layout.serial;
  x_ = x;
  return true;
}


} // namespace tavolin
