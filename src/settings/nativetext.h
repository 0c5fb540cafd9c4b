#pragma once
// Text that stands for bytes the system hands over or takes back (command-line
// arguments, file names). Linux gives no guarantee that they are valid UTF-8,
// and a file name must reach the file system as the very bytes it was given.
// Valid UTF-8 is decoded as usual; every byte that is not part of a valid
// UTF-8 sequence travels as the lone surrogate U+DC80 + byte, which no valid
// UTF-8 decodes to. So different bytes always give different text, and the
// text gives back exactly the bytes it came from.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace tavolin {

QString DecodeNative(QByteArrayView bytes);

// The bytes the text stands for; nullopt when it holds a lone surrogate that
// stands for no byte (text that did not come from DecodeNative).
std::optional<QByteArray> EncodeNative(QStringView text);

// The bytes for a message: as EncodeNative, with U+FFFD for what stands for
// no byte. A file name in a message then reads as the user typed it.
QByteArray NativeForMessage(QStringView text);

} // namespace tavolin
