#pragma once
// Telling the user about a print job that is no failure but has not printed
// either (a queue holds it): an information box captioned "Tavolin", or the
// text on stderr with no display.

#include <QString>

namespace tavolin {

void ShowJobNotice(const QString &text);

} // namespace tavolin
