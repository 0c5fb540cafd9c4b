/*
 * Answers the printer calibration commands by matching the first argument, decoding the rest and
 * picking one of four actions by their count. Each action starts a windowless Qt application,
 * resolves the typed name to an installed queue, and only then reads, changes or prints under the
 * name that queue has itself. Faults travel as exceptions to one handler in the entry function,
 * which turns them into a line on stderr and status 1.
 */
#include "calibrationarguments.h"

#include "output/outputerror.h"
#include "output/printing/calibration.h"
#include "output/printing/calibrationstore.h"
#include "output/printing/calibrationpage.h"
#include "output/printing/printserver.h"
#include "output/printing/qtprinting.h"
#include "output/raster/textfont.h"
#include "settings/language.h"
#include "settings/nativetext.h"
#include "settings/quotedtext.h"

#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QStringList>
#include <cstdio>
#include <cstring>

namespace tavolin {

namespace {

QString Usage() {
  return Tr("Calibration", "使い方: tavolin --calibrate プリンタ [横の長さ 縦の長さ | reset]、"
                           "tavolin --calibration-page プリンタ");
}

// Returns the status as well as printing, so a caller can end with it; the notices in PrintPage
// use it for the line alone and drop the status.
int Fail(const QString &message) {
  std::fprintf(stderr, "tavolin: %s\n", NativeForMessage(message).constData());
  std::fflush(stderr);
  return 1;
}

// The flush makes a buffered write that fails, as on a full disk, show up here as status 1 instead
// of being lost at exit.
int Say(const QString &line) {
  if (std::fputs(NativeForMessage(line + QLatin1Char('\n')).constData(), stdout) < 0 ||
      std::fflush(stdout) != 0)
    return 1;
  return 0;
}

// Filling all places in one arg call keeps a queue name that contains "%2" from being substituted
// again. Lengths are shown with a point in every locale, in the fewest digits that give the same
// value: 148.5 stays 148.5.
QString Describe(const QString &queue, const Calibration &c) {
  const QLocale plain = QLocale::c();
  return Tr("Calibration", "%1: 測った長さ 横 %2 mm、縦 %3 mm（補正 %4）")
      .arg(QuotedText(queue), plain.toString(c.across, 'g', QLocale::FloatingPointShortest),
           plain.toString(c.down, 'g', QLocale::FloatingPointShortest), ScaleText(c));
}

// The rest of the work needs the printing system, which needs a Qt
// application; no window is ever shown, so no display is needed either.
struct Printing {
  // The comma runs Prepare before the application is constructed, since Qt reads the platform
  // variable then, and still passes argc on as the reference Qt requires.
  Printing(int &argc, char **argv) : app((Prepare(), argc), argv) {
    QGuiApplication::setApplicationName(QStringLiteral("Tavolin"));
    RegisterFontSubstitutions();
  }
  static void Prepare() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
  }
  // Declared before the printing member, so it is built first and destroyed last.
  QGuiApplication app;
  QtPrinting printing;
};

// The installed queue's own name for `queue` (the print service matches
// names ignoring the case of A to Z), made the current printer. Throws
// OutputError when the server does not answer or no queue has that name.
QString InstalledQueue(QtPrinting &printing, const QString &queue) {
  // Asked first, so that a silent server is reported as such and not as a missing printer.
  if (const QString silence = cups::ServerSilence(); !silence.isEmpty())
    throw OutputError(cups::UnreachableServerMessage(silence));
  if (!printing.SelectPrinter(queue))
    throw OutputError(Tr("Calibration", "プリンタ %1 はありません").arg(QuotedText(queue)));
  return printing.Names().value(printing.CurrentIndex());
}

int Show(const QString &asked, char **argv) {
  // Qt sees the program name alone, not the command's words. It keeps a reference to this count,
  // which must therefore outlive the application.
  int qtArgc = 1;
  Printing printing(qtArgc, argv);
  const QString queue = InstalledQueue(printing.printing, asked);
  const CalibrationStore::Reading reading = CalibrationStore().Read(queue);
  // A warning takes precedence: the command fails even if the reading also holds a value.
  if (!reading.warning.isEmpty())
    return Fail(FinishedSentence(reading.warning));
  if (!reading.kept)
    return Say(Tr("Calibration", "%1: 補正なし").arg(QuotedText(queue)));
  return Say(Describe(queue, *reading.kept));
}

int Reset(const QString &asked, char **argv) {
  int qtArgc = 1;
  Printing printing(qtArgc, argv);
  const QString queue = InstalledQueue(printing.printing, asked);
  // Having nothing to remove is no failure: the answer is the one Show gives for an uncalibrated
  // queue.
  const bool removed = CalibrationStore().Remove(queue);
  return Say(removed ? Tr("Calibration", "%1: 補正を解除しました").arg(QuotedText(queue))
                     : Tr("Calibration", "%1: 補正なし").arg(QuotedText(queue)));
}

int Keep(const QString &asked, const QString &across, const QString &down,
         char **argv) {
  // Lengths first: a typing mistake is refused without asking the server.
  const QChar separator = QLocale::system().decimalPoint().front();
  const Calibration c{ParseMeasuredLength(across, separator),
                      ParseMeasuredLength(down, separator)};
  int qtArgc = 1;
  Printing printing(qtArgc, argv);
  const QString queue = InstalledQueue(printing.printing, asked);
  CalibrationStore().Keep(queue, c);
  return Say(Describe(queue, c));
}

int PrintPage(const QString &asked, char **argv) {
  int qtArgc = 1;
  Printing printing(qtArgc, argv);
  const QString queue = InstalledQueue(printing.printing, asked);
  // Both notices are set before printing starts. They go to stderr without changing the status,
  // which stays 0 unless something throws.
  printing.printing.SetWaitingNotice(
      [](const QString &notice) { Fail(FinishedSentence(notice)); });
  printing.printing.SetHeldNotice([](const QString &notice) { Fail(FinishedSentence(notice)); });
  PrintCalibrationPage(printing.printing, queue);
  return 0;
}

} // namespace

std::optional<int> AnswerCalibrationArgument(int argc, char **argv) {
  if (argc < 2)
    return std::nullopt;
  const bool calibrate = std::strcmp(argv[1], "--calibrate") == 0;
  const bool page = std::strcmp(argv[1], "--calibration-page") == 0;
  if (!calibrate && !page)
    return std::nullopt;
  QStringList args;
  for (int i = 2; i < argc; ++i)
    args << DecodeNative(argv[i]);
  try {
    if (args.isEmpty() || args[0].isEmpty())
      return Fail(Usage());
    const QString &queue = args[0];
    if (page && args.size() == 1)
      return PrintPage(queue, argv);
    if (calibrate && args.size() == 1)
      return Show(queue, argv);
    // A single word after the queue must be exactly "reset"; one length alone, as in "--calibrate
    // Office 150", falls through to the usage line.
    if (calibrate && args.size() == 2 && args[1] == QLatin1String("reset"))
      return Reset(queue, argv);
    if (calibrate && args.size() == 3)
      return Keep(queue, args[1], args[2], argv);
    return Fail(Usage());
  } catch (const std::exception &e) {
    // By now unwinding has destroyed the action's Qt application, so the message is built without
    // one.
    return Fail(FinishedSentence(FailureMessage(e)));
  }
}

} // namespace tavolin
