#pragma once
// "--help" (or "-h") and "--version" as the first argument: the program
// answers on stdout and ends with status 0, with or without a display and
// without opening a window. Neither is a settings command line ("/SET" or
// "/EXEC" comes first there), so no command line that worked changes.

#include <optional>

namespace tavolin {

// The exit status when argv[1] asks for help or the version and the answer
// has been printed; nothing when the arguments are for the program itself.
std::optional<int> AnswerInfoArgument(int argc, char **argv);

} // namespace tavolin
