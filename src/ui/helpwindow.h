#pragma once
// The usage window: shows the usage text of the language in use ("hex.txt",
// "hex.en.txt") from the current directory, or the copy installed with the
// program when there is none there, read afresh for
// every window opened. Modeless; any number can be open; each is
// destroyed after it has been closed.

#include <QWidget>

class QPlainTextEdit;

namespace tavolin {

class THelpWindow : public QWidget {
  Q_OBJECT

public:
  explicit THelpWindow(QWidget *parent = nullptr);

  void FormShow();
  void FormClose();

  QPlainTextEdit *Memo1;

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
};

} // namespace tavolin
