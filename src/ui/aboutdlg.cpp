#include "aboutdlg.h"

#include "screenfit.h"
#include "tickerlines.h"
#include "usagetext.h"
#include "ui_aboutdlg.h"
#include "windowfont.h"
#include "settings/language.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QShowEvent>
#include <QTextDocument>
#include <QTimer>

namespace tavolin {

TAbout::TAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TAbout>()) {
  ui_->setupUi(this);
  Label5 = ui_->Label5;
  Label7 = ui_->Label7;
  Label1 = ui_->Label1;
  Label2 = ui_->Label2;
  Label3 = ui_->Label3;
  Edit1 = ui_->Edit1;
  Edit2 = ui_->Edit2;
  Button1 = ui_->Button1;
  Panel1 = ui_->Panel1;
  Memo1 = ui_->Memo1;

  // The design's 536 × 228 fills the box. Where the screen has less room
  // (a scale of 2 on a screen 1024 pixels wide) the box shrinks to the
  // room and its content scrolls, as the main window's panel does.
  auto *content = new QWidget;
  content->setObjectName(QStringLiteral("AboutContent"));
  content->setFixedSize(536, 228);
  for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    child->setParent(content);
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("AboutScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(content);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  setMaximumSize(536, 228);
  setMinimumSize(120, 80);
  resize(536, 228);
  setFont(WindowFont(12));
  // Where the full text is to be found, as installed.
  Edit2->setText(Tr("TAbout", "詳しくは %1").arg(ReadmePath()));
  Edit2->setCursorPosition(0);
  Label5->setFont(WindowFont(32, true));
  Label1->setFont(WindowFont(21));
  // The design's label boxes fit its own face; a wider substitute face
  // widens them rather than cut the text.
  for (QLabel *label : {Label5, Label7, Label1, Label2, Label3})
    if (label->sizeHint().width() > label->width())
      label->resize(label->sizeHint().width(), label->height());

  // The contact fields read like labels but their text can be copied.
  for (QLineEdit *edit : {Edit1, Edit2}) {
    QPalette palette = edit->palette();
    palette.setBrush(QPalette::Base, palette.window());
    edit->setPalette(palette);
  }

  QPalette ticker = Panel1->palette();
  ticker.setColor(QPalette::Window, Qt::black);
  ticker.setColor(QPalette::Base, Qt::black);
  ticker.setColor(QPalette::Text, QColor(0, 255, 0));
  ticker.setColor(QPalette::WindowText, QColor(0, 255, 0));
  Panel1->setPalette(ticker);
  Panel1->setFont(WindowFont(27));
  Memo1->setPalette(ticker);
  Memo1->setFont(WindowFont(27));
  Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
  QTextOption centred = Memo1->document()->defaultTextOption();
  centred.setAlignment(Qt::AlignHCenter);
  Memo1->document()->setDefaultTextOption(centred);
  Memo1->viewport()->setCursor(Qt::ArrowCursor);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(3000);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // Every way of closing ends here: the close box, the button, Escape.
  connect(this, &QDialog::finished, this, [this] { FormClose(); });
  Timer1->start();
  FormCreate();
}

TAbout::~TAbout() = default;

void TAbout::FormCreate() {
  TickerIndex = 0;
}

void TAbout::FormShow() {
  TickerIndex = 0;
  Memo1->clear();
}

void TAbout::FormActivate() {
  // Switching a running timer on again leaves its interval running.
  if (!Timer1->isActive())
    Timer1->start();
}

void TAbout::FormDeactivate() {
  Timer1->stop();
}

void TAbout::Timer1Timer() {
  Memo1->setPlainText(TickerLines()[TickerIndex]);
  ++TickerIndex;
  if (TickerIndex > kTickerLineCount - 1)
    TickerIndex = 0;
}

void TAbout::Button1Click() {
  close();
}

void TAbout::FormClose() {
  deleteLater();
}

void TAbout::showEvent(QShowEvent *event) {
  if (!event->spontaneous()) {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
    FitIntoAvailableArea(this);
    FormShow();
  }
  QDialog::showEvent(event);
}

void TAbout::changeEvent(QEvent *event) {
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow())
      FormActivate();
    else if (QApplication::activeWindow() != nullptr)
      FormDeactivate(); // another window of the program took over
  }
  QDialog::changeEvent(event);
}

} // namespace tavolin
