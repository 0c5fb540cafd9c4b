#include "pdfobjects.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <libdeflate.h>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace tavolin {

namespace {

constexpr std::uint64_t kUnwritten = ~std::uint64_t(0);
// A page's content is the longest part of the file and its compression
// the slowest: libdeflate's fastest level compresses a big sheet's content
// several times as fast as the page is drawn, into a tenth more bytes than
// its level 2 and a twentieth more than zlib's.
constexpr int kContentLevel = 1;
// Fonts and forms are small and written once.
constexpr int kStreamLevel = 6;

// A compressor of the level, freed with it.
struct Compressor {
  explicit Compressor(int level) : c(libdeflate_alloc_compressor(level)) {
    if (!c)
      throw std::bad_alloc();
  }
  ~Compressor() { libdeflate_free_compressor(c); }
  Compressor(const Compressor &) = delete;
  Compressor &operator=(const Compressor &) = delete;
  // The data in zlib's format, as FlateDecode reads it, into out; returns
  // its size.
  std::size_t Compress(const char *data, std::size_t size, std::vector<char> &out) {
    out.resize(libdeflate_zlib_compress_bound(c, size));
    const std::size_t packed = libdeflate_zlib_compress(c, data, size, out.data(), out.size());
    if (packed == 0) // cannot be, with room for the bound
      throw std::logic_error("deflate");
    return packed;
  }
  libdeflate_compressor *c;
};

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
  Compressor compressor(kStreamLevel);
  std::vector<char> packed;
  const std::size_t size = compressor.Compress(data.constData(), std::size_t(data.size()), packed);
  WritePacked(object, entries, packed.data(), size);
}

void PdfObjects::WritePacked(int object, const QByteArray &entries, const char *packed,
                             std::size_t size) {
  Start(object);
  Out("<<" + entries + " /Length " + QByteArray::number(qulonglong(size)) +
      " /Filter /FlateDecode>>\nstream\n");
  Out(packed, qsizetype(size));
  Out(QByteArray("\nendstream\nendobj\n"));
}

// Compresses the pieces in order on its own thread and writes each as a
// stream object. Where no thread can be had (a process short of memory or
// of threads), it does so on the caller's, piece by piece.
struct PdfObjects::StreamArray::Worker {
  explicit Worker(PdfObjects &file) : file(file), compressor(kContentLevel) {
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
  }

  // Waits for room, then queues the piece's bytes, leaving it empty;
  // rethrows the thread's failure.
  void Put(PdfBuffer &piece) {
    if (!thread.joinable()) {
      Write(piece);
      piece.Clear();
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
    changed.notify_all();
  }
  // Waits until everything queued is written.
  void Drain() {
    if (!thread.joinable())
      return;
    std::unique_lock<std::mutex> lock(mutex);
    finishing = true;
    changed.notify_all();
    changed.wait(lock, [&] { return failure || done; });
    if (failure)
      std::rethrow_exception(failure);
  }

  void Run() {
    try {
      for (;;) {
        PdfBuffer piece;
        {
          std::unique_lock<std::mutex> lock(mutex);
          changed.wait(lock, [&] { return stop || finishing || !queue.empty(); });
          if (stop) // abandoned: what is left goes nowhere
            return;
          if (queue.empty()) { // finishing, and all written
            done = true;
            changed.notify_all();
            return;
          }
          piece = std::move(queue.front());
          queue.pop_front();
          changed.notify_all();
        }
        Write(piece);
        // Its memory takes the next piece.
        piece.Clear();
        const std::lock_guard<std::mutex> lock(mutex);
        spare.push_back(std::move(piece));
      }
    } catch (...) {
      const std::lock_guard<std::mutex> lock(mutex);
      failure = std::current_exception();
      changed.notify_all();
    }
  }

  void Write(const PdfBuffer &piece) {
    const std::size_t size = compressor.Compress(piece.Data(), piece.Size(), out);
    const int object = file.Reserve();
    file.WritePacked(object, QByteArray(), out.data(), size);
    objects.push_back(object);
  }

  static constexpr std::size_t kQueued = 4;
  PdfObjects &file;
  Compressor compressor;
  std::vector<char> out;
  std::vector<int> objects; // the pieces' streams, in order
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<PdfBuffer> queue;
  std::vector<PdfBuffer> spare; // pieces written, whose memory is kept
  bool finishing = false, done = false, stop = false;
  std::exception_ptr failure;
  std::thread thread;
};

PdfObjects::StreamArray::StreamArray(PdfObjects &file, int arrayObject)
    : file_(file), arrayObject_(arrayObject), worker_(std::make_unique<Worker>(file)) {}

PdfObjects::StreamArray::~StreamArray() = default;

std::unique_ptr<PdfObjects::StreamArray> PdfObjects::BeginStreamArray(int object) {
  return std::unique_ptr<StreamArray>(new StreamArray(*this, object));
}

void PdfObjects::StreamArray::Add(PdfBuffer &piece) {
  if (!piece.Empty())
    worker_->Put(piece);
}

void PdfObjects::StreamArray::End() {
  worker_->Drain();
  const std::vector<int> objects = std::move(worker_->objects);
  worker_.reset();
  QByteArray array = "[";
  for (const int object : objects)
    array += (array.size() > 1 ? " " : "") + QByteArray::number(object) + " 0 R";
  file_.Write(arrayObject_, array + ']');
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
