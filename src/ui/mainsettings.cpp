// The controls of the main window as one SheetSettings record: read at the
// start of every command, written once after the command line was applied.

#include "bytelimitvalidator.h"
#include "cmdline/commandline.h"
#include "fontdialog.h"
#include "hexcountrow.h"
#include "mainform.h"
#include "marksize.h"
#include "output/poster/posterpdf.h"
#include "posterfields.h"
#include "output/printing/printeroutput.h"
#include "settings/numbertext.h"
#include "cmdline/namedoptions.h"
#include "ui_mainform.h"

#include <QLineEdit>

namespace tavolin {

namespace {

// The bitmap page's size by hexes, made with the window.
HexCountRow &HexCountOf(const Ui::TMainForm &ui) {
  return *ui.BMPTab->findChild<HexCountRow *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

SheetSettings TMainForm::ReadSettings() const {
  const Ui::TMainForm &ui = *ui_;
  SheetSettings s;
  s.chkDrawHex = ui.chkDrawHex->isChecked();
  s.chkUseNum = ui.chkUseNum->isChecked();
  s.cmbXYFlg = ui.cmbXYFlg->currentIndex();
  s.cmbUDFlg = ui.cmbUDFlg->currentIndex();
  s.cmbXtype = ui.cmbXtype->currentIndex();
  s.cmbYType = ui.cmbYType->currentIndex();
  s.cmbSep = ui.cmbSep->currentText();
  s.FntD = fntD_->Font();
  s.chkStar = ui.chkStar->isChecked();
  s.cmbStarType = ui.cmbStarType->currentIndex();
  s.StarUpDown = ui.StarUpDown->position();
  const QString page = ui.OutPutTab->currentWidget()->objectName();
  s.OutPutTab = page == u"BMPTab"   ? OutputTarget::Bitmap
                : page == u"WMFTab" ? OutputTarget::Metafile
                                    : OutputTarget::Printer;
  s.PrinterCombo = ui.PrinterCombo->currentIndex();
  s.PrtSize = ui.PrtSize->decimalValue();
  s.cmbPrtUnit = ui.cmbPrtUnit->currentIndex();
  s.PrtXSize = ui.PrtXSize->value();
  s.PrtYSize = ui.PrtYSize->value();
  s.wmfFileName = ui.wmfFileName->text();
  s.wmfSize = ui.wmfSize->decimalValue();
  s.cmbWMFunit = ui.cmbWMFunit->currentIndex();
  s.wmfXSize = ui.wmfXSize->value();
  s.WMFYSize = ui.WMFYSize->value();
  s.BMPFileName = ui.BMPFileName->text();
  s.BMPHexSize = ui.BMPHexSize->decimalValue();
  s.BMPXSize = ui.BMPXSize->value();
  s.BMPYSize = ui.BMPYSize->value();
  HexCountOf(ui).Read(s);
  s.Style = style_;
  s.Poster = posterFields_->Read();
  // The print dialog's choice is the printer's, kept by the printing system.
  if (context_.printer)
    s.PrtOrientation = PrintOrientationOf(context_.printer->ChosenOrientation());
  return s;
}

void TMainForm::WriteSettings(const SheetSettings &s) {
  Ui::TMainForm &ui = *ui_;
  ui.chkDrawHex->setChecked(s.chkDrawHex);
  ui.chkUseNum->setChecked(s.chkUseNum);
  ui.cmbXYFlg->setCurrentIndex(s.cmbXYFlg);
  ui.cmbUDFlg->setCurrentIndex(s.cmbUDFlg);
  ui.cmbXtype->setCurrentIndex(s.cmbXtype);
  ui.cmbYType->setCurrentIndex(s.cmbYType);
  // The command line may set more than can be typed.
  ByteLimitValidator::SetText(ui.cmbSep->lineEdit(), s.cmbSep);
  fntD_->SetFont(s.FntD);
  ui.chkStar->setChecked(s.chkStar);
  ui.cmbStarType->setCurrentIndex(s.cmbStarType);
  ui.StarUpDown->setPosition(s.StarUpDown);
  ui.OutPutTab->setCurrentWidget(s.OutPutTab == OutputTarget::Bitmap     ? ui.BMPTab
                                 : s.OutPutTab == OutputTarget::Metafile ? ui.WMFTab
                                                                         : ui.PrinterTab);
  ui.PrinterCombo->setCurrentIndex(s.PrinterCombo);
  ui.PrtSize->setDecimalValue(s.PrtSize);
  ui.cmbPrtUnit->setCurrentIndex(s.cmbPrtUnit);
  ui.PrtXSize->setValue(s.PrtXSize);
  ui.PrtYSize->setValue(s.PrtYSize);
  ui.wmfFileName->setText(s.wmfFileName);
  ui.wmfSize->setDecimalValue(s.wmfSize);
  ui.cmbWMFunit->setCurrentIndex(s.cmbWMFunit);
  ui.wmfXSize->setValue(s.wmfXSize);
  ui.WMFYSize->setValue(s.WMFYSize);
  ui.BMPFileName->setText(s.BMPFileName);
  ui.BMPHexSize->setDecimalValue(s.BMPHexSize);
  ui.BMPXSize->setValue(s.BMPXSize);
  ui.BMPYSize->setValue(s.BMPYSize);
  HexCountOf(ui).Write(s);
  style_ = s.Style;
  posterFields_->Write(s.Poster);
  // After the printer: choosing one forgets the orientation chosen before.
  if (context_.printer)
    context_.printer->ChooseOrientation(PageOrientationOf(s.PrtOrientation));
}

void TMainForm::ApplyArguments() {
  if (!IsSettingsCommandLine(args_)) {
    // Named options alone still set the look.
    SheetSettings look;
    if (!ReadNamedOptions(args_, look)) {
      style_ = look.Style;
      posterFields_->Write(look.Poster);
      if (context_.printer && look.PrtOrientation != PrintOrientation::Unchosen)
        context_.printer->ChooseOrientation(PageOrientationOf(look.PrtOrientation));
    }
    return;
  }
  const QChar separator = LocaleDecimalSeparator();
  SheetSettings settings = ReadSettings();
  // Started from a script or a shortcut, the window says on stderr what it
  // did not take as written, as a batch run does; the fields show what was
  // used, so no message box stands between the user and the window.
  PrintNotes(ApplyCommandLine(args_, settings, printers_, separator));
  paperFault_ = PosterPaperFault(settings);
  WriteSettings(settings);
  // The size field shows the position read, except when the argument was
  // no number: then only the position (0) changes.
  if (ParseDecimal(PositionalArguments(args_)[9], separator))
    ui_->StarSize->setText(MarkSizeText(settings.StarUpDown, separator));
}

} // namespace tavolin
