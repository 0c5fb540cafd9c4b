#pragma once
// What a start that would open the window says when there is no display to
// open it on: one line for stderr.

#include <QString>
#include <QStringList>

namespace tavolin {

// args are positions 1..n; tried is the display that was named but did not
// answer, empty when none was named; platform is what QT_QPA_PLATFORM names
// when that names platforms that show no window, empty otherwise.
QString NoDisplayMessage(const QStringList &args, const QString &tried,
                         const QString &platform);

} // namespace tavolin
