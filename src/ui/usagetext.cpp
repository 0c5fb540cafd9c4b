#include "usagetext.h"

#include <QFile>
#include <QStringDecoder>
#include <stdexcept>

namespace tavolin {

QStringList UsageLines(const QByteArray &bytes) {
  QStringDecoder decode("CP932");
  const QString text = decode(bytes);
  QStringList lines;
  QString line;
  for (qsizetype k = 0; k < text.size(); ++k) {
    const QChar c = text[k];
    if (c == u'\r' || c == u'\n') {
      lines.append(line);
      line.clear();
      if (c == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n')
        ++k;
    } else {
      line.append(c);
    }
  }
  if (!line.isEmpty())
    lines.append(line);
  return lines;
}

QStringList LoadUsageText(const QString &fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(
        QStringLiteral("ファイル %1 は開けません").arg(fileName).toStdString());
  return UsageLines(file.readAll());
}

} // namespace tavolin
