#include "printersetup.h"

#include "settings/printerlist.h"

#include <QPrintDialog>
#include <QPrinter>

namespace tavolin {

bool RunPrinterSetUp(QWidget *parent, PrinterList &printers) {
  QPrinter printer(QPrinter::HighResolution);
  const QStringList names = printers.Names();
  const int current = printers.CurrentIndex();
  if (current >= 0 && current < names.size())
    printer.setPrinterName(names[current]);

  QPrintDialog dialog(&printer, parent);
  // Page range, selection and printing to a file are not offered.
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize |
                    QAbstractPrintDialog::PrintCollateCopies);
  if (dialog.exec() != QDialog::Accepted)
    return false;

  const int chosen = names.indexOf(printer.printerName());
  if (chosen >= 0)
    printers.SetCurrentIndex(chosen);
  return true;
}

} // namespace tavolin
