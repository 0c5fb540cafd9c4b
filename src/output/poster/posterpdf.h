#pragma once
// The poster as a PDF of paper-sized pages: the metafile target's sheet,
// split over pages of the paper named by the settings, with margins of at
// least 5 mm, in the orientation that needs fewer pages. The pages go to
// the file as they are drawn; the file is written whole or not at all.

#include "output/poster/posterlayout.h"
#include "settings/sheetsettings.h"
#include "settings/stylearguments.h"

#include <QString>
#include <optional>

namespace tavolin {

// Why the settings' paper cannot be used: a paper is set for a target other
// than a metafile file whose name ends in ".pdf"; nothing when it can.
std::optional<QString> PosterPaperFault(const SheetSettings &settings);

// True when the settings make a poster PDF: a paper set for a metafile file
// whose name ends in ".pdf".
bool IsPdfPoster(const SheetSettings &settings);

// The metafile target's sheet laid out on the paper settings.Poster.paper,
// which must be set, with margins of kPosterFileMarginMm, in the orientation
// that needs fewer pages, its pages covering the ink of the sheet drawn in
// `style` (by default the settings' own). Throws OutputError as LayOutPoster
// does.
PosterLayout LayOutPosterPdf(const SheetSettings &settings, const StyleArguments &style);
PosterLayout LayOutPosterPdf(const SheetSettings &settings);

// Device units of a poster PDF page, per inch: fine enough that every
// point lies within 0.011 mm of where the sheet puts it.
inline constexpr int kPosterPdfDpi = 1200;

// Writes the metafile target's sheet (wmfXSize x WMFYSize at wmfSize) to
// wmfFileName on the paper settings.Poster.paper, which must be set.
// Throws OutputError when the sheet cannot be laid out on the paper, before
// anything is written, and FileCreateError when the file cannot be written.
void WritePosterPdf(const SheetSettings &settings, const StyleArguments &style);

} // namespace tavolin
