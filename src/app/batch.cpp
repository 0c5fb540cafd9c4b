#include "batch.h"

#include "cmdline/commandline.h"
#include "cmdline/namedoptions.h"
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
  // What the line said but was not taken as written goes to stderr first;
  // the run goes on with what was used.
  PrintNotes(ApplyCommandLine(args, settings, printers, LocaleDecimalSeparator()));
  for (const QString &note : NamedOptionNotes(args, settings))
    Report(note);
  // The printers are asked for only when the page goes to one (the reader
  // asks when a printer is named): making a file never waits for the print
  // server. Without a printer named, the current one stays.
  if (settings.OutPutTab == OutputTarget::Printer && settings.PrinterCombo < 0)
    settings.PrinterCombo = printers.CurrentIndex();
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
