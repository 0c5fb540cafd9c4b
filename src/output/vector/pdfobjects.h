#pragma once
// The objects of a PDF file written front to back: each object's offset is
// taken as it starts, streams are compressed (libdeflate) as their bytes
// come, and the cross-reference table and trailer close the file. Object numbers are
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

  // Content that comes in pieces, as an array of streams that readers
  // join: each piece is compressed whole into a stream object of its own,
  // and End writes the array of them as the object named at the start. The
  // pieces are compressed and written on a thread of their own, a few
  // pieces behind, while the next ones are made; nothing else may be
  // written to the file until the array has ended. A failure there (the
  // sink's, memory) is thrown by the next Add or by End.
  class StreamArray {
  public:
    ~StreamArray(); // abandons the content unless it has ended
    // Takes the piece's bytes and leaves it empty, with the memory of a
    // piece already written where there is one, for the next bytes.
    void Add(PdfBuffer &piece);
    // Writes the array of the pieces' streams.
    void End();

  private:
    friend class PdfObjects;
    struct Worker;
    StreamArray(PdfObjects &file, int arrayObject);
    PdfObjects &file_;
    int arrayObject_;
    std::unique_ptr<Worker> worker_;
  };
  std::unique_ptr<StreamArray> BeginStreamArray(int object);

  // The cross-reference table and the trailer naming root and info.
  void Finish(int root, int info);

private:
  void Out(const char *data, qsizetype size);
  void Out(const QByteArray &data) { Out(data.constData(), data.size()); }
  void Start(int object);
  // A stream object of data compressed already.
  void WritePacked(int object, const QByteArray &entries, const char *packed, std::size_t size);

  Sink sink_;
  std::uint64_t offset_ = 0;
  std::vector<std::uint64_t> offsets_; // by object number, from 1
};

} // namespace tavolin
