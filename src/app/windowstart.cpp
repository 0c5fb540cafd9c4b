#include "windowstart.h"

#include "cmdline/commandline.h"
#include "output/commands.h"
#include "output/outputerror.h"
#include "output/raster/textfont.h"
#include "settings/nativetext.h"
#include "ui/failurereport.h"
#include "ui/mainform.h"
#include "ui/qttranslations.h"
#include "ui/windowfont.h"

#include <QApplication>
#include <QScreen>
#include <cmath>
#include <cstdio>

namespace tavolin {

namespace {

// The screen's logical resolution; 96 where there is no display.
int ScreenDpi() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (!HasDisplay() || screen == nullptr)
    return 96;
  return int(std::lround(screen->logicalDotsPerInchY()));
}

} // namespace

int RunWindowProgram(QApplication &app, const QStringList &args,
                     PrinterList &printers, PrinterDevice *printer) {
  app.setApplicationName(QString::fromUtf8(kApplicationTitle));
  RegisterFontSubstitutions();
  app.setFont(WindowFont(12));
  // Qt's own dialogs and buttons in the language of the window.
  InstallQtTranslations(app);

  const bool batch = IsBatchRequest(args);
  FailureReporter previous;
  if (batch)
    // A batch run also leaves its failure where a script can see it.
    previous = SetFailureReporter([](const QString &text) {
      std::fprintf(stderr, "%s\n", NativeForMessage(text).constData());
      std::fflush(stderr);
      if (HasDisplay())
        ShowFailure(text);
    });

  int status = 0;
  {
    TMainForm form(printers, printer, ScreenDpi(), args);
    if (batch)
      // As a run without a window says it: a script reads the same note.
      form.SetBatchNotice([](const QString &note) {
        std::fprintf(stderr, "tavolin: %s\n",
                     NativeForMessage(WithFinalStop(note)).constData());
        std::fflush(stderr);
      });
    form.show();
    if (!(form.BatchFailed() && !HasDisplay()))
      app.exec();
    status = form.BatchFailed() ? 1 : 0;
  }
  if (batch)
    SetFailureReporter(std::move(previous));
  return status;
}

} // namespace tavolin
