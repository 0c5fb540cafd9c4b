#pragma once
// What the window tests share: a printer list without a printing system that
// counts its queries, a
// reporter that records instead of showing a box, a scratch directory that
// is also the current directory, and a way to answer a modal dialog.

#include "failurereport.h"
#include "settings/printerlist.h"

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QKeyEvent>
#include <QWidget>
#include <functional>
#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString &text, std::ostream *out) {
  *out << '"' << text.toStdString() << '"';
}

namespace tavolin::test {

class FakePrinters : public PrinterList {
public:
  explicit FakePrinters(QStringList names = {}, int current = -1)
      : names_(std::move(names)), current_(current) {}
  QStringList Names() const override {
    ++queries;
    return names_;
  }
  int CurrentIndex() const override {
    ++queries;
    return current_;
  }
  void SetCurrentIndex(int index) override {
    current_ = index;
    ++changes;
  }
  int changes = 0;
  // What the real list would ask the print server for.
  mutable int queries = 0;

private:
  QStringList names_;
  int current_;
};

// Records every report for the lifetime of the object.
class RecordedReports {
public:
  RecordedReports()
      : previous_(SetFailureReporter([this](const QString &text) { texts << text; })) {}
  ~RecordedReports() { SetFailureReporter(std::move(previous_)); }
  QStringList texts;

private:
  FailureReporter previous_;
};

// A fresh directory that is the current directory while the object lives.
class ScratchDirectory {
public:
  ScratchDirectory() : previous_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
  }
  ~ScratchDirectory() { QDir::setCurrent(previous_); }
  QString Path(const QString &name) const { return dir_.filePath(name); }

private:
  QTemporaryDir dir_;
  QString previous_;
};

// Runs `answer` on the open dialog of type T from inside the dialog's own
// event loop (looking for it every 10 ms for up to 10 s), so that closing it
// ends that loop.
template <class T>
void AnswerModal(std::function<void(T *)> answer, int tries = 1000) {
  QTimer::singleShot(10, [answer, tries] {
    if (QThread::currentThread()->loopLevel() > 0)
      for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<T *>(window); dialog && dialog->isVisible()) {
          answer(dialog);
          return;
        }
    if (tries > 1)
      AnswerModal<T>(answer, tries - 1);
  });
}

// Types text as the keyboard would, one character per key press, Japanese
// included (QTest's key helpers know ASCII only).
inline void TypeText(QWidget *widget, const QString &text) {
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &release);
  }
}

// A named child that must exist.
template <class T>
T *Child(const QObject &parent, const char *name) {
  T *child = parent.findChild<T *>(QString::fromUtf8(name));
  if (child == nullptr)
    qFatal("no child %s", name);
  return child;
}

} // namespace tavolin::test
