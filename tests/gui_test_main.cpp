#include <QGuiApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Fonts and images need a QGuiApplication; the offscreen platform makes the
// tests independent of a display.
int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LC_ALL", "C.UTF-8", 1);
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
