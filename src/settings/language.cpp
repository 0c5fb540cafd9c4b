/*
 * Picks the language from the process environment and translates the program's texts.
 * ChooseLanguage judges the variables, UseLanguage sets the shared current and loaded, and Tr and
 * FinishedSentence follow them. That state has no lock, so UseLanguage must run before other
 * threads start, and before InstallLanguage, which does nothing until a translation is loaded.
 */
#include "language.h"

#include <QCoreApplication>
#include <QTranslator>
#include <cstdlib>

namespace tavolin {

namespace {

Language current = Language::Japanese;

// Loaded once before threads start, then only read.
QTranslator *Translator() {
  // Never deleted, so texts can still be translated while the process shuts down.
  static QTranslator *translator = new QTranslator;
  return translator;
}

bool loaded = false;

QByteArray Variable(const char *name) {
  const char *value = std::getenv(name);
  return value ? QByteArray(value) : QByteArray();
}

// "C", "POSIX", "C.UTF-8", "POSIX@x": the locale of no language.
bool IsNoLanguage(const QByteArray &locale) {
  // The name ends at the first dot or at sign: C.UTF-8 gives C.
  const qsizetype end = [&] {
    for (qsizetype i = 0; i < locale.size(); ++i)
      if (locale[i] == '.' || locale[i] == '@')
        return i;
    return locale.size();
  }();
  const QByteArray name = locale.left(end);
  return name.isEmpty() || name == "C" || name == "POSIX";
}

// "ja", "ja_JP", "ja_JP.UTF-8", "ja@x".
bool IsJapanese(const QByteArray &locale) {
  // The character after ja is tested so that a longer code such as jam does not count as Japanese.
  return locale.startsWith("ja") &&
         (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
}

} // namespace

LanguageEnvironment ProcessLanguageEnvironment() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

Language ChooseLanguage(const LanguageEnvironment &environment) {
  // fr:ja gives English, as fr decides at once; C:ja gives Japanese. An empty list splits into one
  // empty entry and falls through to the locale.
  for (const QByteArray &entry : environment.language.split(':')) {
    // An entry of no language says nothing; the next one, or the locale,
    // decides.
    if (IsNoLanguage(entry))
      continue;
    return IsJapanese(entry) ? Language::Japanese : Language::English;
  }
  QByteArray locale = environment.lcAll;
  if (locale.isEmpty())
    locale = environment.lcMessages;
  if (locale.isEmpty())
    locale = environment.lang;
  if (IsNoLanguage(locale) || IsJapanese(locale))
    return Language::Japanese;
  return Language::English;
}

bool UseLanguage(Language language) {
  // Reset first, so a failed load leaves Japanese in use.
  current = Language::Japanese;
  loaded = false;
  if (language == Language::Japanese)
    return true;
  if (!Translator()->load(QStringLiteral(":/i18n/tavolin_en.qm")))
    return false;
  loaded = true;
  current = language;
  return true;
}

Language CurrentLanguage() { return current; }

QString Tr(const char *context, const char *source, const char *disambiguation) {
  if (loaded) {
    const QString translated = Translator()->translate(context, source, disambiguation);
    // A text the translation lacks comes back empty and is shown in Japanese.
    if (!translated.isEmpty())
      return translated;
  }
  return QString::fromUtf8(source);
}

QString FinishedSentence(const QString &message) {
  if (current == Language::Japanese || message.isEmpty())
    return message;
  const QChar last = message.back();
  if (last == u'.' || last == u'!' || last == u'?')
    return message;
  return message + u'.';
}

void InstallLanguage(QCoreApplication &app) {
  // Qt does not take ownership of the translator here.
  if (loaded)
    app.installTranslator(Translator());
}

} // namespace tavolin
