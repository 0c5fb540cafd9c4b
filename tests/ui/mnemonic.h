#pragma once
// The letter a caption answers to: the one after a single "&", upper-cased
// ("&&" is a plain ampersand); nothing without one.

#include <QChar>
#include <QString>

namespace tavolin::test {

inline QChar Mnemonic(const QString &caption) {
  for (qsizetype k = 0; k + 1 < caption.size(); ++k) {
    if (caption[k] != u'&')
      continue;
    if (caption[k + 1] == u'&') {
      ++k;
      continue;
    }
    return caption[k + 1].toUpper();
  }
  return {};
}

} // namespace tavolin::test
