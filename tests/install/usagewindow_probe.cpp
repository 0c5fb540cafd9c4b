// Opens one usage window on the offscreen platform, as the Help menu does,
// and prints the text it shows on stdout. The installation check puts this
// program beside an installed tavolin, so the window looks for the usage
// text from there, as it does in the installed program. Exit status 1 when
// the window reported a failure (the report is on stderr).
#include "failurereport.h"
#include "helpwindow.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  bool failed = false;
  tavolin::SetFailureReporter([&failed](const QString &text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    failed = true;
  });
  tavolin::THelpWindow window;
  window.show();
  std::fputs(window.Memo1->toPlainText().toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  return failed ? 1 : 0;
}
