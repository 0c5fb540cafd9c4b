/*
 * Translates between number type codes and their indexes in kNumberTypes; both directions fall
 * back to index 0 for input the table does not cover.
 */
#include "numtype.h"

#include "hex/numbertype.h"

namespace tavolin {

QString Capitalised(const QString &text) {
  QString out = text;
  for (QChar &c : out)
    if (c.unicode() >= 'a' && c.unicode() <= 'z')
      c = QChar(c.unicode() - 'a' + 'A');
  return out;
}

int NumTypeIndex(const QString &code) {
  // Table codes are capitalised as well, since some hold a small x.
  const QString up = Capitalised(code);
  for (int i = 0; i < int(kNumberTypes.size()); ++i)
    if (up == Capitalised(QLatin1String(kNumberTypes[i].code)))
      return i;
  return 0;
}

QString NumTypeCode(int index) {
  if (index < 0 || index >= int(kNumberTypes.size()))
    index = 0;
  return QLatin1String(kNumberTypes[index].code);
}

} // namespace tavolin
