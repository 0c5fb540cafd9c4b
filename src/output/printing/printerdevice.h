#pragma once
// What the printer output needs of the printing system: the current
// printer's paper, and a job of one or more pages on it.

#include "hex/surface.h"
#include "output/poster/posterlayout.h"

#include <QPageLayout>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

namespace tavolin {

// Draws one page: the page surface (printer pixels, origin at the printable
// area's top-left), the printer's resolution across and down, and the
// printable area's width and height in printer pixels.
using PageDrawer = std::function<void(Surface &page, int dpiX, int dpiY,
                                      int width, int height)>;

// Draws page `index` of a job of several: the painter is on that page,
// whose layout (its paint rectangle's top-left corner is the painter's
// origin) and resolution are given.
using JobPageDrawer = std::function<void(QPainter &painter, const QPageLayout &pageLayout,
                                         int dpiX, int dpiY, int index)>;

// The paper the current printer prints on, upright, with the margins it
// cannot print on; and the orientation the user chose for it in the print
// dialog, if any.
struct PrinterPaper {
  PosterPaper paper;
  std::optional<QPageLayout::Orientation> chosen;
};

class PrinterDevice {
public:
  virtual ~PrinterDevice() = default;
  // Opens a job titled `title` with one page on the current printer, in the
  // given orientation for this job only (else in the printer's own), runs
  // drawPage on it and ends the job. Throws OutputError with the printing
  // system's message when the job cannot begin; when a later step fails the
  // job is aborted and the failure is thrown as OutputError too.
  virtual void PrintOnePage(const QString &title,
                            std::optional<QPageLayout::Orientation> orientation,
                            const PageDrawer &drawPage) = 0;
  void PrintOnePage(const QString &title, const PageDrawer &drawPage) {
    PrintOnePage(title, std::nullopt, drawPage);
  }

  // The current printer's paper. Throws OutputError as a job would when
  // there is no printer to print on.
  virtual PrinterPaper CurrentPaper() = 0;

  // The orientation the user chose for the current printer (in the print
  // dialog, or given by the command line), nothing when none; choosing
  // another printer forgets it. ChooseOrientation sets it (nothing: the
  // printer's own again) without asking anything of the user.
  virtual std::optional<QPageLayout::Orientation> ChosenOrientation() const = 0;
  virtual void ChooseOrientation(std::optional<QPageLayout::Orientation> orientation) = 0;

  // A job of `pages` pages (at least one) in the given orientation, each
  // drawn by drawPage; fails as PrintOnePage does, and nothing is sent
  // unless every page was drawn.
  virtual void PrintPages(const QString &title, int pages,
                          QPageLayout::Orientation orientation,
                          const JobPageDrawer &drawPage) = 0;
};

} // namespace tavolin
