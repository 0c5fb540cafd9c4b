#pragma once
// Named options: words "--NAME=VALUE" that come before position 1 ("/SET"
// or "/EXEC"). They extend the settings line without moving a position, and
// a program that knows none of them sees no settings line at all in a line
// that starts with one, rather than a line read wrongly. Each known name has
// a reader in one table; an unknown name or a value its reader refuses is
// an error that names the word.

#include "settings/sheetsettings.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tavolin {

// How many of the leading words are named options: every word from the
// first that starts with "--", up to the first that does not.
qsizetype NamedOptionCount(const QStringList &args);

// The arguments behind the named options: position 1 first.
QStringList PositionalArguments(const QStringList &args);

// Reads the leading named options into the settings, in order (a later word
// of the same name wins, but for --layout, which must not change its value). Returns the message of the first word that is not
// a known option with a good value, and then leaves the settings as they
// were; nothing when every word was read.
std::optional<QString> ReadNamedOptions(const QStringList &args,
                                        SheetSettings &settings);

// Notes on named options that are read but not used as written: a name
// given more than once (the last wins), and the poster's options on a line
// that makes no poster. `settings` are those the whole line gives.
QStringList NamedOptionNotes(const QStringList &args, const SheetSettings &settings);

// The named options of the settings that differ from the defaults, one word
// each, in the order of the table; reading them back gives the same values.
QStringList NamedOptionWords(const SheetSettings &settings);

} // namespace tavolin
