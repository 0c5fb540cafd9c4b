#pragma once
// Hex numbering: the text of a column or row index in one number type, and
// the label of a hex made of both numbers.

#include <QByteArray>
#include <QString>

namespace tavolin {

// The text of index n (0 or more) in the number type given by its display
// text or its short code, compared exactly. The result is a byte string: past
// "ZZ" the letter types produce bytes beyond 'Z' (taken modulo 256), which
// are read as CP932 when shown. An empty type gives the empty text; a type
// that matches none gives n + 1 in decimal.
QByteArray HexNumber(int index, const QString &numberType);

// HexNumber as text, its bytes decoded as CP932: one part of a label.
QString HexNumberText(int index, const QString &numberType);

// The two numbers joined by the separator: column first, or row first when
// yxOrder is set. The number bytes are decoded as CP932.
QString HexLabel(bool yxOrder, int column, int row, const QString &xType,
                 const QString &yType, const QString &separator);

} // namespace tavolin
