#pragma once
// The options a job is sent with. A print service fills every
// option a job leaves out from the queue's and the user's defaults, and its
// filters act on the older forms of an option as well as the newer ones
// (the older usually winning): a page printed at true size names every
// option that can scale, turn, mirror, frame, label, select or impose its
// page, so that no default of the queue can.

#include "cupsjobs.h"

#include <QPrinter>
#include <QStringList>
#include <optional>

namespace tavolin::cups {

struct JobSettings {
  QByteArray media;         // the print service's name of the paper
  int copies = 1;
  int pages = 1;            // the job's pages, all of which print; several
                            // print one-sided
  bool collate = false;
  QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
  bool landscape = false;   // the page was drawn landscape
  // The queue's printable area on that paper (upright), when it described
  // it: the filters' page margins are set to it.
  std::optional<Medium> medium;
  // Options chosen in the print dialog: name, value, name, value...
  QStringList chosen;
};

// The chosen options are kept except those that would put more than one page
// on a sheet, print only some pages or change the page's size, place or
// turn; the options fixing those come last and win.
JobOptions JobOptionsFor(const JobSettings &settings);

} // namespace tavolin::cups
