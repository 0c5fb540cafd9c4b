#pragma once
// The print service's side of a job, asked of the local CUPS server
// directly: Qt hands a document to a queue without telling whether the queue
// took it, and what became of it afterwards.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace tavolin::cups {

struct Resolution {
  int x = 0, y = 0; // dots per inch across and down; 0 when unknown
};

// The queue's default resolution (its "printer-resolution-default").
Resolution DefaultResolution(const QString &queue);

// Reads "600dpi" or "600x300dpi" (the form of the "Resolution" option);
// dots per centimetre ("dpcm") are turned into dots per inch.
Resolution ParseResolution(const QString &text);

// A paper as the queue describes it, in points: its size, and the margins
// of what the printer can print on it (the printable area).
struct Medium {
  double width = 0, height = 0;
  double left = 0, right = 0, top = 0, bottom = 0;
};

// The queue's description of the paper of that name ("A4", "Letter", the
// names of the print dialog's paper list); nothing when the queue has no
// such paper or cannot be asked.
std::optional<Medium> MediumOf(const QString &queue, const QString &paper);

using JobOptions = QList<QPair<QByteArray, QByteArray>>;

// Hands the file to the queue as one job titled `title`, its one document
// named the same, and returns the job's id. Throws OutputError with the server's reason when the queue does
// not take it (not accepting jobs, no such queue, server not running).
int SubmitJob(const QString &queue, const QString &file, const QString &title,
              const JobOptions &options);

enum class JobState {
  Unknown = 0, // the server does not know the job (any more)
  Pending = 3,
  Held = 4,
  Processing = 5,
  Stopped = 6,
  Canceled = 7,
  Aborted = 8,
  Completed = 9,
};

struct JobStatus {
  JobState state = JobState::Unknown;
  QString reasons;        // job-state-reasons, comma-separated
  QString printerMessage; // what the printer last said about the job
  // Pages (impressions) and sheets the queue's filters reported printed so
  // far; -1 when the server does not say.
  int impressions = -1;
  int sheets = -1;
};

JobStatus QueryJob(int jobId);

struct QueueStatus {
  bool stopped = false;
  QString message; // printer-state-message, or its reasons when empty
  // Why the queue is stopped, in the service's own words: its
  // printer-state-reasons ("paused" when an administrator stopped it), not
  // the last message of a filter.
  QString stopReason;
  // False for a raw queue: it hands the document to the printer unread, so
  // its jobs complete with no page counted whatever comes out.
  bool countsPages = true;
};

QueueStatus QueryQueue(const QString &queue);

// Cancels the job and drops its document; quiet when the job has ended.
void CancelJob(const QString &queue, int jobId);

} // namespace tavolin::cups
