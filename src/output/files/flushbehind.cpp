/*
 * Counts the writer's bytes and wakes one thread, started at the first full piece, to flush them.
 * The counts belong to the writer and take no lock; pending_, stopping_ and error_ are shared
 * under mutex_. Stop joins the thread before it reads the error.
 */
#include "flushbehind.h"

#include <system_error>
#include <utility>

namespace tavolin {

FlushBehind::FlushBehind(std::function<int()> flush, qint64 piece)
    : flush_(std::move(flush)), piece_(piece) {}

FlushBehind::~FlushBehind() { Stop(); }

void FlushBehind::Written(qint64 bytes) {
  written_ += bytes;
  if (threadless_ || written_ - asked_ < piece_)
    return;
  asked_ = written_;
  {
    const std::lock_guard lock(mutex_);
    if (stopping_)
      return;
    // A flag, not a count: requests made during one flush merge into a single further flush.
    pending_ = true;
  }
  if (thread_.joinable()) {
    wake_.notify_one();
    return;
  }
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error &) {
    threadless_ = true; // the final flush does all the work, as it would
  }
}

void FlushBehind::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return pending_ || stopping_; });
    // Stopping wins over a pending request, whose bytes are left to the caller's final flush.
    if (stopping_)
      return;
    pending_ = false;
    lock.unlock();
    const int error = flush_();
    lock.lock();
    if (error != 0 && error_ == 0)
      error_ = error;
  }
}

int FlushBehind::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable())
    thread_.join();
  const std::lock_guard lock(mutex_);
  return error_;
}

} // namespace tavolin
