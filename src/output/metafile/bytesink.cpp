#include "bytesink.h"

#include <stdexcept>

namespace tavolin {

namespace {
constexpr qsizetype kChunk = 1 << 20;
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

FileSink::FileSink(AtomicFile &file) : file_(file) { buffer_.reserve(kChunk); }

void FileSink::Put(const char *data, std::size_t size) {
  count_ += size;
  if (buffer_.size() + qsizetype(size) > kChunk)
    Flush();
  if (qsizetype(size) >= kChunk) {
    file_.Write(data, qint64(size));
    return;
  }
  buffer_.append(data, qsizetype(size));
}

void FileSink::Flush() {
  if (buffer_.isEmpty())
    return;
  file_.Write(buffer_);
  buffer_.resize(0); // keeps the capacity
}

} // namespace tavolin
