#include "qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tavolin {

QTranslator *InstallQtTranslations(QCoreApplication &app) {
  auto *texts = new QTranslator(&app);
  if (!texts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                   QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete texts;
    return nullptr;
  }
  app.installTranslator(texts);
  return texts;
}

} // namespace tavolin
