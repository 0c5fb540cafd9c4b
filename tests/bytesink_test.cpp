// A metafile's records reach its file through a buffer that a thread of its
// own writes out: every byte arrives, in order, whatever the records'
// sizes, and a failed write reaches the writer and keeps the old file.

#include "filesizelimit.h"
#include "output/metafile/bytesink.h"
#include "output/outputerror.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tavolin {
namespace {

// Records of every size from 1 byte to beyond the buffer's megabyte, each
// of bytes of its own.
struct Records {
  std::size_t total = 0;
  bool large = true; // with records beyond the buffer
  QByteArray Expected() const {
    MemorySink sink;
    WriteTo(sink);
    return sink.Bytes();
  }
  void WriteTo(ByteSink &out) const {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> small(1, 3000);
    std::size_t written = 0;
    int n = 0;
    while (written < total) {
      const std::size_t size = ++n % 97 == 0 && large
                                   ? std::size_t(1) << 21
                                   : std::size_t(small(random));
      const QByteArray record(qsizetype(size), char('a' + n % 26));
      out.Put(record);
      written += size;
    }
  }
};

QByteArray ReadAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(FileSink, EveryRecordReachesTheFileInOrder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const std::size_t total : {std::size_t(0), std::size_t(5000), std::size_t(9) << 20}) {
    const Records records{total};
    const QString path = dir.filePath("sheet.wmf");
    WriteStreamFile(path, records);
    EXPECT_EQ(ReadAll(path), records.Expected()) << total << " bytes";
  }
}

// Into a pipe read slowly, each write waits for the reader while the next
// megabyte is gathered: the bytes being written must stay as they are.
TEST(FileSink, SlowReaderGetsEveryRecordInOrder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray fifo = QFile::encodeName(dir.filePath("pipe.wmf"));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  const Records records{std::size_t(6) << 20, false};
  QByteArray received;
  std::thread reader([&] {
    const int fd = ::open(fifo.constData(), O_RDONLY);
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
      received.append(buffer, n);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::close(fd);
  });
  WriteStreamFile(QFile::decodeName(fifo), records);
  reader.join();
  EXPECT_TRUE(received == records.Expected());
}

TEST(FileSink, FailedWriteIsThrownAndTheOldFileKept) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("keep.emf");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous sheet");
  }
  {
    FileSizeLimit limit(3 << 20);
    // Only records that the thread writes, whose failure it must pass on.
    EXPECT_THROW(WriteStreamFile(path, Records{std::size_t(8) << 20, false}),
                 OutputError);
  }
  EXPECT_EQ(ReadAll(path), QByteArray("previous sheet"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden |
                                       QDir::NoDotAndDotDot),
            QStringList{"keep.emf"});
}

} // namespace
} // namespace tavolin
