#include "qtprinting.h"

#include "cupsjobs.h"
#include "jobwatch.h"
#include "joboptions.h"
#include "output/files/interruptcleanup.h"
#include "output/outputerror.h"
#include "paintersurface.h"
#include "printserver.h"
#include "settings/language.h"
#include "settings/nativetext.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace tavolin {

namespace {

QString NoDefaultPrinter() { return Tr("Printing", "デフォルト プリンタが存在しません"); }
QString InvalidPrinter() { return Tr("Printing", "選択したプリンタは有効ではありません"); }
QString Busy() { return Tr("Printing", "印刷中"); }

// Qt's CUPS engine keeps the job options that its print dialog sets (the
// printer's own options, page set, banners, hold) under this property key,
// as a list of name, value, name, value...
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// What a high-resolution QPrinter uses when the queue names no resolution.
constexpr int kHighResolution = 1200;

// A queue name may carry an instance ("queue/instance"); jobs go to the
// queue.
QString QueueOf(const QString &printerName) {
  return printerName.section(QLatin1Char('/'), 0, 0);
}

QStringList CupsOptionList(QPrinter &printer) {
  QPrintEngine *engine = printer.printEngine();
  return engine ? engine->property(kCupsOptions).toStringList() : QStringList();
}

// The job options for the page as it was drawn on the current printer.
cups::JobOptions JobOptionsOf(QPrinter &printer, int pages) {
  cups::JobSettings job;
  job.pages = pages;
  const QPageLayout layout = printer.pageLayout();
  job.media = layout.pageSize().key().toUtf8();
  job.copies = printer.copyCount();
  job.collate = printer.collateCopies();
  job.duplex = printer.duplex();
  job.landscape = layout.orientation() == QPageLayout::Landscape;
  job.medium = cups::MediumOf(QueueOf(printer.printerName()), layout.pageSize().key());
  job.chosen = CupsOptionList(printer);
  return cups::JobOptionsFor(job);
}

QString MessageOf(const std::exception &e) {
  if (const auto *output = dynamic_cast<const OutputError *>(&e))
    return output->Message();
  return QString::fromUtf8(e.what());
}

struct BusyGuard {
  explicit BusyGuard(bool &flag) : flag_(flag) { flag_ = true; }
  ~BusyGuard() { flag_ = false; }
  bool &flag_;
};

} // namespace

QtPrinting::QtPrinting() = default;

QtPrinting::~QtPrinting() = default;

void QtPrinting::Load() {
  if (loaded_)
    return;
  loaded_ = true;
  const QString silence = cups::ServerSilence();
  if (!silence.isEmpty()) {
    serverFailure_ = cups::UnreachableServerMessage(silence);
    return;
  }
  names_ = QPrinterInfo::availablePrinterNames();
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  const QString fallback = QPrinterInfo::defaultPrinterName();
  if (!fallback.isEmpty() && names_.contains(fallback))
    UsePrinter(fallback);
}

QPrinter &QtPrinting::CurrentPrinter() {
  Load();
  if (!printer_)
    throw OutputError(serverFailure_);
  return *printer_;
}

// Reading the printers is a look at the system, not a change of this list.
QStringList QtPrinting::Names() const {
  const_cast<QtPrinting *>(this)->Load();
  return names_;
}

int QtPrinting::CurrentIndex() const {
  const_cast<QtPrinting *>(this)->Load();
  return current_.isEmpty() ? -1 : int(names_.indexOf(current_));
}

void QtPrinting::SetCurrentIndex(int index) {
  Load();
  if (index >= 0 && index < names_.size()) {
    UsePrinter(names_[index]);
    return;
  }
  const QString fallback = printer_ ? QPrinterInfo::defaultPrinterName() : QString();
  if (!fallback.isEmpty() && names_.contains(fallback))
    UsePrinter(fallback);
  else
    current_.clear();
}

bool QtPrinting::SelectPrinter(const QString &name) {
  Load();
  const int index = IndexOfQueue(names_, name);
  if (index < 0 || QPrinterInfo::printerInfo(names_[index]).isNull())
    return false;
  UsePrinter(names_[index]);
  return true;
}

void QtPrinting::UsePrinter(const QString &name) {
  current_ = name;
  printer_->setOutputFileName(QString()); // back to the queue, not a file
  printer_->setPrinterName(name);
  const QPageSize size = QPrinterInfo::printerInfo(name).defaultPageSize();
  if (size.isValid())
    printer_->setPageSize(size);
  printer_->setPageOrientation(QPageLayout::Portrait);
  orientation_ = QPageLayout::Portrait;
  orientationChosen_ = false;
  const QPageLayout layout = printer_->pageLayout();
  printer_->setPageMargins(layout.minimumMargins(), layout.units());
  printer_->setFullPage(false);
}

bool QtPrinting::AdoptPrinter(const QPrinter &configured) {
  Load();
  if (!printer_)
    return false;
  const QString name = configured.printerName();
  const bool usable = configured.outputFormat() == QPrinter::NativeFormat &&
                      configured.outputFileName().isEmpty() &&
                      names_.contains(name) &&
                      !QPrinterInfo::printerInfo(name).isNull();
  // The print dialog always shows an orientation: it counts as the user's
  // choice once it differs from what the printer had before, and stays so
  // until another printer is chosen.
  const QPageLayout::Orientation turned = configured.pageLayout().orientation();
  if (&configured == printer_.get()) {
    if (usable) {
      if (turned != orientation_)
        orientationChosen_ = true;
      orientation_ = turned;
      current_ = name;
    } else if (!current_.isEmpty()) {
      UsePrinter(current_); // undo a file or an unknown printer
    }
    return usable;
  }
  if (!usable)
    return false;
  auto &source = const_cast<QPrinter &>(configured); // printEngine() is not const
  const QVariant options =
      source.printEngine() ? source.printEngine()->property(kCupsOptions)
                           : QVariant();
  if (turned != orientation_)
    orientationChosen_ = true;
  orientation_ = turned;
  current_ = name;
  printer_->setOutputFileName(QString());
  printer_->setPrinterName(name);
  printer_->setPageLayout(configured.pageLayout());
  printer_->setFullPage(false);
  printer_->setCopyCount(configured.copyCount());
  printer_->setCollateCopies(configured.collateCopies());
  printer_->setDuplex(configured.duplex());
  printer_->setColorMode(configured.colorMode());
  if (printer_->printEngine() && options.isValid())
    printer_->printEngine()->setProperty(kCupsOptions, options);
  return true;
}

void QtPrinting::ApplyDefaultResolution() {
  cups::Resolution res = cups::DefaultResolution(QueueOf(current_));
  // A resolution chosen among the printer's options in the dialog wins.
  const QStringList options = CupsOptionList(*printer_);
  for (qsizetype i = 0; i + 1 < options.size(); i += 2)
    if (options[i] == QLatin1String("Resolution")) {
      const cups::Resolution chosen = cups::ParseResolution(options[i + 1]);
      if (chosen.x > 0)
        res = chosen;
    }
  const int dpi = std::max(res.x, res.y);
  printer_->setResolution(dpi > 0 ? dpi : kHighResolution);
}

QMarginsF QtPrinting::UseMediumMargins() {
  QPageLayout layout = printer_->pageLayout();
  layout.setUnits(QPageLayout::Point);
  const QMarginsF least = layout.minimumMargins();
  QMarginsF margins = layout.margins();
  const std::optional<cups::Medium> medium =
      cups::MediumOf(QueueOf(current_), layout.pageSize().key());
  if (medium) {
    const QSizeF page = layout.pageSize().size(QPageSize::Point); // upright
    const double overX = std::max(0.0, page.width() - medium->width);
    const double overY = std::max(0.0, page.height() - medium->height);
    margins = QMarginsF(medium->left + overX, medium->top + overY,
                        medium->right + overX, medium->bottom + overY);
    // A landscape page lies turned a quarter anticlockwise on the sheet:
    // its top along the sheet's left edge, its left along the sheet's bottom.
    if (layout.orientation() == QPageLayout::Landscape)
      margins = QMarginsF(margins.bottom(), margins.left(), margins.top(),
                          margins.right());
    margins = QMarginsF(std::max(margins.left(), least.left()),
                        std::max(margins.top(), least.top()),
                        std::max(margins.right(), least.right()),
                        std::max(margins.bottom(), least.bottom()));
  }
  // Qt keeps the printable area in whole points: it gets the whole points,
  // and the page the rest.
  const auto whole = [](double have, double atLeast) {
    return std::max(std::floor(have + 1e-6), atLeast);
  };
  printer_->setPageMargins(QMarginsF(whole(margins.left(), least.left()),
                                    whole(margins.top(), least.top()),
                                    whole(margins.right(), least.right()),
                                    whole(margins.bottom(), least.bottom())),
                          QPageLayout::Point);
  // Where Qt puts the page: its paint rectangle in whole points. A printer
  // whose least margin is a fraction of a point gets that margin rounded up
  // there, so the page starts that fraction back, still on the printable
  // area: the start is the printer's corner, as on every other printer.
  const QPageLayout applied = printer_->pageLayout();
  const QRect paint = applied.paintRectPoints();
  const QRect full = applied.fullRectPoints();
  const double right = full.width() - (paint.x() + paint.width());
  const double bottom = full.height() - (paint.y() + paint.height());
  return QMarginsF(margins.left() - paint.x(), margins.top() - paint.y(),
                   std::max(0.0, margins.right() - right),
                   std::max(0.0, margins.bottom() - bottom));
}

void QtPrinting::PrintOnePage(const QString &title,
                              std::optional<QPageLayout::Orientation> orientation,
                              const PageDrawer &drawPage) {
  RunJob(title, 1, orientation,
         [&](QPainter &painter, const QMarginsF &rest, int dpiX, int dpiY,
             const PageScale &scale, int) {
           // What is left of the margins after Qt's whole points, in whole
           // device pixels, rounded up so that nothing lies beyond the area.
           const auto pixels = [](double points, int dpi) {
             return int(std::ceil(points * dpi / 72.0 - 1e-6));
           };
           const int left = pixels(rest.left(), dpiX), top = pixels(rest.top(), dpiY);
           const int width = printer_->width() - left - pixels(rest.right(), dpiX);
           const int height = printer_->height() - top - pixels(rest.bottom(), dpiY);
           painter.translate(left, top);
           // The page is the printable area: what crosses its edges is cut there.
           painter.setClipRect(QRect(0, 0, width, height));
           const CalibratedArea area = Calibrate(painter, scale, width, height);
           PainterSurface page(painter, dpiY);
           drawPage(page, dpiX, dpiY, area.width, area.height);
         });
}

void QtPrinting::PrintPages(const QString &title, int pages,
                            QPageLayout::Orientation orientation,
                            const JobPageDrawer &drawPage) {
  RunJob(title, std::max(pages, 1), orientation,
         [&](QPainter &painter, const QMarginsF &, int dpiX, int dpiY,
             const PageScale &scale, int index) {
           // Each page places itself on the paper from the page layout; the
           // calibration stretches it as it does a single page.
           painter.save();
           const QRect area = printer_->pageLayout().paintRectPixels(printer_->resolution());
           Calibrate(painter, scale, area.width(), area.height());
           drawPage(painter, printer_->pageLayout(), dpiX, dpiY, index);
           painter.restore();
         },
         std::exchange(paperCalibration_, std::nullopt));
}

std::optional<QPageLayout::Orientation> QtPrinting::ChosenOrientation() const {
  if (!orientationChosen_)
    return std::nullopt;
  return orientation_;
}

void QtPrinting::ChooseOrientation(std::optional<QPageLayout::Orientation> orientation) {
  if (!orientation && !orientationChosen_)
    return; // nothing to undo: the server need not be asked
  Load();
  if (!printer_ || current_.isEmpty())
    return;
  orientation_ = orientation.value_or(QPageLayout::Portrait);
  orientationChosen_ = orientation.has_value();
  printer_->setPageOrientation(orientation_);
}

void QtPrinting::RequirePrinter() {
  Load();
  if (!serverFailure_.isEmpty())
    throw OutputError(serverFailure_);
  if (current_.isEmpty())
    throw OutputError(NoDefaultPrinter());
  if (QPrinterInfo::printerInfo(current_).isNull())
    throw OutputError(InvalidPrinter());
}

PrinterPaper QtPrinting::CurrentPaper() {
  RequirePrinter();
  QPageLayout layout = printer_->pageLayout();
  layout.setUnits(QPageLayout::Millimeter);
  const QSizeF size = layout.pageSize().size(QPageSize::Millimeter); // upright
  constexpr double kMmPerPoint = 25.4 / 72;
  // The queue's description of the paper, else Qt's least margins: those of
  // a landscape layout are the page's as turned, and upright they are the
  // other way round (see UseMediumMargins).
  QMarginsF margins = layout.minimumMargins();
  if (layout.orientation() == QPageLayout::Landscape)
    margins = QMarginsF(margins.top(), margins.right(), margins.bottom(), margins.left());
  if (const std::optional<cups::Medium> medium =
          cups::MediumOf(QueueOf(current_), layout.pageSize().key()))
    margins = QMarginsF(medium->left, medium->top, medium->right, medium->bottom) * kMmPerPoint;
  PrinterPaper paper{PosterPaper{size, margins, QSizeF(1, 1), layout.pageSize().name()},
                     std::nullopt};
  // The poster is laid out on the printable area as the calibration leaves
  // it, in the printer's own axes.
  paperCalibration_.reset();
  if (calibration_) {
    paperCalibration_ = calibration_(QueueOf(current_));
    paper.paper.scale = QSizeF(paperCalibration_->ScaleX(), paperCalibration_->ScaleY());
  }
  if (orientationChosen_)
    paper.chosen = layout.orientation();
  return paper;
}

void QtPrinting::RunJob(const QString &title, int pages,
                        std::optional<QPageLayout::Orientation> orientation,
                        const JobPainter &drawPage,
                        std::optional<Calibration> calibration) {
  if (busy_)
    throw OutputError(Busy());
  RequirePrinter();
  const BusyGuard busy(busy_);

  if (printer_->outputFormat() != QPrinter::NativeFormat)
    UsePrinter(current_);
  printer_->setPrinterName(current_);
  if (printer_->printerName() != current_)
    throw OutputError(InvalidPrinter());
  // A job's own orientation lasts for the job: the printer keeps the one
  // the user has (or has not) chosen.
  struct LayoutBack {
    QPrinter &printer;
    std::optional<QPageLayout> kept;
    ~LayoutBack() {
      if (kept)
        printer.setPageLayout(*kept);
    }
  } layoutBack{*printer_, std::nullopt};
  if (orientation && *orientation != printer_->pageLayout().orientation()) {
    layoutBack.kept = printer_->pageLayout();
    printer_->setPageOrientation(*orientation);
  }
  ApplyDefaultResolution();
  const QMarginsF rest = UseMediumMargins();
  // One calibration for the whole job, along the axes its pages lie on: a
  // change made while it prints applies to the next job, never to half of
  // this one.
  const QString queue = QueueOf(current_);
  if (!calibration)
    calibration = calibration_ ? calibration_(queue) : Calibration{};
  const PageScale scale = ScaleOnPage(*calibration, printer_->pageLayout().orientation());

  // The pages go into a file of ours first: only a finished job is sent.
  // Removed on an interrupt too: registered as it is made, and forgotten
  // only once it is gone.
  std::optional<RemovalOnInterrupt> spoolRemoval;
  QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/tavolin-XXXXXX.spool"));
  {
    const RemovalHold hold;
    if (!spool.open())
      throw OutputError(Tr("Printing", "印刷データのファイルを作成できません（%1）")
                            .arg(spool.errorString()));
    spoolRemoval.emplace(hold, QFile::encodeName(spool.fileName()));
  }
  printer_->setOutputFileName(spool.fileName());
  printer_->setDocName(title);
  printer_->setFullPage(false);
  struct BackToQueue {
    QPrinter &printer;
    ~BackToQueue() { printer.setOutputFileName(QString()); }
  } backToQueue{*printer_};

  {
    QPainter painter;
    if (!painter.begin(printer_.get()))
      throw OutputError(InvalidPrinter());
    try {
      const int dpiX = printer_->logicalDpiX();
      const int dpiY = printer_->logicalDpiY();
      for (int index = 0; index < pages; ++index) {
        if (index > 0 && !printer_->newPage())
          throw OutputError(Tr("Printing", "%1 ページ目を始められません").arg(index + 1));
        drawPage(painter, rest, dpiX, dpiY, scale, index);
      }
    } catch (const std::exception &e) {
      // Qt cannot abort a job of its CUPS engine; the pages are only dropped
      // because they have not been sent.
      printer_->abort();
      painter.end();
      throw OutputError(Tr("Printing", "印刷を中止しました（%1）").arg(MessageOf(e)));
    } catch (...) {
      printer_->abort();
      painter.end();
      throw OutputError(Tr("Printing", "印刷を中止しました"));
    }
    painter.end();
  }
  if (spool.size() <= 0)
    throw OutputError(Tr("Printing", "印刷データを書き込めませんでした"));

  lastJobId_ = cups::SubmitJob(queue, spool.fileName(), title,
                               JobOptionsOf(*printer_, pages));
  // From here the job is the print service's: an interrupt no longer stops
  // it, so whoever interrupts is told what is still coming and how to stop it.
  const InterruptNotice sent(
      NativeForMessage(QStringLiteral("tavolin: ") +
                       FinishedSentence(Tr("Printing", "プリンタ %1 の印刷ジョブ %2 は送信済みです。"
                                                       "取り消すには cancel %2")
                                            .arg(queue)
                                            .arg(lastJobId_)) +
                       QLatin1Char('\n')));
  WatchJob(queue, lastJobId_, pages, watchMs_, {waitingNotice_, heldNotice_});
}

} // namespace tavolin
