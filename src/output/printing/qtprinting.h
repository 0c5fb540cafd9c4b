#pragma once
// The printing system over Qt and CUPS: the installed printers, the current
// printer with its settings and paper, and print jobs of one page or several.
//
// The current printer is a QPrinter kept for the program's lifetime, as the
// print set-up dialog needs one whose settings (paper, orientation, copies)
// last until the next job. It starts as the system's default printer; with
// no default printer there is no current printer until one is chosen.
//
// Nothing asks the print server before the printers are first needed, so
// that making a file never waits for it; and then the server is asked once
// with bounded waits (printserver.h) before Qt is: Qt's printing waits for a
// silent server for minutes. A server that does not answer leaves the list
// empty, and printing fails naming the server and the reason.
//
// Qt's printing has traps that this class stands between:
// - a printer name that does not exist is silently ignored and the job goes
//   to another queue: every name is checked against the installed printers;
// - with no default printer Qt picks the first queue: the current printer is
//   tracked here, not read back from Qt;
// - the page size starts as A4 whatever the printer's own: choosing a
//   printer takes its default page size, and its minimum margins (the
//   printable area) as the margins, which a job refines from the queue's own
//   description of the paper;
// - QPrinter::abort() cannot stop a CUPS job (the document is still sent
//   when the painter ends), and a job that the queue refuses is not
//   reported: the page is therefore spooled into a file of our own and
//   handed to CUPS here, where the queue's answer and the job's fate can be
//   seen. An aborted page is never sent.
// - the resolution of a high-resolution QPrinter is always 1200 dpi: it is
//   set to the queue's default resolution (Qt knows one resolution for both
//   axes; on a queue whose two differ the finer one is taken, and since the
//   page is vector data the printer rasterises it at its own dots).

#include "output/printing/calibration.h"
#include "output/printing/printerdevice.h"
#include "settings/printerlist.h"

#include <QMarginsF>
#include <QPrinter>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tavolin {

class QtPrinting : public PrinterList, public PrinterDevice {
public:
  // The installed printers are read once, in the system's order, when first
  // needed.
  QtPrinting();
  ~QtPrinting() override;
  QtPrinting(const QtPrinting &) = delete;
  QtPrinting &operator=(const QtPrinting &) = delete;

  QStringList Names() const override;
  int CurrentIndex() const override;
  // An index outside the list chooses the system's default printer again
  // (none when there is no default).
  void SetCurrentIndex(int index) override;

  // Prints one page on the current printer, in the given orientation for
  // this job only (else in the printer's own), and returns once the print
  // service has taken the job: it has completed, it waits (held, or its
  // queue stopped), or it is still queued or printing when the watch time
  // runs out (jobwatch.h). Meanwhile the application's events are handled,
  // and a second job started from them fails with "印刷中". Failures before
  // the page is drawn:
  //   "印刷サーバー S に接続できません（理由）"  the server did not answer;
  //   "デフォルト プリンタが存在しません"    no current printer;
  //   "選択したプリンタは有効ではありません"  the printer cannot be opened.
  // A failure while drawing discards the page and is thrown; so are a job the
  // queue refuses, a job that is aborted or cancelled, and a job that
  // completes with no page printed (on a queue that counts pages). An
  // interrupt once the job is handed over leaves it to the service and says
  // on stderr which job it is and how to cancel it.
  using PrinterDevice::PrintOnePage;
  void PrintOnePage(const QString &title, std::optional<QPageLayout::Orientation> orientation,
                    const PageDrawer &drawPage) override;

  // The same for a job of several pages, in the given orientation for this
  // job only (the printer keeps its own). The job's options name its pages
  // as its range, and a job the queue completes with fewer pages counted
  // than were sent fails.
  void PrintPages(const QString &title, int pages, QPageLayout::Orientation orientation,
                  const JobPageDrawer &drawPage) override;

  // The current printer's paper as the queue describes it (its printable
  // area), upright; the orientation counts as chosen once a confirmed
  // print dialog changed it.
  PrinterPaper CurrentPaper() override;
  std::optional<QPageLayout::Orientation> ChosenOrientation() const override;
  void ChooseOrientation(std::optional<QPageLayout::Orientation> orientation) override;

  // For the print set-up dialog: the current printer with its settings. A
  // QPrintDialog run on it changes them in place when confirmed; then
  // AdoptPrinter(CurrentPrinter()) makes the printer chosen there current:
  //   QPrintDialog dialog(&printing.CurrentPrinter(), this);
  //   if (dialog.exec() == QDialog::Accepted)
  //     printing.AdoptPrinter(printing.CurrentPrinter());
  // Throws OutputError naming the server when it did not answer: the dialog
  // would wait for it.
  QPrinter &CurrentPrinter();

  // Makes the printer that `configured` names current, with its paper,
  // orientation, copies, duplex, colour mode and job options. Returns false
  // and keeps the current printer when `configured` names no installed
  // printer or prints to a file.
  bool AdoptPrinter(const QPrinter &configured);

  // Makes the installed printer of that whole name (as the print service
  // compares names, ignoring the case of A to Z) current with its own
  // default page size; false, and nothing changes, when there is none.
  bool SelectPrinter(const QString &name);

  // How long PrintOnePage follows a job that the service has taken before it
  // returns; 10 s unless set.
  void SetJobWatchTime(int milliseconds) { watchMs_ = milliseconds; }

  // Called with a one-line message when a job is still waiting or printing
  // at the end of the watch time; PrintOnePage then returns normally.
  void SetWaitingNotice(std::function<void(const QString &)> notice) {
    waitingNotice_ = std::move(notice);
  }

  // Called with a one-line message when the job waits for someone to act:
  // the queue holds it, or the queue has stopped (the job prints once the
  // queue is started again). The message names the queue, the job, the
  // service's reason and how to let the job go on or cancel it.
  // PrintOnePage then returns normally, the job left as it is. Without a
  // notice the waiting job goes unmentioned.
  void SetHeldNotice(std::function<void(const QString &)> notice) {
    heldNotice_ = std::move(notice);
  }
  // Where a job finds the calibration of the queue it goes to
  // (calibration.h), asked once at the start of each job; pages are printed
  // as they are while none is set.
  void SetCalibration(CalibrationLookup lookup) { calibration_ = std::move(lookup); }
  const CalibrationLookup &CalibrationSource() const { return calibration_; }

  // The print service's id of the last job handed over, 0 before any.
  int LastJobId() const { return lastJobId_; }

private:
  // Asks the server and reads the printers the first time; later calls do
  // nothing.
  void Load();
  // Throws what a job would when there is no printer to print on: a server
  // that did not answer, no current printer, one that cannot be opened.
  void RequirePrinter();
  void UsePrinter(const QString &name);
  void ApplyDefaultResolution();
  // The page is laid out on the queue's own description of its paper. Qt's
  // page is a whole number of points and may exceed the paper by a fraction
  // of one (A4 is 595.28 x 841.89 points, Qt's 595 x 842): the printable
  // area is the paper's, moved in by that excess, so that everything drawn
  // lies on the sheet wherever the service puts the page on it. Qt's margins
  // take whole points; returns the fractions of a point left on each side,
  // negative at the left or top where Qt rounded the margin up.
  QMarginsF UseMediumMargins();
  // A job's page: the painter on it, the margins left over from Qt's whole
  // points (see UseMediumMargins), the resolution, the page's index.
  // The calibration's scales along the page's axes, the same for every page.
  using JobPainter = std::function<void(QPainter &painter, const QMarginsF &rest,
                                        int dpiX, int dpiY, const PageScale &scale,
                                        int index)>;
  // Opens, draws page by page, spools and hands over a job (PrintOnePage).
  // The job is stretched by `calibration`, else by the queue's calibration
  // read once as the job starts.
  void RunJob(const QString &title, int pages,
              std::optional<QPageLayout::Orientation> orientation,
              const JobPainter &drawPage,
              std::optional<Calibration> calibration = std::nullopt);

  bool loaded_ = false;
  QString serverFailure_; // the message when the server did not answer
  QStringList names_;
  QString current_; // empty: no current printer
  // Made on loading: making a QPrinter asks the server.
  std::unique_ptr<QPrinter> printer_;
  bool busy_ = false;
  // The orientation the printer was given by us or by the dialog, and
  // whether the user chose it there.
  QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
  bool orientationChosen_ = false;
  int watchMs_ = 10000;
  int lastJobId_ = 0;
  std::function<void(const QString &)> waitingNotice_;
  std::function<void(const QString &)> heldNotice_;
  CalibrationLookup calibration_;
  // The calibration the last CurrentPaper() laid the paper out for: the
  // poster printed next on that layout is stretched by the same, so that
  // one job reads the calibration once.
  std::optional<Calibration> paperCalibration_;
};

} // namespace tavolin
