#include "bytesink.h"

#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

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
    : file_(file), filling_(std::make_unique<char[]>(kChunk)),
      writing_(std::make_unique<char[]>(kChunk)) {}

FileSink::~FileSink() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable())
    thread_.join();
}

void FileSink::Put(const char *data, std::size_t size) {
  count_ += size;
  if (used_ + size > kChunk)
    Hand();
  if (size >= kChunk) {
    WaitIdle(); // in order, after what the thread has
    file_.Write(data, qint64(size));
    return;
  }
  std::memcpy(filling_.get() + used_, data, size);
  used_ += size;
}

void FileSink::Flush() {
  if (!thread_.joinable()) {
    // A file of less than a megabyte needs no thread.
    file_.Write(filling_.get(), qint64(used_));
    used_ = 0;
    return;
  }
  Hand();
  WaitIdle();
}

// Passes the gathered bytes to the writing thread, once it has written the
// ones before.
void FileSink::Hand() {
  if (used_ == 0)
    return;
  WaitIdle();
  std::swap(filling_, writing_);
  {
    const std::lock_guard lock(mutex_);
    toWrite_ = used_;
    busy_ = true;
  }
  used_ = 0;
  if (thread_.joinable()) {
    wake_.notify_one();
    return;
  }
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error &) {
    // No thread to be had: the bytes are written here, as they come.
    busy_ = false;
    file_.Write(writing_.get(), qint64(toWrite_));
  }
}

void FileSink::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !busy_; });
  if (error_)
    std::rethrow_exception(error_);
}

void FileSink::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return busy_ || stopping_; });
    if (stopping_)
      return;
    lock.unlock();
    std::exception_ptr error;
    try {
      file_.Write(writing_.get(), qint64(toWrite_));
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error && !error_)
      error_ = error;
    busy_ = false;
    idle_.notify_all();
  }
}

} // namespace tavolin
