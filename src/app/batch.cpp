#include "batch.h"

#include "cmdline/commandline.h"
#include "output/commands.h"
#include "output/outputerror.h"
#include "settings/nativetext.h"
#include "settings/numbertext.h"

#include <cstdio>
#include <exception>

namespace tavolin {

namespace {

void Report(const QString &message) {
  // A file name in the message reads as the bytes the user gave.
  std::fprintf(stderr, "tavolin: %s\n", NativeForMessage(WithFinalStop(message)).constData());
}

} // namespace

int RunBatch(const QStringList &args, PrinterList &printers,
             PrinterDevice *printer, int screenDpi) {
  SheetSettings settings;
  settings.PrinterCombo = printers.CurrentIndex();
  ApplyCommandLine(args, settings, printers, LocaleDecimalSeparator());
  // The window keeps the number font's size negative: a cell height.
  if (settings.FntD.size > 0)
    settings.FntD.size = -settings.FntD.size;

  if (const std::optional<QString> note = StyleNote(settings))
    Report(*note);
  // No window shows a preview: only the output is made.
  try {
    CreateCommand(settings, OutputContext{screenDpi, printer});
  } catch (const std::exception &e) {
    Report(FailureMessage(e));
    return 1;
  }
  return 0;
}

} // namespace tavolin
