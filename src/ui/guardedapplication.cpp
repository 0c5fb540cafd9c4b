#include "guardedapplication.h"

#include "failurereport.h"

namespace tavolin {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv) {
  // The installed menu entry's name without ".desktop": a Wayland window
  // carries it as its app id, which matches the window to the entry and its
  // icon. Set before any window exists.
  setDesktopFileName(QStringLiteral("org.example.Tavolin"));
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &failure) {
    ReportFailure(failure);
    return false;
  }
}

} // namespace tavolin
