#include "pdfobjects.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <stdexcept>
#include <system_error>
#include <zlib.h>

namespace tavolin {

namespace {

constexpr std::uint64_t kUnwritten = ~std::uint64_t(0);
constexpr std::size_t kOutChunk = 256 * 1024;
// A page's content is the longest part of the file and its compression
// the slowest: the fast levels compress it three times as fast as the
// default level, into a fifth more bytes.
constexpr int kStreamLevel = 2;

} // namespace

PdfObjects::PdfObjects(Sink sink) : sink_(std::move(sink)) {
  // The second line's bytes above 127 mark the file as binary.
  Out(QByteArray("%PDF-1.6\n%\xE2\xE3\xCF\xD3\n"));
}

PdfObjects::~PdfObjects() = default;

void PdfObjects::Out(const char *data, qsizetype size) {
  if (size <= 0)
    return;
  sink_(data, size);
  offset_ += std::uint64_t(size);
}

int PdfObjects::Reserve() {
  offsets_.push_back(kUnwritten);
  return int(offsets_.size());
}

void PdfObjects::Start(int object) {
  offsets_.at(std::size_t(object) - 1) = offset_;
  Out(QByteArray::number(object) + " 0 obj\n");
}

void PdfObjects::Write(int object, const QByteArray &body) {
  Start(object);
  Out(body);
  Out(QByteArray("\nendobj\n"));
}

void PdfObjects::WriteStream(int object, const QByteArray &entries, const QByteArray &data) {
  uLongf size = compressBound(uLong(data.size()));
  QByteArray packed(qsizetype(size), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::bad_alloc();
  packed.truncate(qsizetype(size));
  Start(object);
  Out("<<" + entries + " /Length " + QByteArray::number(packed.size()) +
      " /Filter /FlateDecode>>\nstream\n");
  Out(packed);
  Out(QByteArray("\nendstream\nendobj\n"));
}

// Compresses the pieces in order on its own thread and writes what comes
// out to the file. Where no thread can be had (a process short of memory
// or of threads), it does so on the caller's, piece by piece.
struct PdfObjects::Stream::Worker {
  explicit Worker(PdfObjects &file) : file(file) {
    if (deflateInit(&z, kStreamLevel) != Z_OK)
      throw std::bad_alloc();
    try {
      thread = std::thread([this] { Run(); });
    } catch (const std::system_error &) {
    }
  }
  ~Worker() {
    if (thread.joinable()) {
      {
        const std::lock_guard<std::mutex> lock(mutex);
        stop = true;
      }
      changed.notify_all();
      thread.join();
    }
    deflateEnd(&z);
  }

  // Waits for room, then queues the piece's bytes, leaving it empty;
  // rethrows the thread's failure.
  void Put(PdfBuffer &piece, bool last) {
    if (!thread.joinable()) {
      Deflate(piece, last ? Z_FINISH : Z_NO_FLUSH);
      piece.Clear();
      done = last;
      return;
    }
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return failure || queue.size() < kQueued; });
    if (failure)
      std::rethrow_exception(failure);
    queue.push_back(std::move(piece));
    if (!spare.empty()) {
      piece.Swap(spare.back());
      spare.pop_back();
    }
    finishing = finishing || last;
    changed.notify_all();
  }
  // Waits until everything queued is written.
  void Drain() {
    if (!thread.joinable())
      return;
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return failure || done; });
    if (failure)
      std::rethrow_exception(failure);
  }

  void Run() {
    try {
      for (;;) {
        PdfBuffer piece;
        bool last = false;
        {
          std::unique_lock<std::mutex> lock(mutex);
          changed.wait(lock, [&] { return stop || !queue.empty(); });
          if (stop) // abandoned: what is left goes nowhere
            return;
          piece = std::move(queue.front());
          queue.pop_front();
          last = finishing && queue.empty();
          changed.notify_all();
        }
        Deflate(piece, last ? Z_FINISH : Z_NO_FLUSH);
        const std::lock_guard<std::mutex> lock(mutex);
        if (last) {
          done = true;
          changed.notify_all();
          return;
        }
        // Its memory takes the next piece.
        piece.Clear();
        spare.push_back(std::move(piece));
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex);
      failure = std::current_exception();
      changed.notify_all();
    }
  }

  void Deflate(const PdfBuffer &piece, int flush) {
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.Data()));
    z.avail_in = uInt(piece.Size());
    int status = Z_OK;
    do {
      z.next_out = reinterpret_cast<Bytef *>(out.data());
      z.avail_out = uInt(kOutChunk);
      status = deflate(&z, flush);
      if (status == Z_STREAM_ERROR)
        throw std::logic_error("deflate");
      const qsizetype made = qsizetype(kOutChunk - z.avail_out);
      file.Out(out.constData(), made);
      written += std::uint64_t(made);
    } while (z.avail_in > 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  }

  static constexpr std::size_t kQueued = 4;
  PdfObjects &file;
  z_stream z{};
  QByteArray out{qsizetype(kOutChunk), Qt::Uninitialized};
  std::uint64_t written = 0;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<PdfBuffer> queue;
  std::vector<PdfBuffer> spare; // pieces written, whose memory is kept
  bool finishing = false, done = false, stop = false;
  std::exception_ptr failure;
  std::thread thread;
};

PdfObjects::Stream::Stream(PdfObjects &file, int lengthObject)
    : file_(file), lengthObject_(lengthObject), worker_(std::make_unique<Worker>(file)) {}

PdfObjects::Stream::~Stream() = default;

std::unique_ptr<PdfObjects::Stream> PdfObjects::BeginStream(int object,
                                                            const QByteArray &entries) {
  const int length = Reserve();
  Start(object);
  Out("<<" + entries + " /Length " + QByteArray::number(length) +
      " 0 R /Filter /FlateDecode>>\nstream\n");
  return std::unique_ptr<Stream>(new Stream(*this, length));
}

void PdfObjects::Stream::Add(PdfBuffer &piece) {
  if (!piece.Empty())
    worker_->Put(piece, false);
}

void PdfObjects::Stream::End() {
  PdfBuffer none;
  worker_->Put(none, true);
  worker_->Drain();
  const std::uint64_t written = worker_->written;
  worker_.reset();
  file_.Out(QByteArray("\nendstream\nendobj\n"));
  file_.Write(lengthObject_, QByteArray::number(qulonglong(written)));
}

void PdfObjects::Finish(int root, int info) {
  const std::uint64_t xref = offset_;
  QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(offsets_.size()) + 1) +
                     "\n0000000000 65535 f \n";
  for (const std::uint64_t at : offsets_) {
    if (at == kUnwritten)
      throw std::logic_error("a PDF object was never written");
    table += QByteArray::number(qulonglong(at)).rightJustified(10, '0') + " 00000 n \n";
  }
  table += "trailer\n<< /Size " + QByteArray::number(qsizetype(offsets_.size()) + 1) +
           " /Root " + QByteArray::number(root) + " 0 R /Info " + QByteArray::number(info) +
           " 0 R >>\nstartxref\n" + QByteArray::number(qulonglong(xref)) + "\n%%EOF\n";
  Out(table);
}

} // namespace tavolin
