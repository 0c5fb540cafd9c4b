#pragma once
// What the printer output needs of the printing system: one page printed on
// the current printer.

#include "hex/surface.h"

#include <QString>
#include <functional>

namespace tavolin {

// Draws one page: the page surface (printer pixels, origin at the printable
// area's top-left), the printer's resolution across and down, and the
// printable area's width and height in printer pixels.
using PageDrawer = std::function<void(Surface &page, int dpiX, int dpiY,
                                      int width, int height)>;

class PrinterDevice {
public:
  virtual ~PrinterDevice() = default;
  // Opens a job titled `title` with one page on the current printer, runs
  // drawPage on it and ends the job. Throws OutputError with the printing
  // system's message when the job cannot begin; when a later step fails the
  // job is aborted and the failure is thrown as OutputError too.
  virtual void PrintOnePage(const QString &title, const PageDrawer &drawPage) = 0;
};

} // namespace tavolin
