#pragma once
// The print set-up dialog: the system's print dialog for the current
// printer, offering the printer, its properties and the number of copies.
// Confirming makes the chosen printer the current one; nothing is printed.

class QWidget;

namespace tavolin {

class PrinterList;

// Runs the dialog; returns true when the user confirmed it.
bool RunPrinterSetUp(QWidget *parent, PrinterList &printers);

} // namespace tavolin
