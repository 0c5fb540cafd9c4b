#include "helpwindow.h"

#include "failurereport.h"
#include "programicon.h"
#include "screenfit.h"
#include "usagetext.h"
#include "windowfont.h"
#include "settings/language.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tavolin {

THelpWindow::THelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), Memo1(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(Tr("THelpWindow", "ヘルプ"));
  setWindowIcon(ProgramIcon());
  setFont(WindowFont(12));
  // An open usage window never keeps the program running by itself.
  setAttribute(Qt::WA_QuitOnClose, false);
  // 565 × 612 outside, with a frame of 4 and a caption of 19.
  resize(557, 585);

  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo1);
}

void THelpWindow::FormShow() {
  Memo1->setPlainText(LoadUsageTextOrInstalled(InstalledUsageTextPath()).join(u'\n'));
}

void THelpWindow::FormClose() {
  deleteLater();
}

void THelpWindow::showEvent(QShowEvent *event) {
  // A failure is reported and the window is shown all the same, empty.
  if (!event->spontaneous()) {
    FitIntoAvailableArea(this);
    RunGuarded([this] { FormShow(); });
  }
  QWidget::showEvent(event);
}

void THelpWindow::closeEvent(QCloseEvent *event) {
  QWidget::closeEvent(event);
  if (event->isAccepted())
    FormClose();
}

} // namespace tavolin
