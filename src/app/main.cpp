#include "cmdline/commandline.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (!tavolin::IsSettingsCommandLine(args)) {
    std::fprintf(stderr, "tavolin: no settings command line\n");
    return 2;
  }
  std::fprintf(stderr, "tavolin: output is not available yet\n");
  return 2;
}
