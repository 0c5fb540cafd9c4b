#include "guardedapplication.h"

#include "failurereport.h"

namespace tavolin {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception &failure) {
    ReportFailure(failure);
    return false;
  }
}

} // namespace tavolin
