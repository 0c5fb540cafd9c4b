#include "bytesink.h"

#include <cstring>
#include <stdexcept>

namespace tavolin {

namespace {
constexpr std::size_t kChunk = 1 << 20;
}

void ByteSink::PutUnseen(std::size_t size) {
  if (!CountsOnly())
    throw std::logic_error("a sink that keeps bytes was given none");
  Put(nullptr, size);
}

void MemorySink::Put(const char *data, std::size_t size) {
  bytes_.append(data, qsizetype(size));
  count_ += size;
}

FileSink::FileSink(AtomicFile &file)
    : file_(file), buffer_(std::make_unique<char[]>(kChunk)) {}

void FileSink::Put(const char *data, std::size_t size) {
  count_ += size;
  if (used_ + size > kChunk)
    Flush();
  if (size >= kChunk) {
    file_.Write(data, qint64(size));
    return;
  }
  std::memcpy(buffer_.get() + used_, data, size);
  used_ += size;
}

void FileSink::Flush() {
  if (used_ == 0)
    return;
  file_.Write(buffer_.get(), qint64(used_));
  used_ = 0;
}

} // namespace tavolin
