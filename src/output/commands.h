#pragma once
// The Create and Preview commands. Both read the settings once, clear the
// preview picture to white and branch on the output target: bitmap,
// metafile, or printer.

#include "output/printing/printerdevice.h"
#include "settings/sheetsettings.h"

#include <QImage>
#include <QString>
#include <optional>

namespace tavolin {

struct OutputContext {
  int screenDpi = 96;                 // the screen's logical resolution S
  PrinterDevice *printer = nullptr;   // the printing system; null when absent
};

// The preview picture is drawn on; the target's output is made. Failures are
// thrown as OutputError; the preview keeps what was drawn before them.
void CreateCommand(const SheetSettings &settings, QImage &preview,
                   const OutputContext &context);

// The target's output alone, for a run without a window: the same files and
// page, without drawing a preview that nobody would see.
void CreateCommand(const SheetSettings &settings, const OutputContext &context);

// Draws the sheet of the active target into the preview picture only.
void PreviewCommand(const SheetSettings &settings, QImage &preview,
                    const OutputContext &context);

// A note on what the target leaves out of the sheet's look (a transparent
// background in a BMP, EMF or WMF stays white; their translucent colours
// are laid over the paper and the background); nothing when it draws the
// look whole.
std::optional<QString> StyleNote(const SheetSettings &settings);

// The window's title, the error boxes' caption and the print job's name.
inline constexpr const char *kApplicationTitle = "Tavolin";

} // namespace tavolin
