#include "createdreport.h"

#include "settings/language.h"

#include <QCoreApplication>
#include <QLocale>

namespace tavolin {

namespace {

// Digits grouped by threes, whatever the user's locale: "1,234,567".
QString Grouped(qint64 value) {
  return QLocale(QLocale::Japanese, QLocale::Japan).toString(value);
}

} // namespace

QString FileMadeText(const QString &fileName, qint64 bytes, int pages) {
  QString details = Tr("CreatedReport", "%1 バイト").arg(Grouped(bytes));
  if (pages > 0)
    details += QCoreApplication::translate("CreatedReport", "、%n ページ", nullptr, pages);
  return Tr("CreatedReport", "%1 を作成しました（%2）").arg(fileName, details);
}

QString PrintedText(const QString &queue, int jobId, int pages) {
  const QString job = jobId > 0 ? Tr("CreatedReport", "ジョブ %1、").arg(jobId) : QString();
  return QCoreApplication::translate("CreatedReport", "プリンタ %1 に送りました（%2%n ページ）",
                                     nullptr, pages)
      .arg(queue, job);
}

} // namespace tavolin
