#pragma once
// What a successful Create made, in one line for the window's status bar:
// the file, by the name it was given, with its size (and the pages of a
// poster PDF); or the print queue, the job's number and its pages.

#include <QString>

namespace tavolin {

// pages is 0 for a file that has no pages to count.
QString FileMadeText(const QString &fileName, qint64 bytes, int pages);

// jobId is 0 when the print service gave none.
QString PrintedText(const QString &queue, int jobId, int pages);

} // namespace tavolin
