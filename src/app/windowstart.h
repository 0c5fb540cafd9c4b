#pragma once
// The window program: the main window with its services, shown, and the
// event loop run until the window closes.

#include <QStringList>

class QApplication;

namespace tavolin {

class PrinterDevice;
class PrinterList;

// Creates the main window for the arguments (positions 1..n), shows it -
// which applies a settings command line and, for "/EXEC", makes the output
// and asks the window to close - and runs the event loop. Returns 0, or 1
// when a batch request failed: its message was reported (an error box when
// there is a display, and on stderr in any case). With a display the window
// then stays open until the user closes it; without one the program ends
// at once. Call it with a GuardedApplication so that failures in event
// handlers are reported too.
int RunWindowProgram(QApplication &app, const QStringList &args,
                     PrinterList &printers, PrinterDevice *printer);

} // namespace tavolin
