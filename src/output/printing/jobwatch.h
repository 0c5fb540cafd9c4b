#pragma once
// Following a job the print service has taken, until it is printed, until
// it is clearly not going to be, or until the watch time runs out. Qt tells
// nothing of a job once it is handed over; this asks the service.

#include <QString>
#include <functional>

namespace tavolin {

struct JobNotices {
  // A job still pending or printing when the watch time runs out.
  std::function<void(const QString &)> unfinished;
  // A job that waits for someone to act: the queue holds it, or the queue
  // has stopped. The message says how to let it go on or cancel it.
  std::function<void(const QString &)> waiting;
};

// Returns normally when the job completed with its pages counted, when it
// waits (held, or its queue stopped: `notices.waiting` is told, the job is
// left as it is) or is unfinished at the end of `watchMs` (`unfinished` is
// told); the service's events are polled meanwhile, the application's
// events handled. Throws OutputError naming the queue, the job and the
// service's reasons when the job was cancelled or aborted, when it stopped
// on a queue that goes on (it is then cancelled: it would never continue),
// or when it completed with no page or fewer than `pages` counted (on a
// queue that counts pages).
void WatchJob(const QString &queue, int jobId, int pages, int watchMs,
              const JobNotices &notices);

} // namespace tavolin
