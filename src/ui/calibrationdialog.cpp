/*
 * Lets the user correct a printer's scale from two lengths measured on a printed page, and shows
 * which correction is kept. The values live in the CalibrationStore under the queue's name: the
 * dialog reads them to fill its fields, and saving or resetting writes straight through.
 * DescribeCalibration reads the store again each time, both for the dialog's state line and for
 * the label on the printer page, so each has to be refreshed after a change. The button handlers
 * work inside RunGuarded, where a missing printer is reported by throwing OutputError.
 */
#include "calibrationdialog.h"

#include "failurereport.h"
#include "output/outputerror.h"
#include "output/printing/calibration.h"
#include "output/printing/calibrationstore.h"
#include "output/printing/calibrationpage.h"
#include "output/printing/qtprinting.h"
#include "settings/nativetext.h"
#include "settings/language.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

namespace tavolin {

namespace {

// The shortest digits that read back as the same number, with the decimal sign of the user's
// locale: 149.5 shows as "149,5" under a German one. Keep parses with that same sign, so a
// prefilled field can be saved unchanged.
QString LengthText(double mm) {
  return QLocale().toString(mm, 'g', QLocale::FloatingPointShortest);
}

} // namespace

CalibrationDialog::CalibrationDialog(const QString &queue, QtPrinting *printing,
                                     QWidget *parent)
    : QDialog(parent), queue_(queue), printing_(printing) {
  setObjectName(QStringLiteral("CalibrationDialog"));
  setWindowTitle(Tr("CalibrationDialog", "プリンタの較正"));
  auto *layout = new QVBoxLayout(this);
  auto *intro = new QLabel(
      Tr("CalibrationDialog", "プリンタ %1 の印刷の伸び縮みを補正します。\n"
                                    "較正ページを印刷し、横と縦の 150 mm の目盛りを定規で測って、\n"
                                    "その長さを mm で入力してください。")
          .arg(queue),
      this);
  layout->addWidget(intro);

  auto *print = new QPushButton(Tr("CalibrationDialog", "較正ページを印刷"), this);
  print->setObjectName(QStringLiteral("btnCalibrationPage"));
  // Without a QtPrinting only the page is out of reach; lengths can still be entered, kept and
  // reset.
  print->setEnabled(printing_ != nullptr);
  connect(print, &QPushButton::clicked, this, [this] { RunGuarded([this] { PrintPage(); }); });
  layout->addWidget(print, 0, Qt::AlignLeft);

  auto *form = new QFormLayout;
  across_ = new QLineEdit(this);
  across_->setObjectName(QStringLiteral("edtAcross"));
  down_ = new QLineEdit(this);
  down_->setObjectName(QStringLiteral("edtDown"));
  form->addRow(Tr("CalibrationDialog", "横の長さ (mm)"), across_);
  form->addRow(Tr("CalibrationDialog", "縦の長さ (mm)"), down_);
  layout->addLayout(form);

  state_ = new QLabel(this);
  state_->setObjectName(QStringLiteral("lblCalibrationState"));
  layout->addWidget(state_);

  auto *buttons = new QDialogButtonBox(this);
  QPushButton *keep = buttons->addButton(Tr("CalibrationDialog", "保存"), QDialogButtonBox::ApplyRole);
  keep->setObjectName(QStringLiteral("btnKeepCalibration"));
  QPushButton *reset = buttons->addButton(Tr("CalibrationDialog", "リセット"), QDialogButtonBox::ResetRole);
  reset->setObjectName(QStringLiteral("btnResetCalibration"));
  buttons->addButton(Tr("CalibrationDialog", "閉じる"), QDialogButtonBox::RejectRole);
  // The apply and reset roles leave the dialog open, so the state line can show the result; only
  // the reject role closes it.
  connect(keep, &QPushButton::clicked, this, [this] { RunGuarded([this] { Keep(); }); });
  connect(reset, &QPushButton::clicked, this, [this] { RunGuarded([this] { Reset(); }); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  const CalibrationStore::Reading reading = CalibrationStore().Read(queue_);
  if (reading.kept) {
    across_->setText(LengthText(reading.kept->across));
    down_->setText(LengthText(reading.kept->down));
  }
  ShowKept();
}

void CalibrationDialog::PrintPage() {
  if (!printing_)
    return;
  // The printer chosen in the window keeps the paper and options set for it.
  const QStringList names = printing_->Names();
  const int current = printing_->CurrentIndex();
  // The range is tested first, so an index outside the list never reaches names[current].
  const bool isCurrent = current >= 0 && current < names.size() && names[current] == queue_;
  if (!isCurrent && !printing_->SelectPrinter(queue_))
    throw OutputError(Tr("CalibrationDialog", "プリンタ %1 はありません").arg(queue_));
  PrintCalibrationPage(*printing_, queue_);
}

void CalibrationDialog::Keep() {
  const QChar separator = QLocale().decimalPoint().front();
  // Both fields are parsed before the store is touched: if either parse throws, the kept values
  // stay as they were.
  const Calibration c{ParseMeasuredLength(across_->text(), separator),
                      ParseMeasuredLength(down_->text(), separator)};
  CalibrationStore().Keep(queue_, c);
  ShowKept();
}

void CalibrationDialog::Reset() {
  CalibrationStore().Remove(queue_);
  across_->clear();
  down_->clear();
  ShowKept();
}

void CalibrationDialog::ShowKept() { state_->setText(DescribeCalibration(queue_).whole); }

CalibrationText DescribeCalibration(const QString &queue) {
  if (queue.isEmpty())
    return {};
  const CalibrationStore::Reading reading = CalibrationStore().Read(queue);
  // Tested before the missing value, so that settings that cannot be read are not reported as no
  // correction.
  if (!reading.warning.isEmpty())
    return {Tr("CalibrationDialog", "補正の設定を読めません（補正なしで印刷）"),
            Tr("CalibrationDialog", "補正: 設定を読めません")};
  if (!reading.kept)
    return {Tr("CalibrationDialog", "補正なし"), Tr("CalibrationDialog", "補正なし", "brief")};
  // The C locale gives a decimal point whatever the user's locale: a scale of 1.0034 becomes
  // "100.34".
  const auto percent = [](double scale) {
    return QLocale::c().toString(scale * 100, 'f', 2);
  };
  return {Tr("CalibrationDialog", "補正あり: %1").arg(ScaleText(*reading.kept)),
          Tr("CalibrationDialog", "横%1% 縦%2%")
              .arg(percent(reading.kept->ScaleX()), percent(reading.kept->ScaleY()))};
}

void AttachCalibration(QWidget *printerPage, QComboBox *printerCombo,
                       PrinterList &printers) {
  // The window's tab order is the design's: the button is reached by its
  // mnemonic (Alt+K) and the mouse, and is no tab stop.
  auto *button = new QPushButton(Tr("CalibrationDialog", "較正(&K)..."), printerPage);
  button->setObjectName(QStringLiteral("btnCalibrate"));
  button->setFocusPolicy(Qt::ClickFocus);
  button->setGeometry(8, 32, 66, 17);
  // Between the two buttons; the whole sentence is the tooltip.
  auto *line = new QLabel(printerPage);
  line->setObjectName(QStringLiteral("lblCalibration"));
  line->setGeometry(78, 32, 136, 17);
  // Runs at three moments: once at the end of the setup, when another printer is chosen, and after
  // the dialog closes.
  const auto update = [printerCombo, line] {
    const CalibrationText text = DescribeCalibration(printerCombo->currentText());
    line->setText(text.brief);
    line->setToolTip(text.whole);
  };
  QObject::connect(printerCombo, &QComboBox::currentIndexChanged, line, update);
  // The handler holds printers by reference, so the list must outlive the printer page.
  QObject::connect(button, &QPushButton::clicked, printerPage,
                   [printerPage, printerCombo, &printers, update] {
                     RunGuarded([&] {
                       const QString queue = printerCombo->currentText();
                       if (queue.isEmpty())
                         throw OutputError(Tr("CalibrationDialog", "デフォルト プリンタが存在しません"));
                       // The cast gives null for a printer list of another kind, and the dialog
                       // then opens with its print button disabled.
                       CalibrationDialog dialog(queue, dynamic_cast<QtPrinting *>(&printers),
                                                printerPage->window());
                       dialog.exec();
                       // The dialog may have changed the store while the chosen printer stayed the
                       // same, in which case the combo box sends no signal.
                       update();
                     });
                   });
  update();
}

void WarnInWindow(const QString &message) {
  const QString text = WithFinalStop(message);
  if (HasDisplay()) {
    QMessageBox::warning(nullptr, QStringLiteral("Tavolin"), text);
    return;
  }
  // The message goes in as an argument, so a percent sign in it is not read as a format. The
  // converted bytes are a temporary that lasts until the call returns.
  std::fprintf(stderr, "tavolin: %s\n", NativeForMessage(message).constData());
  std::fflush(stderr);
}

} // namespace tavolin
