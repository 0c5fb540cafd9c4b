// The calibration in the window: the dialog keeps, refuses and forgets the
// measured lengths, and the printer page's line follows the chosen printer.
#include "calibrationdialog.h"
#include "output/printing/calibration.h"
#include "output/printing/calibrationstore.h"
#include "../privateconfig.h"
#include "uitestsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tavolin {
namespace {

using test::FakePrinters;
using test::PrivateConfig;
using test::RecordedReports;

// Finds a control by its object name. A missing one is recorded with EXPECT, because a fatal
// assertion can only leave a function that returns void.
template <class W> W *Child(QWidget &parent, const char *name) {
  W *w = parent.findChild<W *>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

TEST(CalibrationDialog, KeepsRefusesAndForgetsTheLengths) {
  const PrivateConfig config;
  RecordedReports reports;
  CalibrationDialog dialog(QStringLiteral("q"), nullptr);
  auto *across = Child<QLineEdit>(dialog, "edtAcross");
  auto *down = Child<QLineEdit>(dialog, "edtDown");
  auto *state = Child<QLabel>(dialog, "lblCalibrationState");
  EXPECT_FALSE(Child<QPushButton>(dialog, "btnCalibrationPage")->isEnabled());
  EXPECT_EQ(state->text(), QStringLiteral("補正なし"));

  across->setText(QStringLiteral("151.5"));
  down->setText(QStringLiteral("148.5"));
  Child<QPushButton>(dialog, "btnKeepCalibration")->click();
  EXPECT_TRUE(reports.texts.isEmpty()) << reports.texts.join('\n').toStdString();
  // Read through a new store, so the lengths have left the dialog. The state shows 150 mm over the
  // measured length: 150 / 151.5 is 99.01 % and 150 / 148.5 is 101.01 %.
  EXPECT_EQ(CalibrationStore().Read(QStringLiteral("q")).kept, (Calibration{151.5, 148.5}));
  EXPECT_EQ(state->text(), QStringLiteral("補正あり: 横 99.01 %、縦 101.01 %"));

  // A length 10 % off is reported and changes nothing.
  across->setText(QStringLiteral("300"));
  Child<QPushButton>(dialog, "btnKeepCalibration")->click();
  ASSERT_EQ(reports.texts.size(), 1);
  EXPECT_TRUE(reports.texts[0].contains(QStringLiteral("300 mm")));
  // The length down was still a valid 148.5, yet the pair stays as it was: one refused length
  // holds back both.
  EXPECT_EQ(CalibrationStore().Read(QStringLiteral("q")).kept, (Calibration{151.5, 148.5}));

  // A second dialog starts from what is kept.
  CalibrationDialog again(QStringLiteral("q"), nullptr);
  EXPECT_EQ(Child<QLineEdit>(again, "edtAcross")->text(), QStringLiteral("151.5"));
  Child<QPushButton>(again, "btnResetCalibration")->click();
  // After a reset nothing is kept at all, which differs from keeping a pair that corrects nothing.
  EXPECT_FALSE(CalibrationStore().Read(QStringLiteral("q")).kept);
  EXPECT_EQ(Child<QLabel>(again, "lblCalibrationState")->text(), QStringLiteral("補正なし"));
}

TEST(CalibrationDialog, ThePrinterPageShowsTheCorrectionOfTheChosenPrinter) {
  const PrivateConfig config;
  CalibrationStore().Keep(QStringLiteral("b"), {148, 152});
  FakePrinters printers({QStringLiteral("a"), QStringLiteral("b")});
  QWidget page;
  // Declared after its parent and so destroyed before it; in the other order the page would delete
  // an object on the stack.
  QComboBox combo(&page);
  combo.addItems(printers.Names());
  combo.setCurrentIndex(0);
  AttachCalibration(&page, &combo, printers);
  auto *line = Child<QLabel>(page, "lblCalibration");
  EXPECT_NE(Child<QPushButton>(page, "btnCalibrate"), nullptr);
  EXPECT_EQ(line->text(), QStringLiteral("補正なし"));
  // A change made by the program raises no activated signal, so the line has to follow the index
  // itself. Printer b gives 150 / 148 = 101.35 % and 150 / 152 = 98.68 %.
  combo.setCurrentIndex(1);
  EXPECT_EQ(line->text(), QStringLiteral("横101.35% 縦98.68%"));
  EXPECT_EQ(line->toolTip(), QStringLiteral("補正あり: 横 101.35 %、縦 98.68 %"));
}

} // namespace
} // namespace tavolin
