#include "printersetup.h"

#include "settings/printerlist.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>

namespace tavolin {

bool RunPrinterSetUp(QWidget *parent, PrinterList &printers) {
  QPrinter printer(QPrinter::HighResolution);
  const QStringList names = printers.Names();
  const int current = printers.CurrentIndex();
  if (current >= 0 && current < names.size())
    printer.setPrinterName(names[current]);

  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
  // Page range, selection and printing to a file are not offered.
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize |
                    QAbstractPrintDialog::PrintCollateCopies);
  // Nothing is printed here: the confirming button says so.
  if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
    if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
      ok->setText(QStringLiteral("OK"));
  if (dialog.exec() != QDialog::Accepted)
    return false;

  const int chosen = names.indexOf(printer.printerName());
  if (chosen >= 0)
    printers.SetCurrentIndex(chosen);
  return true;
}

} // namespace tavolin
