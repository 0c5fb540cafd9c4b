#include "guardedapplication.h"

#include <cstdlib>
#include <gtest/gtest.h>

// Window tests run under the program's own application object, so that a
// failure escaping an event handler is reported as in the program. The
// offscreen platform makes them independent of a display.
int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LC_ALL", "C.UTF-8", 1);
  tavolin::GuardedApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
