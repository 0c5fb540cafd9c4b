#pragma once
// The About box: the program's name and version, the maker and where to
// reach them, a close button, and a ticker that shows the lines of
// TickerLines() one at a time, one every 3000 ms while the box is active.
// Created anew for every opening, shown modally, destroyed after it closed.

#include <QDialog>
#include <memory>

namespace Ui {
class TAbout;
}

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;

namespace tavolin {

class TAbout : public QDialog {
  Q_OBJECT

public:
  explicit TAbout(QWidget *parent = nullptr);
  ~TAbout() override;

  int TickerIndex = 0; // the entry the next tick shows

  void FormCreate();
  void FormShow();
  void FormActivate();
  void FormDeactivate();
  void Timer1Timer();
  void Button1Click();
  void FormClose();

  QLabel *Label5;
  QLabel *Label7;
  QLabel *Label1;
  QLabel *Label2;
  QLabel *Label3;
  QLineEdit *Edit1;
  QLineEdit *Edit2;
  QPushButton *Button1;
  QFrame *Panel1;
  QTextEdit *Memo1;
  QTimer *Timer1;

protected:
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;

private:
  std::unique_ptr<Ui::TAbout> ui_;
};

} // namespace tavolin
