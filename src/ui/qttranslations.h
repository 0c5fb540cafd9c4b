#pragma once
// Qt's own texts (the buttons, file, print and font dialogs, the overwrite
// question) in Japanese, the language of the window.

class QCoreApplication;
class QTranslator;

namespace tavolin {

// Loads Qt's Japanese translations and installs them in the application,
// which owns the translator. Returns it, or null when the translations are
// not installed (Debian: qt6-translations-l10n); Qt's texts stay English
// then.
QTranslator *InstallQtTranslations(QCoreApplication &app);

} // namespace tavolin
