/*
 * Shows a print notice in a box over the active window, or, without a display, as a line on stderr
 * that starts with the program's name.
 */
#include "jobnotice.h"

#include "failurereport.h"
#include "output/commands.h"
#include "settings/nativetext.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace tavolin {

void ShowJobNotice(const QString &text) {
  if (!HasDisplay()) {
    std::fprintf(stderr, "tavolin: %s\n", NativeForMessage(text).constData());
    std::fflush(stderr);
    return;
  }
  QMessageBox::information(QApplication::activeWindow(),
                           QString::fromUtf8(kApplicationTitle), text);
}

} // namespace tavolin
