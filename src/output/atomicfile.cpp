#include "atomicfile.h"

#include "outputerror.h"

#include <QSaveFile>

namespace tavolin {

OutputError FileCreateError(const QString &path) {
  return OutputError(QStringLiteral("ファイル %1 を作成できません").arg(path));
}

QString WithFinalStop(const QString &message) {
  if (!message.isEmpty() && message.back() > QChar(u'.'))
    return message + u'.';
  return message;
}

AtomicFile::AtomicFile(const QString &path)
    : path_(path), file_(std::make_unique<QSaveFile>(path)) {
  if (path.isEmpty() || !file_->open(QIODevice::WriteOnly))
    throw FileCreateError(path);
}

AtomicFile::~AtomicFile() {
  if (file_ && file_->isOpen())
    file_->cancelWriting();
}

void AtomicFile::Write(const char *data, qint64 size) {
  qint64 done = 0;
  while (done < size) {
    const qint64 n = file_->write(data + done, size - done);
    if (n <= 0)
      throw FileCreateError(path_);
    done += n;
  }
}

void AtomicFile::Commit() {
  if (!file_->commit())
    throw FileCreateError(path_);
}

} // namespace tavolin
