#include "jobwatch.h"

#include "cupsjobs.h"
#include "output/outputerror.h"
#include "settings/language.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <thread>

namespace tavolin {

namespace {

constexpr int kPollMs = 100;

// Waits, handling the application's events meanwhile.
void Pause(int ms) {
  if (QCoreApplication::instance()) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

QString StateName(cups::JobState state) {
  switch (state) {
  case cups::JobState::Pending:
    return QStringLiteral("pending");
  case cups::JobState::Held:
    return QStringLiteral("held");
  case cups::JobState::Completed:
    return QStringLiteral("completed");
  case cups::JobState::Processing:
    return QStringLiteral("processing");
  case cups::JobState::Stopped:
    return QStringLiteral("stopped");
  case cups::JobState::Canceled:
    return QStringLiteral("canceled");
  case cups::JobState::Aborted:
    return QStringLiteral("aborted");
  default:
    return QStringLiteral("state %1").arg(int(state));
  }
}

// The job's state with the service's reasons and the printer's last word.
QString Describe(const cups::JobStatus &job) {
  QString detail = StateName(job.state);
  if (!job.reasons.isEmpty())
    detail += QStringLiteral(": ") + job.reasons;
  if (!job.printerMessage.isEmpty())
    detail += QStringLiteral("; ") + job.printerMessage;
  return detail;
}

QString StoppedQueueMessage(const QString &queue, int jobId, const QString &reason) {
  return Tr("Printing", "プリンタ %1 は停止しています（%3）。印刷ジョブ %2 は待機しています。"
                       "再開するには cupsenable %1、取り消すには cancel %2")
      .arg(queue)
      .arg(jobId)
      .arg(reason);
}

OutputError NotPrinted(const QString &queue, int jobId, const cups::JobStatus &job) {
  return OutputError(Tr("Printing", "プリンタ %1 の印刷ジョブ %2 は印刷されませんでした（%3）")
                         .arg(queue)
                         .arg(jobId)
                         .arg(Describe(job)));
}

// The job's fate once it has ended; throws when nothing or too little came
// out.
void CheckCompleted(const QString &queue, int jobId, int pages, const cups::JobStatus &job) {
  // The filters count the pages they pass on; a job that completes with
  // none (every page dropped, a filter that wrote nothing) printed nothing.
  // Only a raw queue, which counts nothing, is taken at its word.
  if (job.impressions == 0 && job.sheets <= 0 && cups::QueryQueue(queue).countsPages)
    throw OutputError(
        Tr("Printing", "プリンタ %1 の印刷ジョブ %2 は完了しましたが、印刷されたページがありません（%3）")
            .arg(queue)
            .arg(jobId)
            .arg(Describe(job)));
  // Of a job of several pages, fewer counted than were sent is a poster
  // with pages missing.
  if (job.impressions > 0 && job.impressions < pages && cups::QueryQueue(queue).countsPages)
    throw OutputError(
        Tr("Printing", "プリンタ %1 の印刷ジョブ %2 は完了しましたが、"
                       "%3 ページのうち %4 ページしか印刷されていません（%5）")
            .arg(queue)
            .arg(jobId)
            .arg(pages)
            .arg(job.impressions)
            .arg(Describe(job)));
}

} // namespace

void WatchJob(const QString &queue, int jobId, int pages, int watchMs,
              const JobNotices &notices) {
  const auto tell = [](const std::function<void(const QString &)> &notice,
                       const QString &message) {
    if (notice)
      notice(message);
  };
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    const cups::JobStatus job = cups::QueryJob(jobId);
    switch (job.state) {
    case cups::JobState::Completed:
      CheckCompleted(queue, jobId, pages, job);
      return;
    case cups::JobState::Held:
      // Not a failure: the queue has the pages and prints them once released.
      tell(notices.waiting,
           Tr("Printing", "プリンタ %1 の印刷ジョブ %2 は保留されています（%3）。"
                          "印刷するには lp -i %2 -H resume、取り消すには cancel %2")
               .arg(queue)
               .arg(jobId)
               .arg(Describe(job)));
      return;
    case cups::JobState::Unknown: // already gone from the server's history
      return;
    case cups::JobState::Canceled:
    case cups::JobState::Aborted:
      throw NotPrinted(queue, jobId, job);
    case cups::JobState::Stopped:
    case cups::JobState::Pending:
    case cups::JobState::Processing: {
      // A queue stopped by its administrator, or by the service when the
      // printer failed, keeps the job and prints it once started again:
      // the job is left to whoever can start the queue.
      const cups::QueueStatus printer = cups::QueryQueue(queue);
      if (printer.stopped) {
        tell(notices.waiting, StoppedQueueMessage(queue, jobId, printer.stopReason));
        return;
      }
      // A job stopped on a queue that goes on (its device failed) never
      // continues by itself: it is cancelled, so nothing comes out later.
      if (job.state == cups::JobState::Stopped) {
        cups::CancelJob(queue, jobId);
        throw NotPrinted(queue, jobId, job);
      }
      break;
    }
    }
    if (clock.elapsed() >= watchMs) {
      // Not a failure (a busy or slow printer still prints it), but not
      // printed either: whoever started the job may want to know.
      tell(notices.unfinished,
           Tr("Printing", "プリンタ %1 の印刷ジョブ %2 はまだ終わっていません（%3）")
               .arg(queue)
               .arg(jobId)
               .arg(Describe(job)));
      return;
    }
    Pause(kPollMs);
  }
}

} // namespace tavolin
