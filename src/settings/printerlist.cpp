/*
 * Looks a queue up by comparing names unit by unit with only A to Z folded, so "Ä" and "ä" stay
 * different; the first match in the list wins.
 */
#include "printerlist.h"

namespace tavolin {

bool SameQueueName(QStringView a, QStringView b) {
  if (a.size() != b.size())
    return false;
  const auto lower = [](char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
  };
  for (qsizetype i = 0; i < a.size(); ++i)
    if (lower(a[i].unicode()) != lower(b[i].unicode()))
      return false;
  return true;
}

int IndexOfQueue(const QStringList &names, QStringView name) {
  for (qsizetype i = 0; i < names.size(); ++i)
    if (SameQueueName(names[i], name))
      return int(i);
  return -1;
}

} // namespace tavolin
