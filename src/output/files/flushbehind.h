#pragma once
// Flushes a file being written to disk a piece at a time, on a thread of its
// own, while the writer goes on making the rest: the flush that makes the
// finished file durable then waits for the last piece only, not for all of
// it. A file of less than one piece starts no thread.

#include <QtGlobal>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tavolin {

class FlushBehind {
public:
  // flush writes what has been written so far to disk and returns 0, or an
  // errno value; it runs on the flushing thread.
  explicit FlushBehind(std::function<int()> flush, qint64 piece = kPiece);
  ~FlushBehind(); // as Stop
  FlushBehind(const FlushBehind &) = delete;
  FlushBehind &operator=(const FlushBehind &) = delete;

  // Counts bytes written; asks for a flush once a piece is complete.
  void Written(qint64 bytes);
  // Waits for a flush under way, and returns the first error a flush met, or
  // 0. The caller flushes what is left, and must still fail on this error: a
  // failed flush reports its error once, so a later one may well succeed.
  int Stop();

  static constexpr qint64 kPiece = qint64(32) << 20;

private:
  void Run();

  std::function<int()> flush_;
  qint64 piece_;
  qint64 written_ = 0;
  qint64 asked_ = 0; // written_ when a flush was last asked for
  bool threadless_ = false; // no thread could be started: flush at the end

  std::mutex mutex_;
  std::condition_variable wake_;
  bool pending_ = false;
  bool stopping_ = false;
  int error_ = 0;
  std::thread thread_;
};

} // namespace tavolin
