#pragma once
// The one place where failures that no handler catches are reported: an
// error box captioned "Tavolin" when there is a display, the same text on
// stderr when there is none. The program goes on after the report; the
// handler that failed has stopped at the failing step.

#include <QString>
#include <exception>
#include <functional>

namespace tavolin {

// The message a failure carries (FailureMessage).
QString MessageOf(const std::exception &failure);

// Receives the text of every report: the failure's message with a final
// stop where it needs one (WithFinalStop).
using FailureReporter = std::function<void(const QString &text)>;

// Replaces the reporter and returns the previous one. An empty reporter
// restores the default (box or stderr).
FailureReporter SetFailureReporter(FailureReporter reporter);

void ReportFailure(const std::exception &failure);

// What the default reporter does with a text: an error box captioned
// "Tavolin" with an error icon and OK, or a line on stderr with no display.
void ShowFailure(const QString &text);

// Runs a handler; a std::exception thrown from it is reported. Returns false
// when the handler failed.
bool RunGuarded(const std::function<void()> &handler);

// False on the offscreen and minimal platforms, which show nothing.
bool HasDisplay();

} // namespace tavolin
