#pragma once
// The text records of a WMF: each label's CP932 bytes with one advance per
// byte, at the file's resolution (drawing units divided by the file's
// divisor k).
//
// A sheet's labels mostly differ from the one before in a few characters
// beside a separator that may be long, so each record is made from the one
// before where the layouts say how: its place, the characters that differ
// and the advances that moved are written again, the rest kept.

#include "metafiledrawing.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavolin {

// MulDiv(v, 1, k) for a divisor k > 0, in 32 bits where the values allow:
// how a drawing unit becomes a unit of a file written at divisor k.
inline int ScaleDown(int v, int k) {
  if (k == 1)
    return v;
  const std::uint64_t magnitude =
      v < 0 ? std::uint64_t(-std::int64_t(v)) : std::uint64_t(v);
  const std::uint64_t num = 2 * magnitude + std::uint64_t(k);
  const std::uint64_t den = 2 * std::uint64_t(k);
  const std::uint64_t q = num <= UINT32_MAX
                              ? std::uint32_t(num) / std::uint32_t(den)
                              : num / den;
  return v < 0 ? -int(q) : int(q);
}

class WmfTextRecords {
public:
  explicit WmfTextRecords(int k) : k_(k) {}

  // The record of the text laid out as layout (in CP932 of at most 32,767
  // bytes), its character cell's top-left corner at (x, y) in drawing
  // units, with no clipping rectangle. Valid until the next call.
  const std::vector<char> &Record(const TextLayout &layout, int x, int y);

  // A record's size (32 bits) and function (16 bits) come before its
  // parameters.
  static constexpr std::size_t kRecordHead = 6;

private:
  // Where Advances stopped: the running advance and the byte.
  struct Reached {
    long long running;
    std::size_t byte;
  };

  bool Reuse(const TextLayout &layout, int x, int y);
  void Build(const TextLayout &layout, int x, int y);
  Reached Advances(const TextLayout &layout, const TextChange &change, int x,
                   char *dx) const;
  void MovedAdvances(const TextLayout &layout, const TextChange &change, int x,
                     char *dx);

  int k_;
  // The last record made, and the layout and place it was made for.
  std::vector<char> record_;
  std::uint64_t serial_ = 0;
  int x_ = 0;
  // The advances of the last text's units from `from` on, by where they
  // start (MovedAdvances), for the layout `serial`; rising when none of
  // those units goes back.
  struct {
    std::uint64_t serial = 0;
    std::size_t from = 0;
    std::size_t fromByte = 0;
    std::size_t units = 0;
    bool rising = false;
    std::vector<std::vector<char>> kept;
  } tail_;
};

} // namespace tavolin
