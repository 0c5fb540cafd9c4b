#pragma once
// Batch mode without a window: the start-up steps that concern the settings,
// the command line, and the Create command, reporting on stderr.

#include "output/printing/printerdevice.h"
#include "settings/printerlist.h"

#include <QStringList>

namespace tavolin {

// Runs "/EXEC ..." and returns the exit status: 0 when the output was made,
// 1 when the Create command failed (the reason is on stderr).
int RunBatch(const QStringList &args, PrinterList &printers,
             PrinterDevice *printer, int screenDpi);

} // namespace tavolin
