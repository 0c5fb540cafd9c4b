#include "guardedapplication.h"
#include "qttranslations.h"
#include "settings/language.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

// The text walk runs in one language, given as --language=en or
// --language=ja, chosen as the program chooses it: before the application
// object and any widget exist. Qt's own texts follow, as in the program.
int main(int argc, char **argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LC_ALL", "C.UTF-8", 1);
  ::testing::InitGoogleTest(&argc, argv);
  tavolin::Language language = tavolin::Language::Japanese;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--language=en") == 0)
      language = tavolin::Language::English;
    else if (std::strcmp(argv[k], "--language=ja") != 0) {
      std::fprintf(stderr, "usage: %s --language=en|ja [gtest options]\n", argv[0]);
      return 2;
    }
  }
  if (!tavolin::UseLanguage(language)) {
    std::fprintf(stderr, "the English translation could not be loaded\n");
    return 1;
  }
  tavolin::GuardedApplication app(argc, argv);
  tavolin::InstallLanguage(app);
  tavolin::InstallQtTranslations(app);
  return RUN_ALL_TESTS();
}
