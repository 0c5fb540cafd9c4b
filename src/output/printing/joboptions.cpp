#include "joboptions.h"

#include <QSet>

namespace tavolin::cups {

namespace {

// Never taken from the dialog: these are either set below or would print
// the page smaller, on part of a sheet, or not at all.
const QSet<QByteArray> &Overridden() {
  static const QSet<QByteArray> names = {
      "print-scaling", "fit-to-page",     "fitplot",  "number-up",
      "number-up-layout", "page-ranges",  "page-set", "orientation-requested",
      "landscape",     "mirror",          "copies",   "Collate",
      "sides",         "media",
  };
  return names;
}

} // namespace

JobOptions JobOptionsFor(const JobSettings &settings) {
  JobOptions options;
  const auto add = [&options](const QByteArray &name, const QByteArray &value) {
    options.append(qMakePair(name, value));
  };
  for (qsizetype i = 0; i + 1 < settings.chosen.size(); i += 2) {
    const QByteArray name = settings.chosen[i].toUtf8();
    if (!Overridden().contains(name))
      add(name, settings.chosen[i + 1].toUtf8());
  }
  if (!settings.media.isEmpty())
    add("media", settings.media);
  add("copies", QByteArray::number(settings.copies > 0 ? settings.copies : 1));
  if (settings.copies > 1 && settings.collate)
    add("Collate", "True");
  const bool portrait = !settings.landscape;
  switch (settings.duplex) {
  case QPrinter::DuplexNone:
    add("sides", "one-sided");
    break;
  case QPrinter::DuplexAuto:
    add("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
    break;
  case QPrinter::DuplexLongSide:
    add("sides", "two-sided-long-edge");
    break;
  case QPrinter::DuplexShortSide:
    add("sides", "two-sided-short-edge");
    break;
  }
  // 3 portrait, 4 landscape (IPP's enum values).
  add("orientation-requested", settings.landscape ? "4" : "3");
  add("print-scaling", "none");
  add("fit-to-page", "false");
  add("number-up", "1");
  // A queue that mirrors by default (for transfer paper) would print the
  // labels back to front and the grid from the right.
  add("mirror", "false");
  return options;
}

} // namespace tavolin::cups
