#pragma once
// The options a one-page job is sent with. A print service fills every
// option a job leaves out from the queue's and the user's defaults, so a
// page printed at true size names the options that change its scale or
// turn it: a queue that fits pages to the sheet, prints landscape, mirrors
// or puts two pages on a sheet by default must not shrink, turn, mirror or
// impose ours.

#include "cupsjobs.h"

#include <QPrinter>
#include <QStringList>

namespace tavolin::cups {

struct JobSettings {
  QByteArray media;         // the print service's name of the paper
  int copies = 1;
  bool collate = false;
  QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
  bool landscape = false;   // the page was drawn landscape
  // Options chosen in the print dialog: name, value, name, value...
  QStringList chosen;
};

// The chosen options are kept except those that would put more than one page
// on a sheet or print only some pages (the job has one page, at true size);
// the options fixing scale and orientation come last and win.
JobOptions JobOptionsFor(const JobSettings &settings);

} // namespace tavolin::cups
