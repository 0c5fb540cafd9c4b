#pragma once
// Writes a metafile whose headers are known only once the sheet has been
// drawn (EmfStream, WmfStream) as the file at path, whole or not at all.
//
// A FIFO or a device cannot go back: the sheet is drawn once to count and
// once into the file, front to back. A regular file can: both drawings run
// at once, side by side, the second writing after room left for the
// headers, assuming what the first will find (Stream::WriteAhead), and the
// headers go in last. When the first finds the sheet cannot be written, the
// second is stopped and nothing is kept; when it finds the second's
// assumption wrong (a WMF that needs a divisor), the file is written again,
// front to back, as it is at once where the frame alone makes the
// assumption wrong.

#include "bytesink.h"
#include "metafiledrawing.h"
#include "output/files/atomicfile.h"

#include <QByteArray>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace tavolin {

// Passes bytes on until it is told to stop, then throws Stopped.
class StoppableSink : public ByteSink {
public:
  struct Stopped {};
  StoppableSink(ByteSink &out, const std::atomic<bool> &stop)
      : out_(out), stop_(stop) {}
  using ByteSink::Put;
  void Put(const char *data, std::size_t size) override {
    if (stop_.load(std::memory_order_relaxed))
      throw Stopped{};
    out_.Put(data, size);
    count_ += size;
  }

private:
  ByteSink &out_;
  const std::atomic<bool> &stop_;
};

template <class Stream>
void WriteMetafileFile(const QString &path, const MetafileFrame &frame,
                       const SheetDrawing &draw) {
  // Looked up once: whether the target can go back is decided from what was
  // opened, never from a second look at the name.
  AtomicFile file(path);
  if (file.IsStream() || !Stream::MayTakeAhead(frame)) {
    // Counted before the first byte opens a FIFO, so that a sheet too large
    // is refused before a reader is waited for.
    WriteStreamFile(file, Stream(frame, draw));
    return;
  }
  std::optional<Stream> stream;
  bool written = false;
  {
    FileSink sink(file);
    sink.Put(QByteArray(qsizetype(Stream::HeaderSize(frame)), '\0'));
    std::atomic<bool> stop{false};
    std::unique_ptr<typename Stream::Counted> ahead;
    std::exception_ptr failure;
    std::thread writer;
    try {
      writer = std::thread([&] {
        try {
          StoppableSink out(sink, stop);
          ahead = Stream::WriteAhead(frame, draw, out);
        } catch (const StoppableSink::Stopped &) {
        } catch (...) {
          failure = std::current_exception();
        }
      });
    } catch (const std::system_error &) {
      // No second thread: drawn one after the other, as into a FIFO.
    }
    try {
      stream.emplace(frame, draw);
    } catch (...) {
      stop = true;
      if (writer.joinable())
        writer.join();
      throw;
    }
    if (!stream->TakesAhead())
      stop = true;
    if (writer.joinable()) {
      writer.join();
      if (failure)
        std::rethrow_exception(failure);
      if (!stop) {
        // The renderer drew the same sheet twice; anything else would
        // break the headers' promise.
        if (!ahead || !stream->Matches(*ahead))
          throw std::logic_error("metafile records differ between the two drawings");
        sink.Flush();
        written = true;
      }
    }
  }
  if (written) {
    const QByteArray &header = stream->Header();
    file.WriteAt(0, header.constData(), header.size());
    file.Commit();
    return;
  }
  // Front to back in the same file, from the start.
  file.Restart();
  WriteStreamFile(file, *stream);
}

} // namespace tavolin
