/*
 * Takes a failure from the catch in RunGuarded to the user: ReportFailure turns the exception into
 * text and passes it to the installed reporter, or to ShowFailure when none is set. The reporter
 * is one static object shared by the whole program.
 */
#include "failurereport.h"

#include "output/commands.h"
#include "output/outputerror.h"
#include "settings/nativetext.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace tavolin {

void ShowFailure(const QString &text) {
  if (!HasDisplay()) {
    std::fprintf(stderr, "%s\n", NativeForMessage(text).constData());
    std::fflush(stderr);
    return;
  }
  QMessageBox::critical(QApplication::activeWindow(),
                        QString::fromUtf8(kApplicationTitle), text);
}

namespace {

// Built on first use and empty at first, which selects ShowFailure.
FailureReporter &CurrentReporter() {
  static FailureReporter reporter;
  return reporter;
}

} // namespace

QString MessageOf(const std::exception &failure) { return FailureMessage(failure); }

FailureReporter SetFailureReporter(FailureReporter reporter) {
  FailureReporter previous = std::move(CurrentReporter());
  // The move leaves the stored function unspecified, so it is assigned at once.
  CurrentReporter() = std::move(reporter);
  return previous;
}

void ReportFailure(const std::exception &failure) {
  const QString text = WithFinalStop(MessageOf(failure));
  if (const FailureReporter &reporter = CurrentReporter())
    reporter(text);
  else
    ShowFailure(text);
}

// Something thrown that is not a std::exception passes through to the caller.
bool RunGuarded(const std::function<void()> &handler) {
  try {
    handler();
    return true;
  } catch (const std::exception &failure) {
    ReportFailure(failure);
    return false;
  }
}

bool HasDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform != u"offscreen" && platform != u"minimal";
}

} // namespace tavolin
