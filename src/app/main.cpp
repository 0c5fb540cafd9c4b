// The program entry. With a display the window starts and applies the
// command line when it is shown; without one only a batch request ("/EXEC"
// and the settings) can run, on Qt's offscreen platform, reporting on stderr.
#include "batch.h"
#include "calibrationarguments.h"
#include "calibrationdialog.h"
#include "cmdline/commandline.h"
#include "cmdline/namedoptions.h"
#include "displayprobe.h"
#include "guardedapplication.h"
#include "infoarguments.h"
#include "jobnotice.h"
#include "nodisplay.h"
#include "output/files/interruptcleanup.h"
#include "output/outputerror.h"
#include "output/printing/qtprinting.h"
#include "output/raster/textfont.h"
#include "settings/language.h"
#include "settings/nativetext.h"
#include "windowstart.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <optional>

namespace {

// The arguments as the system handed them over: a file name reaches the
// file system as the same bytes, valid UTF-8 or not.
QStringList Arguments(int argc, char **argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i)
    args << tavolin::DecodeNative(argv[i]);
  return args;
}

// A print job the printer has not finished by the end of a batch run, or
// that the queue holds, is no failure, but a script should see that nothing
// has come out yet.
void ReportWaitingJob(const QString &message) {
  std::fprintf(stderr, "tavolin: %s\n",
               tavolin::FinishedSentence(message).toLocal8Bit().constData());
  std::fflush(stderr);
}

} // namespace

int main(int argc, char **argv) {
  // Every text from here on is in the user's language.
  tavolin::UseLanguage(tavolin::ChooseLanguage(tavolin::ProcessLanguageEnvironment()));
  if (const std::optional<int> answered = tavolin::AnswerInfoArgument(argc, argv))
    return *answered;
  // A file-size limit shows as a failed write with its reason, instead of
  // killing the program half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  // Before any thread: an interrupt removes the files a run has not finished,
  // the calibration page's print job among them.
  tavolin::StartInterruptCleanup();
  tavolin::UsePrivateTemporaryFolder();
  if (const std::optional<int> answered = tavolin::AnswerCalibrationArgument(argc, argv))
    return *answered;
  const QStringList args = Arguments(argc, argv);
  // A bad named option stops the program before it makes or opens anything.
  tavolin::SheetSettings checked;
  if (const std::optional<QString> fault = tavolin::ReadNamedOptions(args, checked)) {
    std::fprintf(stderr, "tavolin: %s\n",
                 tavolin::NativeForMessage(tavolin::FinishedSentence(*fault)).constData());
    return 1;
  }
  // So does a printed sheet that cannot be printed as asked.
  if (const std::optional<QString> fault = tavolin::PrintedSheetFault(args)) {
    std::fprintf(stderr, "tavolin: %s\n",
                 tavolin::NativeForMessage(tavolin::WithFinalStop(*fault)).constData());
    return 1;
  }
  // So do sizes the target cannot take.
  if (const std::optional<QString> fault = tavolin::SizeOptionFault(args)) {
    std::fprintf(stderr, "tavolin: %s\n",
                 tavolin::NativeForMessage(tavolin::WithFinalStop(*fault)).constData());
    return 1;
  }
  // The arguments are the settings: Qt gets none of them, or it would act on
  // a file name such as "-platform" as on an option of its own.
  int qtArgc = 1;
  char *qtArgv[] = {argv[0], nullptr};

  const tavolin::DisplayChoice display = tavolin::ChooseDisplay();
  if (!display.reachable) {
    if (!tavolin::IsBatchRequest(args)) {
      std::fprintf(stderr, "tavolin: %s\n",
                   tavolin::NativeForMessage(tavolin::FinishedSentence(tavolin::NoDisplayMessage(
                                                 args, display.tried, display.unusablePlatform)))
                       .constData());
      return 2;
    }
    // Whatever platform was named: a frame buffer or a remote-view server
    // would take over a console or open a port, an unknown one aborts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Scripts read stderr: keep it to the program's own messages, without
    // Qt's notes about the desktop it found (no runtime directory and such).
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    QGuiApplication app(qtArgc, qtArgv);
    tavolin::InstallLanguage(app);
    QGuiApplication::setApplicationName(QStringLiteral("Tavolin"));
    tavolin::RegisterFontSubstitutions();
    tavolin::QtPrinting printing;
    printing.SetWaitingNotice(ReportWaitingJob);
    printing.SetHeldNotice(ReportWaitingJob);
    printing.SetCalibration(tavolin::KeptCalibration(ReportWaitingJob));
    return tavolin::RunBatch(args, printing, &printing, 96);
  }
  if (!display.platform.isEmpty())
    qputenv("QT_QPA_PLATFORM", display.platform);
  tavolin::GuardedApplication app(qtArgc, qtArgv);
  tavolin::InstallLanguage(app);
  tavolin::QtPrinting printing;
  // A batch run reports on stderr; the window in its boxes.
  if (tavolin::IsBatchRequest(args)) {
    printing.SetWaitingNotice(ReportWaitingJob);
    printing.SetHeldNotice(ReportWaitingJob);
    printing.SetCalibration(tavolin::KeptCalibration(ReportWaitingJob));
  } else {
    printing.SetHeldNotice(tavolin::ShowJobNotice);
    printing.SetCalibration(tavolin::KeptCalibration(tavolin::WarnInWindow));
  }
  return tavolin::RunWindowProgram(app, args, printing, &printing);
}
