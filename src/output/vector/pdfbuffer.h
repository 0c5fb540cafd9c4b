#pragma once
// The bytes of a PDF content stream as they are made. A page of a big
// sheet has millions of operators: appending costs a check for room and a
// copy, numbers are written straight in, and the memory is kept when the
// bytes are handed on (Clear), so that making a page allocates nothing per
// operator and little per megabyte.

#include <QByteArray>
#include <cstddef>
#include <cstring>
#include <memory>

namespace tavolin {

class PdfBuffer {
public:
  PdfBuffer() = default;
  PdfBuffer(PdfBuffer &&other) noexcept { Swap(other); }
  PdfBuffer &operator=(PdfBuffer &&other) noexcept {
    Swap(other);
    other.Clear();
    return *this;
  }
  PdfBuffer(const PdfBuffer &) = delete;
  PdfBuffer &operator=(const PdfBuffer &) = delete;

  void Swap(PdfBuffer &other) noexcept {
    data_.swap(other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  const char *Data() const { return data_.get(); }
  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  // Forgets the bytes and keeps the memory.
  void Clear() { size_ = 0; }
  // Makes room for bytes more without growing again.
  void Reserve(std::size_t bytes) {
    if (bytes > capacity_ - size_)
      Grow(bytes);
  }

  void Append(char c) {
    if (size_ == capacity_)
      Grow(1);
    data_[size_++] = c;
  }
  void Append(const char *bytes, std::size_t count) {
    if (count > capacity_ - size_)
      Grow(count);
    std::memcpy(data_.get() + size_, bytes, count);
    size_ += count;
  }
  // Puts c before the byte at offset at.
  void Insert(std::size_t at, char c) {
    Append(c);
    std::memmove(data_.get() + at + 1, data_.get() + at, size_ - 1 - at);
    data_[at] = c;
  }
  void Append(const QByteArray &bytes) { Append(bytes.constData(), std::size_t(bytes.size())); }
  void Append(const char *text) { Append(text, std::strlen(text)); }

  // v to a ten-thousandth in the fewest characters, as PdfNumber writes it
  // ("12", "0.5", "-3.25"; never "-0").
  void Number(double v) {
    // Most numbers on a page are whole or halves (pixels and their
    // centres): they take the short way.
    const double twice = v * 2;
    if (twice > -kShortLimit && twice < kShortLimit) {
      const long long halves = static_cast<long long>(twice);
      if (double(halves) == twice) {
        Halves(halves);
        return;
      }
    }
    Fraction(v);
  }
  void Integer(long long v) {
    if (capacity_ - size_ < 24)
      Grow(24);
    char *p = data_.get() + size_;
    if (v < 0)
      *p++ = '-';
    p = Whole(p, v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v));
    size_ = std::size_t(p - data_.get());
  }
  // halves / 2, which is whole or a half, as Number writes it.
  void Halves(long long halves) {
    if (capacity_ - size_ < 24)
      Grow(24);
    char *p = data_.get() + size_;
    if (halves < 0) {
      *p++ = '-';
      halves = -halves;
    }
    p = Whole(p, static_cast<unsigned long long>(halves >> 1));
    if (halves & 1) {
      *p++ = '.';
      *p++ = '5';
    }
    size_ = std::size_t(p - data_.get());
  }

private:
  static constexpr double kShortLimit = 1e15;
  // Writes the digits of v at p; returns their end.
  static char *Whole(char *p, unsigned long long v) {
    // A page's numbers are mostly below 10000: their length is known
    // without counting, and their digits go two at a time.
    const int digits = v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : v < 10000 ? 4 : Digits(v);
    char *end = p + digits;
    while (v >= 100) {
      end -= 2;
      std::memcpy(end, kPairs + 2 * (v % 100), 2);
      v /= 100;
    }
    if (v >= 10) {
      end -= 2;
      std::memcpy(end, kPairs + 2 * v, 2);
    } else {
      *--end = char('0' + v);
    }
    return p + digits;
  }
  static int Digits(unsigned long long v) {
    int digits = 1;
    for (; v >= 10; v /= 10)
      ++digits;
    return digits;
  }
  static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930"
                                   "31323334353637383940414243444546474849505152535455565758596061"
                                   "62636465666768697071727374757677787980818283848586878889909192"
                                   "93949596979899";
  void Fraction(double v);
  void Grow(std::size_t more);

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0, capacity_ = 0;
};

} // namespace tavolin
