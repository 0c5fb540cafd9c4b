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
    details += QCoreApplication::translate("CreatedReport", "、%1 ページ", nullptr, pages).arg(pages);
  return Tr("CreatedReport", "%1 を作成しました（%2）").arg(fileName, details);
}

QString PrintedText(const QString &queue, int jobId, int pages) {
  const QString job = jobId > 0 ? Tr("CreatedReport", "ジョブ %1、").arg(jobId) : QString();
  // The count chooses the form ("1 page", "2 pages"); the arguments go in in
  // one pass, so that no text put in is read for a placeholder.
  return QCoreApplication::translate("CreatedReport", "プリンタ %1 に送りました（%2%3 ページ）",
                                     nullptr, pages)
      .arg(queue, job, QString::number(pages));
}

} // namespace tavolin
