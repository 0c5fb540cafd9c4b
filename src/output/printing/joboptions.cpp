#include "joboptions.h"

#include <QSet>
#include <cmath>

namespace tavolin::cups {

namespace {

// Never taken from the dialog: these are set below, or would print the page
// smaller, turned, framed, on part of a sheet, or not at all.
const QSet<QByteArray> &Overridden() {
  static const QSet<QByteArray> names = {
      "print-scaling", "fit-to-page",   "fitplot",      "fill",
      "crop-to-fit",   "scaling",       "natural-scaling", "position",
      "number-up",     "number-up-layout", "page-border", "page-ranges",
      "page-set",      "booklet",       "orientation-requested", "landscape",
      "mirror",        "MirrorPrint",   "page-left",    "page-right",
      "page-top",      "page-bottom",   "page-label",   "copies",
      "Collate",       "sides",         "media",        "ipp-attribute-fidelity",
  };
  return names;
}

QByteArray Points(double value) {
  // The service keeps these as whole numbers (cutting off any fraction).
  return QByteArray::number(std::lround(value));
}

} // namespace

JobOptions JobOptionsFor(const JobSettings &settings) {
  JobOptions options;
  QSet<QByteArray> chosenNames;
  const auto add = [&options](const QByteArray &name, const QByteArray &value) {
    options.append(qMakePair(name, value));
  };
  for (qsizetype i = 0; i + 1 < settings.chosen.size(); i += 2) {
    const QByteArray name = settings.chosen[i].toUtf8();
    if (!Overridden().contains(name)) {
      add(name, settings.chosen[i + 1].toUtf8());
      chosenNames.insert(name);
    }
  }
  if (!settings.media.isEmpty())
    add("media", settings.media);
  add("copies", QByteArray::number(settings.copies > 0 ? settings.copies : 1));
  if (settings.copies > 1 && settings.collate)
    add("Collate", "True");
  const bool portrait = !settings.landscape;
  // The pages of a job of several are laid side by side: a back printed on
  // one of them would be cut away.
  switch (settings.pages > 1 ? QPrinter::DuplexNone : settings.duplex) {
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

  // Turning. The older "landscape" outranks "orientation-requested" in the
  // filters whenever it is present, whatever the queue set it to; "false"
  // leaves the turn to "orientation-requested" (3 portrait, 4 landscape:
  // a quarter anticlockwise, the same in every filter, where "landscape"'s
  // own turn depends on the printer description).
  add("landscape", "false");
  add("orientation-requested", settings.landscape ? "4" : "3");

  // Scale. "print-scaling" is read first by the PDF filters; the older
  // "fit-to-page"/"fitplot", "fill" and "crop-to-fit" by the filters that
  // do not know it. "natural-scaling" 100 is an image's own size; the
  // percentage of "scaling" is of the sheet, so it has no neutral value and
  // is not sent (with "ppi", it applies to image documents only, which a
  // job of ours never is).
  add("print-scaling", "none");
  add("fit-to-page", "false");
  add("fitplot", "false");
  add("fill", "false");
  add("crop-to-fit", "false");
  add("natural-scaling", "100");
  // Where a page is put on a sheet of another size: the filters' own
  // default. Our page is the sheet's paper, so it moves by a fraction of a
  // point at most.
  add("position", "center");

  // Pages per sheet, their order and a frame round each.
  add("number-up", "1");
  add("number-up-layout", "lrtb");
  add("page-border", "none");
  // Every page of the job prints: the range is the whole job (a page range
  // cannot be left out, or the queue's own applies).
  add("page-set", "all");
  add("page-ranges", settings.pages > 1 ? "1-" + QByteArray::number(settings.pages) : "1");
  add("booklet", "off");
  // A queue that mirrors by default (for transfer paper) would print the
  // labels back to front and the grid from the right; the printer
  // description's own switch for it is named as well.
  add("mirror", "false");
  add("MirrorPrint", "False");
  // A label the filters print at the top and bottom of every page.
  add("page-label", "");
  // The filters' page margins are the printable area that the page was laid
  // out on (their default, from the printer description); a queue's own
  // margins would crop or move the page. They are the page's as turned: a
  // landscape page's left lies along the sheet's bottom, its top along the
  // sheet's left.
  if (const std::optional<Medium> &m = settings.medium) {
    const bool turned = settings.landscape;
    add("page-left", Points(turned ? m->bottom : m->left));
    add("page-right", Points(turned ? m->top : m->right));
    add("page-top", Points(turned ? m->left : m->top));
    add("page-bottom", Points(turned ? m->right : m->bottom));
  }
  // A queue demanding fidelity refuses a job any of whose options it does
  // not support; those above that a printer lacks are only there to
  // neutralise the filters.
  add("ipp-attribute-fidelity", "false");

  // Not layout, but not to be inherited either: a queue that holds every
  // job would keep the page back unannounced, and banner sheets are sheets
  // nobody asked for. The dialog's choice of either is kept.
  if (!chosenNames.contains("job-hold-until"))
    add("job-hold-until", "no-hold");
  if (!chosenNames.contains("job-sheets"))
    add("job-sheets", "none");
  return options;
}

} // namespace tavolin::cups
