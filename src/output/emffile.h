#pragma once
// Enhanced metafile (EMF) files of a recorded sheet. The drawing units are
// the screen pixels the sheet was recorded in; the header's reference device
// describes exactly S pixels per inch and its frame carries the sheet's true
// size, so a reader places the picture at the size it was drawn for.

#include "hex/recordedpicture.h"
#include "metafiledrawing.h"

#include <QByteArray>
#include <QString>

namespace tavolin {

// The whole file: header, the drawing records in the order of the recorded
// operations, end record. Text is measured with the number font at S.
QByteArray BuildEmf(const RecordedPicture &picture, const MetafileFrame &frame);

// Writes the file whole or not at all; throws FileCreateError.
void WriteEmfFile(const QString &path, const RecordedPicture &picture,
                  const MetafileFrame &frame);

} // namespace tavolin
