// The program entry. With a display the window starts and applies the
// command line when it is shown; without one only a batch request ("/EXEC"
// and the settings) can run, on Qt's offscreen platform, reporting on stderr.
#include "batch.h"
#include "cmdline/commandline.h"
#include "guardedapplication.h"
#include "infoarguments.h"
#include "output/printing/qtprinting.h"
#include "output/textfont.h"
#include "windowstart.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

bool Set(const char *name) {
  const char *v = std::getenv(name);
  return v && *v;
}

// No display to open a window on: no X or Wayland display and no platform
// named, or the offscreen platform named.
bool Headless() {
  if (Set("QT_QPA_PLATFORM"))
    return qgetenv("QT_QPA_PLATFORM").startsWith("offscreen");
  return !Set("DISPLAY") && !Set("WAYLAND_DISPLAY");
}

QStringList Arguments(int argc, char **argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i)
    args << QString::fromLocal8Bit(argv[i]);
  return args;
}

} // namespace

int main(int argc, char **argv) {
  if (const std::optional<int> answered = tavolin::AnswerInfoArgument(argc, argv))
    return *answered;
  const QStringList args = Arguments(argc, argv);
  if (Headless()) {
    if (!tavolin::IsBatchRequest(args)) {
      std::fprintf(stderr,
                   "tavolin: no display; without one only a batch run works:\n"
                   "  tavolin /EXEC <settings>  (see README.md)\n");
      return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Scripts read stderr: keep it to the program's own messages, without
    // Qt's notes about the desktop it found (no runtime directory and such).
    QLoggingCategory::setFilterRules(QStringLiteral("default.warning=false"));
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tavolin"));
    tavolin::RegisterFontSubstitutions();
    tavolin::QtPrinting printing;
    return tavolin::RunBatch(args, printing, &printing, 96);
  }
  tavolin::GuardedApplication app(argc, argv);
  tavolin::QtPrinting printing;
  return tavolin::RunWindowProgram(app, args, printing, &printing);
}
