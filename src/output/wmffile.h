#pragma once
// Placeable Windows metafile (WMF) files of a recorded sheet: the 22-byte
// placeable header (box and units per inch), then a standard metafile in the
// anisotropic mapping mode whose window is the box, so that the picture
// fills the box.
//
// Every coordinate of a Windows metafile is 16 bits. A sheet that does not
// fit in 32767 units at S units per inch is written at S / k units per inch,
// with the smallest whole k that divides S and makes it fit; every
// coordinate, width and font height is divided by k with it, so the file
// keeps its true size.

#include "hex/recordedpicture.h"
#include "metafiledrawing.h"

#include <QByteArray>
#include <QString>

namespace tavolin {

// The whole file. Throws OutputError when no k makes the sheet fit, or when
// a text has more CP932 bytes than a text record can count (32767).
QByteArray BuildWmf(const RecordedPicture &picture, const MetafileFrame &frame);

// Writes the file whole or not at all; throws OutputError before anything is
// written when the sheet or a text cannot fit, FileCreateError when the file
// cannot be made.
void WriteWmfFile(const QString &path, const RecordedPicture &picture,
                  const MetafileFrame &frame);

} // namespace tavolin
