#include "createdreport.h"

#include <QLocale>

namespace tavolin {

namespace {

// Digits grouped by threes, whatever the user's locale: "1,234,567".
QString Grouped(qint64 value) {
  return QLocale(QLocale::Japanese, QLocale::Japan).toString(value);
}

} // namespace

QString FileMadeText(const QString &fileName, qint64 bytes, int pages) {
  QString details = Grouped(bytes) + QStringLiteral(" バイト");
  if (pages > 0)
    details += QStringLiteral("、%1 ページ").arg(pages);
  return QStringLiteral("%1 を作成しました（%2）").arg(fileName, details);
}

QString PrintedText(const QString &queue, int jobId, int pages) {
  const QString job = jobId > 0 ? QStringLiteral("ジョブ %1、").arg(jobId) : QString();
  return QStringLiteral("プリンタ %1 に送りました（%2%3 ページ）").arg(queue, job).arg(pages);
}

} // namespace tavolin
