#pragma once
// A main window on the offscreen platform with a fake printer list, at 96
// pixels per inch, its reports recorded.

#include "mainform.h"
#include "uitestsupport.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tavolin::test {

class MainFormTest : public ::testing::Test {
protected:
  TMainForm &Create(const QStringList &args = {}) {
    form = std::make_unique<TMainForm>(printers, nullptr, 96, args);
    return *form;
  }
  TMainForm &Open(const QStringList &args = {}) {
    Create(args).show();
    return *form;
  }
  // The window active, so that focus moves between its controls.
  void Activate() {
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  template <class T>
  T *W(const char *name) const {
    return Child<T>(*form, name);
  }

  FakePrinters printers;
  RecordedReports reports;
  std::unique_ptr<TMainForm> form;
};

} // namespace tavolin::test
