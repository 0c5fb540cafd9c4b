#pragma once
// The printer calibration in the window: on the printer page a button that
// opens the calibration dialog and a line saying whether a correction
// applies to the chosen printer, with its percentages. The dialog prints the
// calibration page, keeps the two measured lengths, or forgets them; what it
// keeps applies to the next page printed.

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavolin {

class PrinterList;
class QtPrinting;

class CalibrationDialog : public QDialog {
public:
  // `printing` may be null: the page cannot be printed then.
  CalibrationDialog(const QString &queue, QtPrinting *printing, QWidget *parent = nullptr);

private:
  void PrintPage();
  void Keep();
  void Reset();
  void ShowKept();

  QString queue_;
  QtPrinting *printing_;
  QLineEdit *across_;
  QLineEdit *down_;
  QLabel *state_;
};

// Puts the button ("btnCalibrate") and the line ("lblCalibration") on the
// printer page; the line follows the printer chosen in `printerCombo`.
void AttachCalibration(QWidget *printerPage, QComboBox *printerCombo,
                       PrinterList &printers);

// What the window says of the queue's correction: the whole sentence, and
// the brief form that fits between the printer page's buttons.
struct CalibrationText {
  QString whole, brief;
};
CalibrationText DescribeCalibration(const QString &queue);

// A warning about the kept calibration (a file that cannot be read): a
// warning box captioned "Tavolin", or a line on stderr with no display.
void WarnInWindow(const QString &message);

} // namespace tavolin
