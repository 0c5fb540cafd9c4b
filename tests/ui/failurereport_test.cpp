/*
 * Checks that an exception thrown in a guarded call or in an event handler becomes one report to
 * the user and that the program goes on.
 */
#include "failurereport.h"
#include "output/outputerror.h"
#include "uitestsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tavolin::test {
namespace {

TEST(FailureReportTest, GuardedHandlersReportAndGoOn) {
  RecordedReports reports;
  bool after = false;
  EXPECT_FALSE(RunGuarded([] { throw OutputError("ファイル x を作成できません"); }));
  EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("plain failure."); }));
  EXPECT_TRUE(RunGuarded([&] { after = true; }));
  EXPECT_TRUE(after);
  // A message without a full stop gets one, while "plain failure." keeps its single one.
  EXPECT_EQ(reports.texts,
            QStringList({"ファイル x を作成できません.", "plain failure."}));
}

// An event handler that fails, as a handler of the window would.
class Failing : public QObject {
public:
  bool event(QEvent *e) override {
    if (e->type() == QEvent::User)
      throw std::runtime_error("イベントで失敗");
    return QObject::event(e);
  }
};

TEST(FailureReportTest, ApplicationReportsFailuresOfEventHandlers) {
  RecordedReports reports;
  Failing receiver;
  QEvent event(QEvent::User);
  // The exception must end inside the delivery: the caller just sees an event that was not
  // handled.
  EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
  EXPECT_EQ(reports.texts, QStringList{"イベントで失敗."});
}

} // namespace
} // namespace tavolin::test
