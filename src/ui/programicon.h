#pragma once
// The program's icon: a flat-topped hexagon, drawn rather than shipped.

#include <QIcon>

namespace tavolin {

QIcon ProgramIcon();

} // namespace tavolin
