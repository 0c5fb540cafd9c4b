#include "aboutdlg.h"
#include "tickerlines.h"
#include "uitestsupport.h"

#include <QLabel>
#include <QPushButton>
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

TEST_F(AboutTest, TickerShowsEveryLineInTurnEveryThreeSeconds) {
  EXPECT_EQ(box->Timer1->interval(), 3000);
  EXPECT_TRUE(box->Timer1->isActive()) << "running from the box's creation";
  box->show();
  EXPECT_EQ(Shown(), "") << "empty for the first three seconds";

  QStringList seen;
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
    if (!box)
      box = new TAbout;
    box->show();
    close(box.data());
    EXPECT_FALSE(box.isNull()) << "not inside the close";
    EXPECT_FALSE(box->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
  }
}

} // namespace
} // namespace tavolin::test
