#include "pdfobjects.h"

#include <new>
#include <stdexcept>
#include <zlib.h>

namespace tavolin {

namespace {

constexpr std::uint64_t kUnwritten = ~std::uint64_t(0);
constexpr std::size_t kOutChunk = 256 * 1024;

} // namespace

PdfObjects::PdfObjects(Sink sink) : sink_(std::move(sink)) {
  // The second line's bytes above 127 mark the file as binary.
  Out(QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"));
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

struct PdfObjects::Stream::Deflater {
  z_stream z{};
  QByteArray out{qsizetype(kOutChunk), Qt::Uninitialized};
  Deflater() {
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
      throw std::bad_alloc();
  }
  ~Deflater() { deflateEnd(&z); }
};

PdfObjects::Stream::Stream(PdfObjects &file, int lengthObject)
    : file_(file), lengthObject_(lengthObject), deflater_(std::make_unique<Deflater>()) {}

PdfObjects::Stream::~Stream() = default;

std::unique_ptr<PdfObjects::Stream> PdfObjects::BeginStream(int object,
                                                            const QByteArray &entries) {
  const int length = Reserve();
  Start(object);
  Out("<<" + entries + " /Length " + QByteArray::number(length) +
      " 0 R /Filter /FlateDecode>>\nstream\n");
  return std::unique_ptr<Stream>(new Stream(*this, length));
}

void PdfObjects::Stream::Add(const char *data, qsizetype size) {
  z_stream &z = deflater_->z;
  z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
  z.avail_in = uInt(size);
  while (z.avail_in > 0) {
    z.next_out = reinterpret_cast<Bytef *>(deflater_->out.data());
    z.avail_out = uInt(kOutChunk);
    if (deflate(&z, Z_NO_FLUSH) == Z_STREAM_ERROR)
      throw std::logic_error("deflate");
    const qsizetype made = qsizetype(kOutChunk - z.avail_out);
    file_.Out(deflater_->out.constData(), made);
    written_ += std::uint64_t(made);
  }
}

void PdfObjects::Stream::End() {
  z_stream &z = deflater_->z;
  z.next_in = nullptr;
  z.avail_in = 0;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    z.next_out = reinterpret_cast<Bytef *>(deflater_->out.data());
    z.avail_out = uInt(kOutChunk);
    status = deflate(&z, Z_FINISH);
    if (status == Z_STREAM_ERROR)
      throw std::logic_error("deflate");
    const qsizetype made = qsizetype(kOutChunk - z.avail_out);
    file_.Out(deflater_->out.constData(), made);
    written_ += std::uint64_t(made);
  }
  file_.Out(QByteArray("\nendstream\nendobj\n"));
  file_.Write(lengthObject_, QByteArray::number(qulonglong(written_)));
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
