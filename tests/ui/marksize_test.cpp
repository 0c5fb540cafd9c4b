/*
 * Checks how a typed mark size turns into a text and a position counted in tenths, and how an
 * up-down control steps through such positions. ReadTypedMarkSize() gives both values at once,
 * held to 0.0 to 100.0, or no value when the text is no number; MarkSizeText() goes from a
 * position back to a text. The up-down test uses 0 to 1000, the same range of positions.
 */
#include "marksize.h"
#include "updown.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tavolin {
namespace {

TEST(MarkSizeTest, TypedSizes) {
  struct Row {
    const char *typed;
    const char *text;
    int position;
  } rows[] = {
      {"-3", "0.0", 0},      {"250", "100.0", 1000}, {"7", "7.0", 70},
      {"10.1", "10.1", 101}, {"100", "100.0", 1000}, {"1e1", "10.0", 100},
      {"-0", "0.0", 0},
      // An exact half of a tenth: the text rounds away from zero, the
      // position to the even neighbour.
      {" 12.25 ", "12.3", 122}, {"0.25", "0.3", 2},
      // 0.15 as a double lies a little below 0.15: both round down.
      {"0.15", "0.1", 1},
  };
  for (const Row &row : rows) {
    const std::optional<TypedMarkSize> size =
        ReadTypedMarkSize(QString::fromUtf8(row.typed), u'.');
    // Stops the test here on an empty result, since the next lines dereference it.
    ASSERT_TRUE(size) << row.typed;
    EXPECT_EQ(size->text, row.text) << row.typed;
    EXPECT_EQ(size->position, row.position) << row.typed;
  }
  // "1,5" belongs here only because the separator passed is a point.
  for (const char *notANumber : {"", "abc", "1,5", "--1", "1e"})
    if (const auto size = ReadTypedMarkSize(QString::fromUtf8(notANumber), u'.'))
      ADD_FAILURE() << notANumber << " read as " << size->position;
}

TEST(MarkSizeTest, BeyondADoubleOverflows) {
  // A double ends near 1.8e308, so 1e400 is a number too large for it and throws. 1e5000 passes
  // even the 80-bit extended range, which ends near 1.2e4932, and comes back as no value instead.
  EXPECT_THROW(ReadTypedMarkSize("1e400", u'.'), std::overflow_error);
  EXPECT_THROW(ReadTypedMarkSize("-1e400", u'.'), std::overflow_error);
  EXPECT_FALSE(ReadTypedMarkSize("1e5000", u'.')) << "beyond extended: no number";
}

TEST(MarkSizeTest, LocaleSeparator) {
  EXPECT_EQ(ReadTypedMarkSize("12,5", u',')->text, "12,5");
  EXPECT_EQ(MarkSizeText(125, u','), "12,5");
}

TEST(UpDownTest, StepsWithinTheRangeAndSignalsOnlyChanges) {
  UpDown updown;
  updown.setMinValue(0);
  updown.setMaxValue(1000);
  updown.setIncrement(10);
  updown.resize(17, 20);
  QSignalSpy clicks(&updown, &UpDown::clicked);

  // 995 lies off the step of 10: the click would reach 1005, is cut to 1000, and still signals
  // because the position moved.
  updown.setPosition(995);
  EXPECT_EQ(clicks.count(), 0) << "a position set from code raises nothing";
  QTest::mouseClick(updown.UpButton(), Qt::LeftButton);
  EXPECT_EQ(updown.position(), 1000);
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].value<UpDown::Button>(), UpDown::Button::Up);
  QTest::mouseClick(updown.UpButton(), Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1) << "at the end the arrow does nothing";

  updown.setPosition(5);
  // 5 - 10 is cut to 0. The count goes from 1 to 2 by this click alone, as setPosition() adds
  // none.
  QTest::mouseClick(updown.DownButton(), Qt::LeftButton);
  EXPECT_EQ(updown.position(), 0);
  EXPECT_EQ(clicks.count(), 2);
  QTest::mouseClick(updown.DownButton(), Qt::LeftButton);
  EXPECT_EQ(updown.position(), 0) << "no wrapping";
  EXPECT_EQ(clicks.count(), 2);
}

} // namespace
} // namespace tavolin
