#include "printersetup.h"

#include "output/printing/qtprinting.h"
#include "settings/printerlist.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>

namespace tavolin {

namespace {

bool RunDialog(QWidget *parent, QPrinter &printer) {
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
  // Page range, selection and printing to a file are not offered.
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize |
                    QAbstractPrintDialog::PrintCollateCopies);
  // Nothing is printed here: the confirming button says so.
  if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
    if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
      ok->setText(QStringLiteral("OK"));
  return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool RunPrinterSetUp(QWidget *parent, PrinterList &printers) {
  // The real printing system keeps the current printer with its paper,
  // orientation and copies, which the dialog edits in place.
  if (auto *printing = dynamic_cast<QtPrinting *>(&printers)) {
    if (!RunDialog(parent, printing->CurrentPrinter()))
      return false;
    printing->AdoptPrinter(printing->CurrentPrinter());
    return true;
  }
  QPrinter printer(QPrinter::HighResolution);
  const QStringList names = printers.Names();
  const int current = printers.CurrentIndex();
  if (current >= 0 && current < names.size())
    printer.setPrinterName(names[current]);
  if (!RunDialog(parent, printer))
    return false;
  const int chosen = names.indexOf(printer.printerName());
  if (chosen >= 0)
    printers.SetCurrentIndex(chosen);
  return true;
}

} // namespace tavolin
