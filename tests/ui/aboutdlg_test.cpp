/*
 * Checks the fixed list of ticker lines and the About box that shows them one at a time. A fixture
 * makes a new box for a test and raises the timer's timeout by hand, so that a full round of the
 * ticker needs no real time; the activation test does wait, as it measures the running timer. The
 * other tests compare the box with its design, shrink it until its content scrolls, and close it,
 * which destroys the box later through a posted event.
 */
#include "aboutdlg.h"
#include "tickerlines.h"
#include "uitestsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavolin::test {
namespace {

TEST(TickerLinesTest, FixedShape) {
  const auto &lines = TickerLines();
  for (int k = 0; k < kTickerLineCount; ++k) {
    const bool empty = k == 3 || k == 10 || k == 14 || (k >= 21 && k <= 24);
    EXPECT_EQ(lines[k].isEmpty(), empty) << k;
  }
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(lines[11 + k], lines[k]) << k;
  for (int k = 4; k < 10; ++k)
    EXPECT_EQ(lines[11 + k], lines[k]) << k;
  EXPECT_NE(lines[25], lines[0]);
}

class AboutTest : public ::testing::Test {
protected:
  // One period of the timer, without waiting for it.
  void Tick() { QMetaObject::invokeMethod(box->Timer1, "timeout"); }
  QString Shown() const { return box->Memo1->toPlainText(); }

  // Turns null when the box destroys itself, so that the destructor then deletes a null pointer,
  // which does nothing, and not the box a second time.
  QPointer<TAbout> box = new TAbout;
  ~AboutTest() override { delete box.data(); }
};

TEST_F(AboutTest, Design) {
  EXPECT_EQ(box->objectName(), "About");
  EXPECT_EQ(box->windowTitle(), "Tavolin");
  EXPECT_EQ(box->size(), QSize(536, 228));
  EXPECT_EQ(box->Label5->text(), "Tavolin");
  EXPECT_EQ(box->Label7->text(), "Version 2.1");
  EXPECT_EQ(box->Label3->text(), "E-mail:");
  EXPECT_EQ(box->Button1->text(), "閉じる");
  EXPECT_TRUE(box->Button1->isDefault());
  EXPECT_EQ(box->Memo1->parentWidget(), box->Panel1);
  EXPECT_EQ(box->Panel1->geometry(), QRect(8, 160, 521, 65));
  EXPECT_EQ(box->Memo1->geometry(), QRect(1, 8, 519, 56));
  EXPECT_EQ(box->Panel1->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_EQ(box->Memo1->palette().color(QPalette::Text), QColor(0, 255, 0));
  EXPECT_EQ(box->Memo1->focusPolicy(), Qt::NoFocus);
  EXPECT_TRUE(box->Memo1->isReadOnly());
}

// On a screen with less room than the design's 536 × 228 (a scale of 2 on
// 1024 pixels) the box shrinks and its content scrolls; it never grows
// beyond the design.
TEST_F(AboutTest, ShrinksToTheRoomAndScrolls) {
  box->show();
  auto *scroll = box->findChild<QScrollArea *>(QStringLiteral("AboutScroll"));
  ASSERT_NE(scroll, nullptr);
  QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
  box->resize(300, 150);
  QTRY_COMPARE(box->size(), QSize(300, 150));
  QTRY_VERIFY(scroll->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  EXPECT_EQ(scroll->widget()->size(), QSize(536, 228));
  EXPECT_TRUE(scroll->widget()->isAncestorOf(box->Button1));
  // Scrolled to its end, the close button is on screen.
  scroll->ensureWidgetVisible(box->Button1);
  const QRect button(box->Button1->mapTo(box, QPoint(0, 0)), box->Button1->size());
  EXPECT_TRUE(box->rect().contains(button));
  box->resize(2000, 1000);
  QTRY_COMPARE(box->size(), QSize(536, 228));
  // The README is named where it is installed.
  EXPECT_TRUE(box->Edit2->text().endsWith(QStringLiteral("/share/doc/tavolin/README.md")))
      << box->Edit2->text().toStdString();
}

TEST_F(AboutTest, TickerShowsEveryLineInTurnEveryThreeSeconds) {
  EXPECT_EQ(box->Timer1->interval(), 3000);
  EXPECT_TRUE(box->Timer1->isActive()) << "running from the box's creation";
  box->show();
  EXPECT_EQ(Shown(), "") << "empty for the first three seconds";

  QStringList seen;
  // One tick more than there are lines, which must bring the first line back.
  for (int k = 0; k < kTickerLineCount + 1; ++k) {
    Tick();
    seen << Shown();
  }
  QStringList expected;
  for (const QString &line : TickerLines())
    expected << line;
  expected << TickerLines()[0];
  EXPECT_EQ(seen, expected);
  // Entries 21 to 24 blank the ticker four periods in a row.
  EXPECT_EQ(seen.mid(21, 4), QStringList(4, QString()));
}

TEST_F(AboutTest, ShowingAgainStartsFromTheFirstLine) {
  box->show();
  Tick();
  Tick();
  EXPECT_EQ(box->TickerIndex, 2);
  box->hide();
  box->show();
  EXPECT_EQ(box->TickerIndex, 0);
  EXPECT_EQ(Shown(), "");
}

TEST_F(AboutTest, ActivationSwitchesTheTimer) {
  // The timer may be off by 5 % either way.
  QTest::qWait(600);
  box->FormActivate();
  // After the wait 2400 ms are left, or at most 2550 with 5 % of 3000 added. A restarted timer
  // would have at least 2850 left, so 2700 tells the two apart.
  EXPECT_LT(box->Timer1->remainingTime(), 2700) << "a running timer is not restarted";
  box->FormDeactivate();
  EXPECT_FALSE(box->Timer1->isActive());
  box->FormActivate();
  EXPECT_TRUE(box->Timer1->isActive());
  EXPECT_GT(box->Timer1->remainingTime(), 2700) << "a full interval from now";
}

TEST_F(AboutTest, ClosingDestroysTheBoxAfterwards) {
  for (const auto &close : std::initializer_list<std::function<void(TAbout *)>>{
           [](TAbout *b) { QTest::mouseClick(b->Button1, Qt::LeftButton); },
           [](TAbout *b) { QTest::keyClick(b, Qt::Key_Return); },
           [](TAbout *b) { b->close(); }}) {
    // A round leaves the pointer null, so the next one needs a new box; the first uses the
    // fixture's.
    if (!box)
      box = new TAbout;
    box->show();
    close(box.data());
    EXPECT_FALSE(box.isNull()) << "not inside the close";
    EXPECT_FALSE(box->isVisible());
    // The close only posts the deletion, since the box must outlive its own event handler. This
    // delivers it now, without an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
  }
}

} // namespace
} // namespace tavolin::test
