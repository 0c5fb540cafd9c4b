#pragma once
// Qt's own texts (the buttons, file, print and font dialogs, the overwrite
// question) in Japanese, the language of the window.

#include <QString>

class QCoreApplication;
class QTranslator;

namespace tavolin {

// Loads Qt's Japanese translations and installs them in the application,
// which owns the translator, together with our own Japanese for the texts
// of Qt's print and file dialogs that Qt's translations lack. Returns Qt's
// translator, or null when Qt's translations are not installed (Debian:
// qt6-translations-l10n); only our own texts are Japanese then.
QTranslator *InstallQtTranslations(QCoreApplication &app);

// Our Japanese for one of Qt's texts, looked up by the English alone: the
// program passes no texts of its own through translation, so an English
// text has one meaning whatever Qt class asks. Empty when there is none.
QString FallbackJapanese(const char *english);

} // namespace tavolin
