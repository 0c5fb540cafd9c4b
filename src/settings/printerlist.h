#pragma once
// What the settings need of the printing system: the installed printers by
// name, in the system's order, and its current printer (the one a print job
// goes to).

#include <QStringList>

namespace tavolin {

class PrinterList {
public:
  virtual ~PrinterList() = default;
  virtual QStringList Names() const = 0;
  // Index of the current printer in Names(), -1 when there is none.
  virtual int CurrentIndex() const = 0;
  virtual void SetCurrentIndex(int index) = 0;
};

} // namespace tavolin
