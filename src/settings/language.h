#pragma once
// The language of every text the program shows. The texts are written in
// Japanese, the window's own language; English comes from the translation
// built into the program. The choice is made once, at start, from the
// user's languages, before any text is made.

#include <QByteArray>
#include <QString>

class QCoreApplication;

namespace tavolin {

enum class Language { Japanese, English };

// The variables a choice is made from, as the process has them (an unset
// one is empty).
struct LanguageEnvironment {
  QByteArray language;   // LANGUAGE: a list of languages, "fr:ja"
  QByteArray lcAll;      // LC_ALL
  QByteArray lcMessages; // LC_MESSAGES
  QByteArray lang;       // LANG
};

LanguageEnvironment ProcessLanguageEnvironment();

// The user's first language decides: LANGUAGE's first entry, else the
// locale for messages (LC_ALL, LC_MESSAGES, LANG, the first one set).
// Japanese when that is Japanese, and when it is the C or POSIX locale (or
// nothing is set), so that a script or a service without a locale sees the
// texts it always saw; English for every other language.
Language ChooseLanguage(const LanguageEnvironment &environment);

// Makes `language` the language of every text from now on. Returns false
// when its translation cannot be loaded; the texts stay Japanese then.
// Called once, before any other thread starts.
bool UseLanguage(Language language);

Language CurrentLanguage();

// The text in the language in use: `source` is the Japanese text (UTF-8),
// `context` the group it is filed under in the translation. The program's
// own code calls this rather than Qt's translate so that texts made before
// the application object exists are translated too.
QString Tr(const char *context, const char *source, const char *disambiguation = nullptr);

// A message as a line of its own shows it: Japanese texts as they are
// written, English ones ended as a sentence, with one ".", "!" or "?".
QString FinishedSentence(const QString &message);

// Hands the translation to Qt as well, for the texts Qt looks up itself
// (designer forms, tr() of widgets).
void InstallLanguage(QCoreApplication &app);

} // namespace tavolin
