#pragma once
// The main window. Its left side is the settings panel, whose controls are
// the sheet settings themselves: every command reads them afresh into a
// SheetSettings (ReadSettings) and hands that to the core's commands; the
// command line is written into them once, when the window is first shown
// (FormShow). Its right side, Image1, shows the preview picture that both
// commands draw into. Each handler carries the name of the event it answers
// and runs guarded: a failure is reported and the window goes on.

#include "output/commands.h"
#include "settings/sheetsettings.h"
#include "updown.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class TMainForm;
}

namespace tavolin {

class FontDialog;
class PosterFields;
class PrinterDevice;
class PrinterList;
class SaveDialog;
class THelpWindow;

class TMainForm : public QMainWindow {
  Q_OBJECT

public:
  // args are the program's arguments from position 1 on; screenDpi is the
  // screen's logical resolution; printer may be null (no printing system).
  TMainForm(PrinterList &printers, PrinterDevice *printer, int screenDpi,
            const QStringList &args, QWidget *parent = nullptr);
  ~TMainForm() override;

  void FormCreate();
  void FormShow();
  void FormResize();
  void chkUseNumClick();
  void chkStarClick();
  void StarUpDownClick(UpDown::Button button);
  void StarSizeExit();
  void FontSetClick();
  void FntDApply();
  void PrinterComboChange();
  void btnPrinterSetUpClick();
  void btnFileSelectClick();
  void Button2Click();
  void btnPreviewClick();
  void N1Click();
  void btnExecuteClick();
  void N2Click();
  void C1Click();
  void StyleClick(); // "スタイル(&S)...": the sheet's look, the preview following it
  void Exit1Click();
  void U1Click();
  void About1Click();

  // The controls as one record, and back.
  SheetSettings ReadSettings() const;
  void WriteSettings(const SheetSettings &settings);

  // True when a batch request's show handler failed: the output was not made.
  bool BatchFailed() const { return batchFailed_; }
  // Takes the note on what a "/EXEC" request's target leaves out of the
  // sheet's look (StyleNote), given before the output is made; without one
  // the note is not given.
  void SetBatchNotice(std::function<void(const QString &)> notice) {
    batchNotice_ = std::move(notice);
  }

  FontDialog *FntD() const { return fntD_; }
  SaveDialog *SaveDialogWMF() const { return saveDialogWmf_; }
  SaveDialog *SaveDialogBMP() const { return saveDialogBmp_; }
  const QImage &PreviewPicture() const;
  QList<THelpWindow *> HelpWindows() const;

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void SetUpControls();
  void ConnectHandlers();
  void ApplyArguments();
  void UpdatePreview();
  // The printer list is filled from the printing system once, when first
  // needed: asking it may wait for the print server, which a batch request
  // that makes a file must never do.
  void FillPrinterList();
  // The list and the printing system agree on the current printer.
  void SelectCurrentPrinter();
  // Fills the list and selects the current printer if that was left undone.
  void NeedPrinterList();
  // The page counts beside the printer's columns and rows and beside the
  // PDF poster's paper.
  void UpdatePageCount();
  // The checks the window makes before a command, naming its own fields:
  // the look (FirstNumberFault as the style dialog names it) and, for
  // Create, a file name to write to.
  void CheckLook(const SheetSettings &settings) const;
  void CheckFileName(const SheetSettings &settings);
  // The status bar's line on what Create made.
  void ShowMade(const SheetSettings &settings);

  std::unique_ptr<Ui::TMainForm> ui_;
  PrinterList &printers_;
  OutputContext context_;
  QStringList args_;
  FontDialog *fntD_ = nullptr;
  SaveDialog *saveDialogWmf_ = nullptr;
  SaveDialog *saveDialogBmp_ = nullptr;
  bool batchFailed_ = false;
  bool printerListFilled_ = false;
  std::function<void(const QString &)> batchNotice_;
  // The look, which no control of the panel shows: set by the command
  // line's named options and the style dialog.
  SheetStyle style_;
  PosterFields *posterFields_ = nullptr;
  // A paper the command line gives for a format that has no pages: the
  // greyed-out field does not take it, and a batch request is refused.
  std::optional<QString> paperFault_;
  QList<QPointer<THelpWindow>> helpWindows_;
};

} // namespace tavolin
