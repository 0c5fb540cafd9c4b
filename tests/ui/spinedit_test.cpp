/*
 * Checks what an integer field makes of its text when it is read, typed into, stepped and left.
 * The text may be invalid or out of range while it stands; value() turns it into a number within
 * the range. Stepping writes a number in range back, while leaving the field rewrites only an
 * integer that is out of range.
 */
#include "spinedit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace tavolin {
namespace {

// BMPHexSize: 4 to 10000, step 4.
class SpinEditTest : public ::testing::Test {
protected:
  SpinEditTest() {
    spin.setMinValue(4);
    spin.setMaxValue(10000);
    spin.setIncrement(4);
    spin.setValue(32);
  }
  // Goes to the inner line edit and so past the key filter, which lets a test place text such as
  // "12a".
  void SetText(const QString &text) { spin.findChild<QLineEdit *>()->setText(text); }
  // Sends the event directly, so that the test picks the focus reason and needs no second widget.
  void LoseFocus(Qt::FocusReason reason) {
    QFocusEvent event(QEvent::FocusOut, reason);
    QApplication::sendEvent(&spin, &event);
  }
  SpinEdit spin;
};

TEST_F(SpinEditTest, ReadsTextAsIntegerOrMinimum) {
  struct Row {
    const char *text;
    int value;
  } rows[] = {{"32", 32}, {"+40", 40}, {"", 4}, {"12a", 4}, {"1.5", 4},
              {"-", 4},   {"2", 4},    {"20000", 10000}};
  for (const Row &row : rows) {
    SetText(QString::fromUtf8(row.text));
    EXPECT_EQ(spin.value(), row.value) << row.text;
  }
}

TEST_F(SpinEditTest, OnlyDigitsSignsAndTheSeparatorCanBeTyped) {
  SetText(QString());
  // The filter judges single characters, not the whole: a, x and the blank are dropped, yet
  // "12.-+5" stays although it is no integer.
  QTest::keyClicks(&spin, "1a2.x-+ 5");
  EXPECT_EQ(spin.text(), "12.-+5");
  QTest::keyClick(&spin, Qt::Key_Return);
  EXPECT_EQ(spin.text(), "12.-+5") << "Enter changes nothing";
}

TEST_F(SpinEditTest, ArrowsStepByTheIncrementAndClamp) {
  spin.stepBy(1);
  EXPECT_EQ(spin.text(), "36");
  QTest::keyClick(&spin, Qt::Key_Down);
  QTest::keyClick(&spin, Qt::Key_Down);
  EXPECT_EQ(spin.text(), "28");
  SetText("9998");
  // 9998 + 4 is cut to 10000; below, 6 - 4 is raised to 4.
  spin.stepBy(1);
  EXPECT_EQ(spin.text(), "10000");
  SetText("6");
  spin.stepBy(-1);
  EXPECT_EQ(spin.text(), "4");
  // Text that is no integer steps from the minimum.
  SetText("abc");
  spin.stepBy(1);
  EXPECT_EQ(spin.text(), "8");
  // A typed value beyond the range steps from where it stands.
  SetText("20000");
  // 20000 - 4 = 19996, then cut to 10000. Clamping before the step would give 9996.
  spin.stepBy(-1);
  EXPECT_EQ(spin.text(), "10000");
}

TEST_F(SpinEditTest, LeavingRewritesAnIntegerOutOfRangeOnly) {
  SetText("20000");
  LoseFocus(Qt::TabFocusReason);
  EXPECT_EQ(spin.text(), "10000");
  SetText("-7");
  LoseFocus(Qt::MouseFocusReason);
  EXPECT_EQ(spin.text(), "4");
  SetText("1.5");
  LoseFocus(Qt::TabFocusReason);
  EXPECT_EQ(spin.text(), "1.5") << "no integer: stays, reads as the minimum";
  EXPECT_EQ(spin.value(), 4);
  // Opening a menu or switching windows is no exit from the field.
  SetText("20000");
  LoseFocus(Qt::PopupFocusReason);
  LoseFocus(Qt::ActiveWindowFocusReason);
  EXPECT_EQ(spin.text(), "20000");
}

} // namespace
} // namespace tavolin
