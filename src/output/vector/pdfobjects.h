#pragma once
// The objects of a PDF file written front to back: each object's offset is
// taken as it starts, streams are compressed as their bytes come, and the
// cross-reference table and trailer close the file. Object numbers are
// handed out first and written in any order; every number handed out must
// be written before Finish.

#include "pdfbuffer.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tavolin {

class PdfObjects {
public:
  using Sink = std::function<void(const char *data, qint64 size)>;

  // Writes the file's header.
  explicit PdfObjects(Sink sink);
  ~PdfObjects();
  PdfObjects(const PdfObjects &) = delete;
  PdfObjects &operator=(const PdfObjects &) = delete;

  int Reserve();
  // "n 0 obj\n" + body + "endobj\n"; body is a dictionary or other value.
  void Write(int object, const QByteArray &body);
  // A stream object whose data is compressed whole; the dictionary's extra
  // entries go between "<<" and ">>".
  void WriteStream(int object, const QByteArray &entries, const QByteArray &data);

  // A stream whose data comes in pieces, compressed as it comes, with its
  // length as an object of its own written after it. The pieces are
  // compressed and written on a thread of their own, a few pieces behind,
  // while the next ones are made; nothing else may be written to the file
  // until the stream has ended. A failure there (the sink's, memory) is
  // thrown by the next Add or by End.
  class Stream {
  public:
    ~Stream(); // abandons the stream unless it has ended
    // Takes the piece's bytes and leaves it empty, with the memory of a
    // piece already written where there is one, for the next bytes.
    void Add(PdfBuffer &piece);
    // Ends the stream and writes its length object.
    void End();

  private:
    friend class PdfObjects;
    struct Worker;
    Stream(PdfObjects &file, int lengthObject);
    PdfObjects &file_;
    int lengthObject_;
    std::unique_ptr<Worker> worker_;
  };
  std::unique_ptr<Stream> BeginStream(int object, const QByteArray &entries);

  // The cross-reference table and the trailer naming root and info.
  void Finish(int root, int info);

private:
  void Out(const char *data, qsizetype size);
  void Out(const QByteArray &data) { Out(data.constData(), data.size()); }
  void Start(int object);

  Sink sink_;
  std::uint64_t offset_ = 0;
  std::vector<std::uint64_t> offsets_; // by object number, from 1
};

} // namespace tavolin
