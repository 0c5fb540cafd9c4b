#pragma once
// What the settings need of the printing system: the installed printers by
// name, in the system's order, and its current printer (the one a print job
// goes to).

#include <QStringList>
#include <QStringView>

namespace tavolin {

class PrinterList {
public:
  virtual ~PrinterList() = default;
  virtual QStringList Names() const = 0;
  // Index of the current printer in Names(), -1 when there is none.
  virtual int CurrentIndex() const = 0;
  virtual void SetCurrentIndex(int index) = 0;
};

// Whether two printer names name the same queue as the print service
// compares them: ignoring the case of the letters A to Z only.
bool SameQueueName(QStringView a, QStringView b);

// The index in `names` of the queue whose whole name is `name` as the print
// service compares names; -1 when there is none.
int IndexOfQueue(const QStringList &names, QStringView name);

} // namespace tavolin
