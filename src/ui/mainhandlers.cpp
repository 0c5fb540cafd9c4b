// The main window's handlers: the enabling of the two groups, the mark size,
// the number font, the printer, the file names, and the menu commands.

#include "aboutdlg.h"
#include "cmdline/commandline.h"
#include "createdreport.h"
#include "fontdialog.h"
#include "helpwindow.h"
#include "mainform.h"
#include "pagecount.h"
#include "marksize.h"
#include "output/outputerror.h"
#include "output/poster/posterpdf.h"
#include "output/printing/printeroutput.h"
#include "output/printing/qtprinting.h"
#include "output/raster/textfont.h"
#include "printersetup.h"
#include "savedialog.h"
#include "settings/numbertext.h"
#include "settings/printerlist.h"
#include "settings/stylearguments.h"
#include "styledialog.h"
#include "ui_mainform.h"
#include "settings/language.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QStatusBar>

namespace tavolin {

namespace {

// Every child control of a group, labels included, follows the check box;
// the group box itself stays enabled.
void EnableChildren(QWidget *group, bool enabled) {
  for (QWidget *child :
       group->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    child->setEnabled(enabled);
}

QStringList ItemsOf(const QComboBox *list) {
  QStringList items;
  for (int k = 0; k < list->count(); ++k)
    items << list->itemText(k);
  return items;
}

} // namespace

void TMainForm::chkUseNumClick() {
  EnableChildren(ui_->UseNumGroup, ui_->chkUseNum->isChecked());
}

void TMainForm::chkStarClick() {
  EnableChildren(ui_->StarMarkGroup, ui_->chkStar->isChecked());
}

void TMainForm::StarUpDownClick(UpDown::Button) {
  const int position = ui_->StarUpDown->position();
  ui_->StarSize->setText(MarkSizeText(position, LocaleDecimalSeparator()));
  ui_->StarUpDown->setIncrement(MarkIncrement(position));
}

void TMainForm::StarSizeExit() {
  const QChar separator = LocaleDecimalSeparator();
  const std::optional<TypedMarkSize> typed =
      ReadTypedMarkSize(ui_->StarSize->text(), separator);
  if (!typed) {
    ui_->StarSize->setText(MarkSizeText(ui_->StarUpDown->position(), separator));
    return;
  }
  ui_->StarSize->setText(typed->text);
  ui_->StarUpDown->setPosition(typed->position);
  ui_->StarUpDown->setIncrement(MarkIncrement(typed->position));
}

void TMainForm::FontSetClick() {
  if (fntD_->Execute())
    FntDApply();
}

void TMainForm::FntDApply() {
  // The font is kept with a negative size: the points then measure the
  // whole character cell.
  FontSpec font = fntD_->Font();
  if (font.size > 0)
    font.size = -font.size;
  fntD_->SetFont(font);
  ui_->lblSample->setFont(QtFontFor(font, context_.screenDpi));
  ui_->lblSample->setText(font.face);
  ui_->lblSize->setText(QString::number(-font.size) + QStringLiteral("pt."));
  ui_->lblSize->adjustSize();
}

void TMainForm::PrinterComboChange() {
  const int index = ui_->PrinterCombo->currentIndex();
  if (index >= 0)
    printers_.SetCurrentIndex(index);
  UpdatePageCount();
}

void TMainForm::btnPrinterSetUpClick() {
  NeedPrinterList();
  RunPrinterSetUp(this, printers_);
  ui_->PrinterCombo->setCurrentIndex(printers_.CurrentIndex());
  // Paper and orientation may have changed.
  UpdatePageCount();
}

void TMainForm::btnFileSelectClick() {
  if (const std::optional<QString> name =
          saveDialogWmf_->Execute(this, ui_->wmfFileName->text()))
    ui_->wmfFileName->setText(*name);
}

void TMainForm::Button2Click() {
  if (const std::optional<QString> name =
          saveDialogBmp_->Execute(this, ui_->BMPFileName->text()))
    ui_->BMPFileName->setText(*name);
}

void TMainForm::UpdatePreview() {
  ui_->Image1->update();
}

void TMainForm::btnPreviewClick() {
  statusBar()->clearMessage();
  const SheetSettings settings = ReadSettings();
  CheckLook(settings);
  // The preview shows what was drawn, also when a later step failed.
  struct Repaint {
    TMainForm *form;
    ~Repaint() { form->UpdatePreview(); }
  } repaint{this};
  PreviewCommand(settings, ui_->Image1->Picture(), context_);
}

void TMainForm::N1Click() {
  btnPreviewClick();
}

void TMainForm::btnExecuteClick() {
  statusBar()->clearMessage();
  if (ui_->OutPutTab->currentWidget() == ui_->PrinterTab)
    NeedPrinterList();
  const SheetSettings settings = ReadSettings();
  CheckFileName(settings);
  CheckLook(settings);
  SheetSettings made = settings;
  {
    struct Repaint {
      TMainForm *form;
      ~Repaint() { form->UpdatePreview(); }
    } repaint{this};
    // A poster of more pages than the bound is made only once the user has
    // accepted that count.
    if (!CreateAcceptingPages(this, settings, [this, &made](const SheetSettings &accepted) {
          made = accepted;
          CreateCommand(accepted, ui_->Image1->Picture(), context_);
        }))
      return;
  }
  ShowMade(made);
}

void TMainForm::CheckLook(const SheetSettings &settings) const {
  if (const std::optional<QString> fault = StyleFault(settings, FaultNaming::Field))
    throw OutputError(*fault);
}

void TMainForm::CheckFileName(const SheetSettings &settings) {
  QLineEdit *field = settings.OutPutTab == OutputTarget::Metafile ? ui_->wmfFileName
                     : settings.OutPutTab == OutputTarget::Bitmap ? ui_->BMPFileName
                                                                   : nullptr;
  // A name of blanks alone is no name either.
  if (!field || !field->text().trimmed().isEmpty())
    return;
  field->setFocus(Qt::OtherFocusReason);
  throw OutputError(Tr("TMainForm", "ファイル名がありません。作成するファイルの名前を入力するか、"
                                     "「...」で選んでください"));
}

void TMainForm::ShowMade(const SheetSettings &s) {
  QString text;
  switch (s.OutPutTab) {
  case OutputTarget::Metafile:
    text = FileMadeText(s.wmfFileName, QFileInfo(s.wmfFileName).size(),
                        IsPdfPoster(s) ? LayOutPosterPdf(s).PageCount() : 0);
    break;
  case OutputTarget::Bitmap:
    text = FileMadeText(s.BMPFileName, QFileInfo(s.BMPFileName).size(), 0);
    break;
  case OutputTarget::Printer: {
    const int pages = IsPrintedPoster(s) && context_.printer
                          ? LayOutPrintedPoster(s, StyleArgumentsOf(s),
                                                context_.printer->CurrentPaper())
                                .PageCount()
                          : 1;
    const auto *printing = dynamic_cast<const QtPrinting *>(context_.printer);
    text = PrintedText(printers_.Names().value(printers_.CurrentIndex()),
                       printing ? printing->LastJobId() : 0, pages);
    break;
  }
  }
  statusBar()->showMessage(text);
}

void TMainForm::N2Click() {
  btnExecuteClick();
}

void TMainForm::C1Click() {
  // A printer line names the printer by its item in the list.
  if (ui_->OutPutTab->currentWidget() == ui_->PrinterTab)
    NeedPrinterList();
  QGuiApplication::clipboard()->setText(CommandLineText(
      ReadSettings(), ItemsOf(ui_->PrinterCombo), LocaleDecimalSeparator()));
}

void TMainForm::StyleClick() {
  const SheetStyle before = style_;
  const auto show = [this] {
    // A look the target cannot draw yet (a width above the pitch while it
    // is being typed) leaves the preview as it was; Create reports it.
    try {
      btnPreviewClick();
    } catch (const std::exception &) {
    }
  };
  StyleDialog dialog(
      style_,
      [this, show](const SheetStyle &look) {
        style_ = look;
        show();
      },
      this);
  dialog.SetSheet(ReadSettings());
  if (dialog.exec() != QDialog::Accepted) {
    style_ = before;
    show();
  }
}

void TMainForm::Exit1Click() {
  close();
}

void TMainForm::U1Click() {
  // Owned by no window: modeless, beside the main window, any number of
  // them; the main window closes those still open when it closes.
  auto *window = new THelpWindow();
  helpWindows_ << window;
  window->show();
}

void TMainForm::About1Click() {
  auto *box = new TAbout(this);
  box->exec(); // the box destroys itself once closed
}

} // namespace tavolin
