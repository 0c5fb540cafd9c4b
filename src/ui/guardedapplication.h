#pragma once
// The application object of the window program: a failure that escapes an
// event handler is reported (failurereport.h) instead of ending the program.

#include <QApplication>

namespace tavolin {

class GuardedApplication : public QApplication {
public:
  GuardedApplication(int &argc, char **argv);
  bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace tavolin
