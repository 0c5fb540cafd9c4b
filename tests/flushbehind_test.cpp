// A file being written is flushed to disk a piece at a time on a thread of
// its own, without holding up the writer; a flush's error is kept for the
// end, since the flush that met it is the only one to report it.

#include "output/files/atomicfile.h"
#include "output/files/flushbehind.h"
#include "settings/nativetext.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tavolin {
namespace {

// A flush that records where it ran and answers from a list of results,
// each flush waiting until the test lets it go.
class ScriptedFlush {
public:
  explicit ScriptedFlush(std::vector<int> results) : results_(std::move(results)) {}
  std::function<int()> Function() {
    return [this] {
      std::unique_lock lock(mutex_);
      threads_.push_back(std::this_thread::get_id());
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_ >= threads_.size(); });
      const std::size_t i = threads_.size() - 1;
      return i < results_.size() ? results_[i] : 0;
    };
  }
  // Lets the flushes started so far finish, and waits for the count-th.
  void WaitForFlush(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return threads_.size() >= count; });
  }
  void Release(std::size_t count) {
    const std::lock_guard lock(mutex_);
    released_ = count;
    changed_.notify_all();
  }
  std::vector<std::thread::id> Threads() {
    const std::lock_guard lock(mutex_);
    return threads_;
  }

private:
  std::vector<int> results_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::thread::id> threads_;
  std::size_t released_ = 0;
};

TEST(FlushBehind, LessThanAPieceIsLeftToTheFinalFlush) {
  ScriptedFlush flush({});
  FlushBehind behind(flush.Function(), 100);
  behind.Written(60);
  behind.Written(39);
  EXPECT_EQ(behind.Stop(), 0);
  EXPECT_TRUE(flush.Threads().empty());
}

// The writer goes on while a flush waits for the disk; pieces written
// meanwhile are taken by the next flush, not queued one by one.
TEST(FlushBehind, FlushesRunBesideTheWriterAndCatchUp) {
  ScriptedFlush flush({});
  FlushBehind behind(flush.Function(), 100);
  behind.Written(100);
  flush.WaitForFlush(1); // under way and held
  for (int i = 0; i < 5; ++i)
    behind.Written(100); // would hang if it waited for the held flush
  flush.Release(1);
  flush.WaitForFlush(2);
  flush.Release(2);
  EXPECT_EQ(behind.Stop(), 0);
  const std::vector<std::thread::id> threads = flush.Threads();
  ASSERT_EQ(threads.size(), 2u);
  EXPECT_NE(threads[0], std::this_thread::get_id());
}

TEST(FlushBehind, FirstErrorIsKeptThoughLaterFlushesSucceed) {
  ScriptedFlush flush({EIO, 0, ENOSPC});
  FlushBehind behind(flush.Function(), 10);
  behind.Written(10);
  flush.WaitForFlush(1);
  flush.Release(3);
  behind.Written(10);
  flush.WaitForFlush(2);
  EXPECT_EQ(behind.Stop(), EIO);
  EXPECT_EQ(behind.Stop(), EIO) << "asked again";
}

// Through the file: pieces are flushed while it is written, and neither a
// committed file nor an abandoned one is harmed by a flush under way.
TEST(FlushBehind, FileWrittenInManyPiecesIsWholeOrGone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string chunk(1 << 20, 'x');
  const int pieces = int(3 * FlushBehind::kPiece / qint64(chunk.size())) + 1;
  const QString done = dir.filePath("done.bin");
  {
    AtomicFile file(done);
    for (int i = 0; i < pieces; ++i)
      file.Write(chunk.data(), qint64(chunk.size()));
    file.Commit();
  }
  struct stat st {};
  ASSERT_EQ(::stat(EncodeNative(done)->constData(), &st), 0);
  EXPECT_EQ(st.st_size, off_t(pieces) * off_t(chunk.size()));
  {
    AtomicFile file(dir.filePath("abandoned.bin"));
    for (int i = 0; i < pieces; ++i)
      file.Write(chunk.data(), qint64(chunk.size()));
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden |
                                       QDir::NoDotAndDotDot),
            QStringList{"done.bin"});
}

} // namespace
} // namespace tavolin
