#pragma once
// The settings command line: positional arguments behind "/SET" or "/EXEC".
// Positions are counted from 1 (the program itself is not part of the list).

#include "commandlinenote.h"
#include "settings/printerlist.h"
#include "settings/sheetsettings.h"

#include <QChar>
#include <QStringList>
#include <optional>

namespace tavolin {

// At least 15 arguments, the first being "/SET" or "/EXEC" in any case.
bool IsSettingsCommandLine(const QStringList &args);
// A settings command line whose first argument is "/EXEC" in any case.
bool IsBatchRequest(const QStringList &args);
// A batch request whose target (position 11) is a file, "BMP", "WMF" or
// "EMF" in any case: it makes its file without any printer.
bool IsFileBatchRequest(const QStringList &args);

// A batch request to the printer whose columns or rows (positions 14 and
// 15) are not whole numbers within their range: printed, a fallback or a
// clamped value would put the wrong number of pages on paper, so such a run
// is refused before anything is opened. The message names the argument;
// nothing for any other line.
std::optional<QString> PrintedSheetFault(const QStringList &args);

// A batch or settings line whose --pitch, --dpi or --hexes cannot be used
// with its target: a pitch in a unit or beyond a range the target does not
// take, or on a line whose target (position 11) is none of the targets,
// --dpi or --hexes on another target than a bitmap, or hexes that make a
// bitmap larger than a bitmap may be. Such a line is refused before
// anything is opened; the message names the option. Nothing for any other
// line.
std::optional<QString> SizeOptionFault(const QStringList &args);

// Writes the settings the arguments name into the settings; a list that is
// no settings command line changes nothing. Bad text never stops the
// reading: each position falls back as the format says. A printer chosen by
// name also becomes the printing system's current printer. Returns a note,
// in the order of the positions, for each argument not taken as written;
// an ordinary line, such as CommandLineText writes, gives none.
QList<CommandLineNote> ApplyCommandLine(const QStringList &args, SheetSettings &settings,
                      PrinterList &printers, QChar decimalSeparator);

// The current settings as a "/set" line: 17 arguments, or 18 when the font
// is italic or bold, behind the named options of the look that differ from
// the defaults. printerItems are the printer list's names. Each argument is
// a shell word (shellword.h): pasted behind the program's name into sh,
// dash, bash or zsh, the line hands over exactly these arguments.
QString CommandLineText(const SheetSettings &settings,
                        const QStringList &printerItems, QChar decimalSeparator);

} // namespace tavolin
