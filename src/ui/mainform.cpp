#include "mainform.h"

#include "bytelimitvalidator.h"
#include "calibrationdialog.h"
#include "cmdline/commandline.h"
#include "failurereport.h"
#include "fontdialog.h"
#include "focusexit.h"
#include "helpwindow.h"
#include "hexcountrow.h"
#include "pagecount.h"
#include "posterfields.h"
#include "hex/numbertype.h"
#include "hex/numeric.h"
#include "output/outputerror.h"
#include "programicon.h"
#include "savedialog.h"
#include "screenfit.h"
#include "settings/sheetsettings.h"
#include "spinedit.h"
#include "settings/printerlist.h"
#include "ui_mainform.h"
#include "windowfont.h"
#include "settings/language.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QShowEvent>
#include <QStyleOptionComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <iterator>
#include <string_view>

namespace tavolin {

namespace {

// The mark list's items as the settings hold them, filed here for
// translation: the list shows them in the user's language, and the settings
// read only its index.
constexpr const char *kStarTypeTexts[] = {QT_TRANSLATE_NOOP("TMainForm", "●　黒丸"),
                                          QT_TRANSLATE_NOOP("TMainForm", "○　白丸"),
                                          QT_TRANSLATE_NOOP("TMainForm", "＊　星")};
static_assert(std::size(kStarTypeTexts) == kStarTypeItems.size() &&
                  std::string_view(kStarTypeTexts[0]) == kStarTypeItems[0] &&
                  std::string_view(kStarTypeTexts[1]) == kStarTypeItems[1] &&
                  std::string_view(kStarTypeTexts[2]) == kStarTypeItems[2],
              "the items filed for translation are the settings' items");

// The design's boxes fit its own face; where the substitute face is wider,
// a list is widened to show its longest item, as far as its page allows.
void WidenToItems(QComboBox *list, int pageWidth) {
  QStyleOptionComboBox option;
  option.initFrom(list);
  const QRect field = list->style()->subControlRect(
      QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
  int longest = 0;
  for (int k = 0; k < list->count(); ++k)
    longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->itemText(k)));
  const int wanted = list->width() - field.width() + longest + 4;
  const int room = pageWidth - list->x();
  if (wanted > list->width())
    list->resize(std::min(wanted, room), list->height());
}

// The design's pitch fields are narrower than their largest value in the
// window's face, which then scrolls to show "|0000" for 10000. Such a field
// is widened to show it whole: to the left into the room after its label's
// text, then to the right, where the control beside it moves along.
void WidenToShow(SpinEdit *field, const QString &largest, const QLabel *label,
                 QWidget *right) {
  QStyleOptionSpinBox option;
  option.initFrom(field);
  option.buttonSymbols = field->buttonSymbols();
  option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField |
                       QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
  option.frame = field->hasFrame();
  const QRect edit = field->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                    QStyle::SC_SpinBoxEditField, field);
  // The line edit keeps a margin of 2 on each side and room for the cursor.
  const int needed = field->fontMetrics().horizontalAdvance(largest) + 2 * 2 + 1;
  int grow = needed - edit.width();
  if (grow <= 0)
    return;
  constexpr int kGap = 4; // between the label's text and the field
  const int labelEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
  const int left = std::clamp(field->x() - labelEnd - kGap, 0, grow);
  field->setGeometry(field->x() - left, field->y(), field->width() + grow, field->height());
  const int overlap = field->geometry().right() + 1 - right->x();
  if (overlap > 0 && grow > left)
    right->move(right->x() + std::min(overlap, grow - left), right->y());
}

// The design's places fit its captions with a few pixels to spare. A
// caption that needs more (a longer translation, a wider face), or a
// control widened to its text, pushes what follows it in its row to the
// right, so that kGap stays between them; the last control gives up width
// to stay within `right`. A row whose controls fit keeps the design's
// places.
void MakeRoomInRow(std::initializer_list<QWidget *> row, int right) {
  constexpr int kGap = 4;
  QWidget *before = nullptr;
  for (QWidget *widget : row) {
    if (before) {
      const auto *caption = qobject_cast<const QLabel *>(before);
      const int end = caption ? caption->x() + caption->fontMetrics().horizontalAdvance(caption->text())
                              : before->geometry().right() + 1;
      if (widget->x() < end + kGap)
        widget->move(end + kGap, widget->y());
    }
    before = widget;
  }
  if (before && before->geometry().right() > right)
    before->resize(std::max(right + 1 - before->x(), 0), before->height());
}

} // namespace

TMainForm::TMainForm(PrinterList &printers, PrinterDevice *printer,
                     int screenDpi, const QStringList &args, QWidget *parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::TMainForm>()),
      printers_(printers), context_{screenDpi, printer}, args_(args) {
  ui_->setupUi(this);
  SetUpControls();
  ConnectHandlers();
  RunGuarded([this] { FormCreate(); });
}

TMainForm::~TMainForm() {
  for (const QPointer<THelpWindow> &window : std::as_const(helpWindows_))
    delete window.data();
}

void TMainForm::SetUpControls() {
  setFont(WindowFont(12));
  setWindowIcon(ProgramIcon());
  // What Create made is told in the status bar, below the client area.
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  statusBar()->setSizeGripEnabled(false);
  // The client area is 668 × 494 between the menu bar and the status bar:
  // the design's 442, the printer page's row of columns and rows, and the
  // row of the poster's overlap and paper.
  resize(668, 494 + ui_->MainMenu1->sizeHint().height() +
                  statusBar()->sizeHint().height());

  QAction *n3 = ui_->File1->insertSeparator(ui_->Exit1);
  n3->setObjectName(QStringLiteral("N3"));
  QAction *n4 = ui_->Help1->insertSeparator(ui_->About1);
  n4->setObjectName(QStringLiteral("N4"));

  for (const NumberType &type : kNumberTypes) {
    ui_->cmbXtype->addItem(QString::fromUtf8(type.display));
    ui_->cmbYType->addItem(QString::fromUtf8(type.display));
  }
  for (const char *item : kStarTypeItems)
    ui_->cmbStarType->addItem(Tr("TMainForm", item));
  // The drop-down lists show no selection until the window is shown.
  for (QComboBox *list : {ui_->cmbXYFlg, ui_->cmbUDFlg, ui_->cmbXtype,
                          ui_->cmbYType, ui_->cmbStarType, ui_->cmbPrtUnit,
                          ui_->cmbWMFunit, ui_->PrinterCombo})
    list->setCurrentIndex(-1);

  for (const char *item : kSeparatorItems)
    ui_->cmbSep->addItem(QString::fromUtf8(item));
  ui_->cmbSep->setCurrentIndex(-1);
  ui_->cmbSep->setEditText(QString());
  ui_->cmbSep->setCompleter(nullptr);
  QFont separatorFont = WindowFont(12);
  separatorFont.setFixedPitch(true);
  ui_->cmbSep->setFont(separatorFont);
  new ByteLimitValidator(2, ui_->cmbSep->lineEdit());

  // The pitches take decimals: 15.875 mm, 62.5 hundredths of an inch.
  for (SpinEdit *pitch : {ui_->PrtSize, ui_->wmfSize, ui_->BMPHexSize})
    pitch->setDecimals(3);
  new HexCountRow(ui_->BMPTab, ui_->BMPXSize, ui_->BMPYSize);

  // The one control of the window without a name.
  ui_->SeparatorLabel->setObjectName(QString());

  ui_->lblSample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  // Four blanks until the first font update (a .ui file cannot hold them).
  ui_->lblSize->setText(QString(4, u' '));
  // Labels that the design leaves sized to their text.
  for (QLabel *label :
       {ui_->Label3, ui_->Label6, ui_->Label4, ui_->Label5, ui_->SeparatorLabel,
        ui_->lblSize, ui_->Label1, ui_->Label7, ui_->Label2, ui_->Label8,
        ui_->Label9, ui_->Label10, ui_->Label11, ui_->Label12, ui_->Label13,
        ui_->Label14, ui_->Label15})
    label->adjustSize();

  ui_->StarSize->installEventFilter(this);

  // The panel scrolls by its bar and the wheel, and follows the focus; it is
  // no stop of its own in the tab order, which runs through the controls.
  ui_->ScrollBox1->setFocusPolicy(Qt::NoFocus);
  // The window opens with the focus on the first control of the tab order.
  ui_->chkDrawHex->setFocus();

  posterFields_ = new PosterFields(ui_->PrinterTab, ui_->WMFTab, ui_->wmfFileName, [this] {
    RunGuarded([this] { UpdatePageCount(); });
  });
  posterFields_->PlaceInTabOrder(ui_->PrtYSize, ui_->WMFYSize);

  fntD_ = new FontDialog(this);
  FontSpec initial;
  initial.size = MulDiv(12, 72, context_.screenDpi); // 12 pixels high
  fntD_->SetFont(initial);

  const QString all = Tr("TMainForm", "すべてのファイル");
  saveDialogWmf_ = new SaveDialog(
      QStringLiteral("SaveDialogWMF"),
      {{Tr("TMainForm", "Windowsメタファイル(*.wmf)"), QStringLiteral("*.wmf"), QStringLiteral("wmf")},
       {Tr("TMainForm", "拡張Windowsメタファイル(*.emf)"), QStringLiteral("*.emf"), QStringLiteral("emf")},
       {all, QStringLiteral("*"), QString()},
       // The name's ending picks these formats too (MetafileFormatOf).
       {QStringLiteral("PDF (*.pdf)"), QStringLiteral("*.pdf"), QStringLiteral("pdf")},
       {QStringLiteral("SVG (*.svg)"), QStringLiteral("*.svg"), QStringLiteral("svg")}},
      QStringLiteral("emf"), this);
  saveDialogBmp_ = new SaveDialog(
      QStringLiteral("SaveDialogBMP"),
      {{Tr("TMainForm", "BMPファイル(*.bmp)"), QStringLiteral("*.bmp"), QStringLiteral("bmp")},
       {all, QStringLiteral("*"), QString()},
       {QStringLiteral("PNG (*.png)"), QStringLiteral("*.png"), QStringLiteral("png")}},
      QStringLiteral("bmp"), this);
}

void TMainForm::ConnectHandlers() {
  const auto guarded = [this](void (TMainForm::*handler)()) {
    return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
  };
  connect(ui_->chkUseNum, &QCheckBox::clicked, this, guarded(&TMainForm::chkUseNumClick));
  connect(ui_->chkStar, &QCheckBox::clicked, this, guarded(&TMainForm::chkStarClick));
  connect(ui_->StarUpDown, &UpDown::clicked, this, [this](UpDown::Button button) {
    RunGuarded([this, button] { StarUpDownClick(button); });
  });
  connect(ui_->FontSet, &QPushButton::clicked, this, guarded(&TMainForm::FontSetClick));
  connect(fntD_, &FontDialog::applied, this, guarded(&TMainForm::FntDApply));
  // Only a choice of the user's: selecting from code raises nothing.
  connect(ui_->PrinterCombo, &QComboBox::activated, this,
          guarded(&TMainForm::PrinterComboChange));
  connect(ui_->btnPrinterSetUp, &QPushButton::clicked, this,
          guarded(&TMainForm::btnPrinterSetUpClick));
  connect(ui_->btnFileSelect, &QPushButton::clicked, this,
          guarded(&TMainForm::btnFileSelectClick));
  connect(ui_->Button2, &QPushButton::clicked, this, guarded(&TMainForm::Button2Click));
  connect(ui_->btnPreview, &QPushButton::clicked, this, guarded(&TMainForm::btnPreviewClick));
  connect(ui_->btnExecute, &QPushButton::clicked, this, guarded(&TMainForm::btnExecuteClick));
  connect(ui_->N1, &QAction::triggered, this, guarded(&TMainForm::N1Click));
  connect(ui_->N2, &QAction::triggered, this, guarded(&TMainForm::N2Click));
  connect(ui_->Exit1, &QAction::triggered, this, guarded(&TMainForm::Exit1Click));
  connect(ui_->C1, &QAction::triggered, this, guarded(&TMainForm::C1Click));
  QAction *style = ui_->P1->addAction(Tr("TMainForm", "スタイル(&S)..."));
  style->setObjectName(QStringLiteral("StyleAction"));
  connect(style, &QAction::triggered, this, guarded(&TMainForm::StyleClick));
  connect(ui_->U1, &QAction::triggered, this, guarded(&TMainForm::U1Click));
  connect(ui_->About1, &QAction::triggered, this, guarded(&TMainForm::About1Click));
  // The preview area follows the window's size; its picture follows it.
  connect(ui_->Image1, &PreviewImage::resized, this, guarded(&TMainForm::FormResize));
  AttachCalibration(ui_->PrinterTab, ui_->PrinterCombo, printers_);
  // The page count follows what it is made of; the printer, once chosen
  // (PrinterComboChange, btnPrinterSetUpClick).
  const auto count = [this] { RunGuarded([this] { UpdatePageCount(); }); };
  for (SpinEdit *field : {ui_->PrtXSize, ui_->PrtYSize, ui_->PrtSize})
    connect(field->findChild<QLineEdit *>(), &QLineEdit::textChanged, this, count);
  connect(ui_->cmbPrtUnit, &QComboBox::currentIndexChanged, this, count);
  // The PDF poster's count follows the metafile page's sheet; it never asks
  // the printer.
  const auto pdfCount = [this] {
    RunGuarded([this] { posterFields_->ShowPdfPageCount(ReadSettings()); });
  };
  for (SpinEdit *field : {ui_->wmfXSize, ui_->WMFYSize, ui_->wmfSize})
    connect(field->findChild<QLineEdit *>(), &QLineEdit::textChanged, this, pdfCount);
  connect(ui_->cmbWMFunit, &QComboBox::currentIndexChanged, this, pdfCount);
  // The printer page's controls (the list, set-up, calibration) work on the
  // filled list.
  connect(ui_->OutPutTab, &QTabWidget::currentChanged, this, [this] {
    if (ui_->OutPutTab->currentWidget() == ui_->PrinterTab)
      RunGuarded([this] { NeedPrinterList(); });
  });
}

void TMainForm::FormCreate() {
  // The window shows the printer page unless the command line names another
  // target, and is then to print without a stall at that moment: the list is
  // filled here. A batch request to a file leaves it empty; should anything
  // come to need it, it is filled then (NeedPrinterList).
  if (!IsFileBatchRequest(args_))
    FillPrinterList();
}

void TMainForm::FillPrinterList() {
  if (printerListFilled_)
    return;
  printerListFilled_ = true;
  ui_->PrinterCombo->addItems(printers_.Names());
  ui_->PrinterCombo->setCurrentIndex(-1);
}

void TMainForm::SelectCurrentPrinter() {
  // With no printer at all there is nothing to select, and the rest still
  // runs, so that a run to a file works on a machine without printers.
  ui_->PrinterCombo->setCurrentIndex(printers_.CurrentIndex());
  if (ui_->PrinterCombo->currentIndex() >= 0)
    printers_.SetCurrentIndex(ui_->PrinterCombo->currentIndex());
}

void TMainForm::NeedPrinterList() {
  if (printerListFilled_)
    return;
  FillPrinterList();
  SelectCurrentPrinter();
}

void TMainForm::FormShow() {
  for (QComboBox *list : {ui_->cmbXYFlg, ui_->cmbUDFlg, ui_->cmbXtype,
                          ui_->cmbYType, ui_->cmbStarType, ui_->cmbWMFunit,
                          ui_->cmbPrtUnit})
    list->setCurrentIndex(0);

  if (printerListFilled_)
    SelectCurrentPrinter();

  ApplyArguments();
  FntDApply();
  chkUseNumClick();
  chkStarClick();
  // The overlap comes with the command line.
  UpdatePageCount();

  if (IsBatchRequest(args_)) {
    if (paperFault_)
      throw OutputError(*paperFault_);
    if (batchNotice_)
      if (const std::optional<QString> note = StyleNote(ReadSettings()))
        batchNotice_(*note);
    btnExecuteClick();
    // A request: the loop takes it up once the window has been shown.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  }
}

void TMainForm::UpdatePageCount() {
  const SheetSettings settings = ReadSettings();
  ShowPageCount(*ui_->lblPages, settings, context_.printer);
  posterFields_->ShowPdfPageCount(settings);
}

void TMainForm::FormResize() {
  ui_->Image1->FitPicture();
}

const QImage &TMainForm::PreviewPicture() const {
  return ui_->Image1->Picture();
}

QList<THelpWindow *> TMainForm::HelpWindows() const {
  QList<THelpWindow *> open;
  for (const QPointer<THelpWindow> &window : helpWindows_)
    if (window)
      open << window.data();
  return open;
}

void TMainForm::showEvent(QShowEvent *event) {
  if (!event->spontaneous()) {
    const QString largest = QString::number(kPrtSizeRange.max);
    WidenToShow(ui_->PrtSize, largest, ui_->Label7, ui_->cmbPrtUnit);
    WidenToShow(ui_->wmfSize, largest, ui_->Label2, ui_->cmbWMFunit);
    WidenToShow(ui_->BMPHexSize, largest, ui_->Label8, ui_->Label9);
    const int groupRight = ui_->cmbXtype->geometry().right();
    // The number's place in words ("下" and its translations).
    WidenToItems(ui_->cmbUDFlg, groupRight + 1);
    MakeRoomInRow({ui_->Label3, ui_->cmbXYFlg, ui_->Label4, ui_->cmbXtype}, groupRight);
    MakeRoomInRow({ui_->Label6, ui_->cmbUDFlg, ui_->Label5, ui_->cmbYType}, groupRight);
    // The two number styles stay one above the other.
    const int captionX = std::max(ui_->Label4->x(), ui_->Label5->x());
    const int listX = std::max(ui_->cmbXtype->x(), ui_->cmbYType->x());
    for (QLabel *caption : {ui_->Label4, ui_->Label5})
      caption->move(captionX, caption->y());
    for (QComboBox *list : {ui_->cmbXtype, ui_->cmbYType})
      list->setGeometry(listX, list->y(), groupRight + 1 - listX, list->height());
    MakeRoomInRow({ui_->Label14, ui_->PrtXSize, ui_->Label15, ui_->PrtYSize, ui_->lblPages},
                  ui_->lblPages->geometry().right());
    MakeRoomInRow({ui_->Label13, ui_->wmfXSize, ui_->Label12, ui_->WMFYSize},
                  ui_->WMFYSize->geometry().right());
    MakeRoomInRow({ui_->Label10, ui_->BMPXSize, ui_->Label11, ui_->BMPYSize},
                  ui_->BMPYSize->geometry().right());
    // The pages have their size once the window is shown (hidden pages
    // only when they are first shown: all share the visible one's size).
    for (QComboBox *units : {ui_->cmbPrtUnit, ui_->cmbWMFunit})
      WidenToItems(units, ui_->OutPutTab->currentWidget()->width());
    // The focus is shown from the start, not only after the first Tab: the
    // window is meant to be worked from the keyboard as well.
    setAttribute(Qt::WA_KeyboardFocusChange);
    FitIntoAvailableArea(this);
    const bool shown = RunGuarded([this] { FormShow(); });
    if (!shown && IsBatchRequest(args_))
      batchFailed_ = true;
  }
  QMainWindow::showEvent(event);
}

void TMainForm::closeEvent(QCloseEvent *event) {
  // Closing the main window ends the program, usage windows included.
  for (const QPointer<THelpWindow> &window : std::as_const(helpWindows_))
    if (window)
      window->close();
  QMainWindow::closeEvent(event);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ui_->StarSize && event->type() == QEvent::FocusOut &&
      IsFieldExit(static_cast<QFocusEvent *>(event)->reason()))
    RunGuarded([this] { StarSizeExit(); });
  return QMainWindow::eventFilter(watched, event);
}

} // namespace tavolin
