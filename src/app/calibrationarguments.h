#pragma once
// The printer calibration commands, answered before any window, with or
// without a display:
//   tavolin --calibrate QUEUE ACROSS DOWN   keeps the two measured lengths
//   tavolin --calibrate QUEUE               tells what is kept
//   tavolin --calibrate QUEUE reset         forgets it
//   tavolin --calibration-page QUEUE        prints the page to measure
// Like --help they come first, where a settings command line has "/SET" or
// "/EXEC", so no command line that worked changes. Answers go to stdout;
// a refusal is one line on stderr starting "tavolin: " and status 1, with
// nothing kept. Every command needs the queue installed, and takes its name
// as the print service does, ignoring the case of A to Z; what is kept is
// kept under the queue's own name.

#include <optional>

namespace tavolin {

// The exit status when argv[1] is a calibration command and it has been
// carried out (or refused); nothing when the arguments are for the program
// itself.
std::optional<int> AnswerCalibrationArgument(int argc, char **argv);

} // namespace tavolin
