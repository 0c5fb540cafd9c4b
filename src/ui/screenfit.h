#pragma once
// Top-level windows open within the available area of their screen (the
// screen less its panels), frame and close box included, whatever the
// screen's size and the scale factor.

class QWidget;

namespace tavolin {

// Shrinks the window where it is larger than the area allows and, when it
// had to shrink or lies partly outside, moves it so that its frame lies in
// the area. A window that fits is left where the window system puts it.
// Until the window system has framed the window its frame is not known: a
// border and a caption of usual size are allowed for.
void FitIntoAvailableArea(QWidget *window);

} // namespace tavolin
