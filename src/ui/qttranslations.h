#pragma once
// Qt's own texts (the buttons, file, print and font dialogs, the overwrite
// question) in the language of the window. Qt speaks English by itself; in
// Japanese its texts come from Qt's translations and our own table.

#include <QString>

class QCoreApplication;
class QTranslator;

namespace tavolin {

// In Japanese (CurrentLanguage): loads Qt's Japanese translations and
// installs them in the application, which owns the translator, together
// with our own Japanese for the texts of Qt's print and file dialogs that
// Qt's translations lack. Returns Qt's translator, or null when Qt's
// translations are not installed (Debian: qt6-translations-l10n); only our
// own texts are Japanese then. In English it installs nothing and returns
// null: Qt's texts are English already.
QTranslator *InstallQtTranslations(QCoreApplication &app);

// Our Japanese for one of Qt's texts, looked up by the English alone. It is
// asked in Japanese only, where the program's own texts are their Japanese
// sources and never reach a translator: so an English text is always Qt's
// or a printer's, and has one meaning whatever Qt class asks. Empty when
// there is none.
QString FallbackJapanese(const char *english);

} // namespace tavolin
