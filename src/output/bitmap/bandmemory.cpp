#include "bandmemory.h"

#include <cstdint>
#include <sys/mman.h>

namespace tavolin {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
}

BandMemory::BandMemory(int width, int rows, QImage::Format format) {
  if (width <= 0 || rows <= 0)
    return;
  // Rows of whole 32-bit words, as QImage wants them.
  const qsizetype depth = format == QImage::Format_Grayscale8 ? 1 : 4;
  const qsizetype rowBytes = (qsizetype(width) * depth + 3) / 4 * 4;
  const std::size_t pixels = std::size_t(rowBytes) * std::size_t(rows);
  // Anonymous memory, with room to start the pixels on a huge page's
  // boundary; huge pages are only advice, and the band works the same
  // without them.
  bytes_ = pixels + kHugePage;
  memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory_ == MAP_FAILED) {
    memory_ = nullptr;
    return;
  }
  const auto address = reinterpret_cast<std::uintptr_t>(memory_);
  auto *const start = static_cast<uchar *>(memory_) +
                      (kHugePage - address % kHugePage) % kHugePage;
#ifdef MADV_HUGEPAGE
  madvise(start, pixels, MADV_HUGEPAGE);
#endif
  image_ = QImage(start, width, rows, rowBytes, format);
}

BandMemory::~BandMemory() {
  image_ = QImage();
  if (memory_)
    munmap(memory_, bytes_);
}

} // namespace tavolin
