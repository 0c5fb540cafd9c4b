#pragma once
// Where the bytes of a file being made go: counted only, kept in memory, or
// written to a file through a buffer. The metafile writers produce their
// records twice, first into a counter to learn the sizes and counts their
// headers need, then into the file, so that a file is written front to back
// once and never sought in.

#include "output/files/atomicfile.h"

#include <QByteArray>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace tavolin {

class ByteSink {
public:
  virtual ~ByteSink() = default;
  virtual void Put(const char *data, std::size_t size) = 0;
  void Put(const QByteArray &bytes) { Put(bytes.constData(), std::size_t(bytes.size())); }
  std::uint64_t Count() const { return count_; }
  // Whether only the number of bytes matters: a writer may then count a
  // record whose size it knows without making it.
  virtual bool CountsOnly() const { return false; }
  // Counts size bytes without giving them; throws std::logic_error unless
  // the sink counts only.
  void PutUnseen(std::size_t size);

protected:
  std::uint64_t count_ = 0;
};

class CountingSink : public ByteSink {
public:
  void Put(const char *, std::size_t size) override { count_ += size; }
  bool CountsOnly() const override { return true; }
};

class MemorySink : public ByteSink {
public:
  void Put(const char *data, std::size_t size) override;
  const QByteArray &Bytes() const { return bytes_; }

private:
  QByteArray bytes_;
};

// Gathers small records into writes of about a megabyte, which a thread of
// its own makes while the next megabyte is gathered. Flush before
// committing the file; a failed write is thrown by the Put or Flush after
// it.
class FileSink : public ByteSink {
public:
  explicit FileSink(AtomicFile &file);
  ~FileSink(); // stops the writing thread; what is not yet written is dropped
  FileSink(const FileSink &) = delete;
  FileSink &operator=(const FileSink &) = delete;

  using ByteSink::Put;
  void Put(const char *data, std::size_t size) override;
  // Writes all that was put and waits for it.
  void Flush();

private:
  void Hand();
  void WaitIdle();
  void Run();

  AtomicFile &file_;
  // Most records are a few bytes: they are copied, not appended.
  std::unique_ptr<char[]> filling_;
  std::size_t used_ = 0;
  // What the writing thread writes, and how it does.
  std::unique_ptr<char[]> writing_;
  std::size_t toWrite_ = 0;
  bool busy_ = false;
  bool stopping_ = false;
  std::exception_ptr error_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::thread thread_;
};

// Writes a stream (anything with WriteTo(ByteSink &)) into the opened
// file and commits it.
template <class Stream>
void WriteStreamFile(AtomicFile &file, const Stream &stream) {
  FileSink sink(file);
  stream.WriteTo(sink);
  sink.Flush();
  file.Commit();
}

// The same as the file at path, whole or not at all.
template <class Stream>
void WriteStreamFile(const QString &path, const Stream &stream) {
  AtomicFile file(path);
  WriteStreamFile(file, stream);
}

} // namespace tavolin
