/*
 * Builds the poster controls on the printer and metafile pages and converts them to and from a
 * PosterSettings. The overlap has a field on each page, and the two are kept equal; the paper
 * controls are enabled while the metafile name stands for a PDF. Changes to the name, paper, sides
 * or overlap end in the changed_ callback, unless writing_ is set, as it is during construction
 * and Write. Read and Write work on the controls directly, so the controls are the only store of
 * the values.
 */
#include "posterfields.h"

#include "output/fileformat.h"
#include "pagecount.h"
#include "settings/papersize.h"
#include "settings/sheetsettings.h"
#include "settings/language.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <array>

namespace tavolin {

namespace {

// The paper list: none first, the named sizes, then a size of one's own.
constexpr std::array<const char *, 5> kNamedPapers = {"A5", "A4", "A3", "Letter", "Legal"};
// Item 0 is "none" and the named papers follow from 1, so with five names the custom size is item
// 6. The items must be added in this order.
const int kCustomItem = 1 + int(kNamedPapers.size());

// unit: whether the field shows " mm" after the number; the paper's sides,
// narrower, say it in their tooltips.
QDoubleSpinBox *MillimetreField(QWidget *page, const char *name, double min, double max,
                                int decimals, bool unit = true) {
  auto *field = new QDoubleSpinBox(page);
  field->setObjectName(QString::fromLatin1(name));
  field->setRange(min, max);
  field->setDecimals(decimals);
  if (unit)
    field->setSuffix(QStringLiteral(" mm"));
  field->setAccelerated(true);
  return field;
}

// The buddy is the field that takes the focus when the caption's & shortcut is pressed.
QLabel *Caption(QWidget *page, const char *name, const QString &text, QWidget *buddy,
                int x, int y) {
  auto *label = new QLabel(text, page);
  label->setObjectName(QString::fromLatin1(name));
  label->setBuddy(buddy);
  label->move(x, y);
  label->adjustSize();
  return label;
}

} // namespace

// The metafile page is the parent and destroys this object; the controls belong to the page each
// is made on.
PosterFields::PosterFields(QWidget *printerPage, QWidget *metafilePage, QLineEdit *fileName,
                           std::function<void()> changed)
    : QObject(metafilePage), fileName_(fileName), changed_(std::move(changed)) {
  // Nothing is reported while the fields are made.
  writing_ = true;
  const QString overlapCaption = Tr("PosterFields", "のりしろ(&O)");
  const QString overlapTip =
      Tr("PosterFields", "ポスターの隣り合うページが重ねて印刷する幅（0～50 mm）");

  // Printer page, below the columns and rows.
  overlap_ = MillimetreField(printerPage, "Overlap", kOverlapMinMm, kOverlapMaxMm, 2);
  overlap_->setGeometry(80, 108, 81, 21);
  overlap_->setToolTip(overlapTip);
  Caption(printerPage, "lblOverlap", overlapCaption, overlap_, 8, 111);

  // Metafile page, below the columns and rows: the paper, then the overlap
  // and the count.
  paper_ = new QComboBox(metafilePage);
  paper_->setObjectName(QStringLiteral("cmbPaper"));
  paper_->addItem(Tr("PosterFields", "なし"));
  for (const char *name : kNamedPapers)
    paper_->addItem(QString::fromLatin1(name));
  paper_->addItem(Tr("PosterFields", "寸法指定"));
  paper_->setGeometry(56, 92, 81, 20);
  paper_->setToolTip(Tr("PosterFields", "PDF をこの用紙のページに分けて作ります（ポスター）。"
                                        "「なし」はシートの大きさの 1 ページです"));
  auto *paperLabel = Caption(metafilePage, "lblPaper", Tr("PosterFields", "用紙(&A)"), paper_, 8, 95);
  paperWidth_ = MillimetreField(metafilePage, "PaperWidth", kPaperMinSideMm, kPaperMaxSideMm, 2, false);
  paperWidth_->setGeometry(140, 92, 65, 21);
  auto *by = new QLabel(QStringLiteral("×"), metafilePage);
  by->setObjectName(QStringLiteral("lblPaperBy"));
  by->move(207, 95);
  by->adjustSize();
  paperHeight_ = MillimetreField(metafilePage, "PaperHeight", kPaperMinSideMm, kPaperMaxSideMm, 2, false);
  // Placed by the width of the "×" label, which is known only after its adjustSize above.
  paperHeight_->setGeometry(208 + by->width(), 92, 65, 21);
  // Starting sides for a custom size; Write replaces them only when it is given a paper that
  // matches no name.
  paperWidth_->setValue(210);
  paperHeight_->setValue(297);
  paperWidth_->setToolTip(Tr("PosterFields", "用紙の幅（mm、50～5000）"));
  paperHeight_->setToolTip(Tr("PosterFields", "用紙の高さ（mm、50～5000）"));

  pdfOverlap_ = MillimetreField(metafilePage, "PdfOverlap", kOverlapMinMm, kOverlapMaxMm, 2);
  pdfOverlap_->setGeometry(80, 116, 81, 21);
  pdfOverlap_->setToolTip(overlapTip);
  auto *pdfOverlapLabel =
      Caption(metafilePage, "lblPdfOverlap", overlapCaption, pdfOverlap_, 8, 119);
  pdfPages_ = new QLabel(metafilePage);
  pdfPages_->setObjectName(QStringLiteral("lblPdfPages"));
  pdfPages_->setGeometry(168, 119, 105, 17);
  pdfOnly_ = {paperLabel, paper_, paperWidth_, by, paperHeight_,
              pdfOverlapLabel, pdfOverlap_, pdfPages_};

  // Done before the signals are connected, so both overlap fields are set outright here.
  Write(PosterSettings());

  // Carries an overlap change to the other field and reports it once. If one goes from 5 to 10,
  // the other is set to 10; its own handler then finds the two equal and calls changed_. Both need
  // the same range and decimals, or the copied value could differ from the one typed.
  const auto overlapFrom = [this](QDoubleSpinBox *from, QDoubleSpinBox *to) {
    connect(from, &QDoubleSpinBox::valueChanged, this, [this, to](double value) {
      if (to->value() != value)
        to->setValue(value); // the other field calls changed_
      else if (!writing_ && changed_)
        changed_();
    });
  };
  overlapFrom(overlap_, pdfOverlap_);
  overlapFrom(pdfOverlap_, overlap_);
  connect(paper_, &QComboBox::currentIndexChanged, this, [this] { FollowPaper(); });
  for (QDoubleSpinBox *side : {paperWidth_, paperHeight_})
    connect(side, &QDoubleSpinBox::valueChanged, this, [this] {
      if (!writing_ && changed_)
        changed_();
    });
  connect(fileName_, &QLineEdit::textChanged, this, [this] { FollowFileName(); });
  // Brings the enabled state in line with the name already in the field, still without a report.
  FollowFileName();
  writing_ = false;
}

// Either overlap field would do, as they hold the same value. It is returned even without a paper,
// since the printed poster uses it too.
PosterSettings PosterFields::Read() const {
  PosterSettings poster;
  poster.overlapMm = overlap_->value();
  // A disabled list counts as no paper although its item stays chosen, so A4 is back in force once
  // the name is a PDF's again.
  if (!paper_->isEnabled() || paper_->currentIndex() <= 0)
    return poster;
  // The sides are written as text such as "210x297mm" so that custom and named sizes go through
  // the same parser. The default six significant digits are enough for 1234.56.
  if (paper_->currentIndex() == kCustomItem)
    poster.paper = ParsePaperSize(QString::number(paperWidth_->value()) + u'x' +
                                  QString::number(paperHeight_->value()) +
                                  QStringLiteral("mm"));
  else
    poster.paper = ParsePaperSize(paper_->currentText());
  return poster;
}

void PosterFields::Write(const PosterSettings &poster) {
  // The earlier value is put back at the end, not false, because the constructor calls this with
  // reports already held off.
  const bool wasWriting = writing_;
  writing_ = true;
  overlap_->setValue(poster.overlapMm);
  pdfOverlap_->setValue(poster.overlapMm);
  int item = 0;
  if (poster.paper) {
    // Custom unless a name matches the paper's text, whatever its case: "a4" selects item 2.
    item = kCustomItem;
    for (int k = 0; k < int(kNamedPapers.size()); ++k)
      if (poster.paper->text.compare(QLatin1String(kNamedPapers[k]), Qt::CaseInsensitive) == 0)
        item = 1 + k;
    if (item == kCustomItem) {
      paperWidth_->setValue(poster.paper->sizeMm.width());
      paperHeight_->setValue(poster.paper->sizeMm.height());
    }
  }
  paper_->setCurrentIndex(item);
  // Called outright because the list sends no signal when its index stays the same.
  FollowPaper();
  writing_ = wasWriting;
}

// The qualified call is needed: within the class, the member's name hides the free function.
void PosterFields::ShowPdfPageCount(const SheetSettings &settings) {
  ::tavolin::ShowPdfPageCount(*pdfPages_, settings);
}

// Each call puts its second widget after its first, so the pairs must run in the order of the
// chain.
void PosterFields::PlaceInTabOrder(QWidget *printerAfter, QWidget *metafileAfter) {
  QWidget::setTabOrder(printerAfter, overlap_);
  QWidget::setTabOrder(metafileAfter, paper_);
  QWidget::setTabOrder(paper_, paperWidth_);
  QWidget::setTabOrder(paperWidth_, paperHeight_);
  QWidget::setTabOrder(paperHeight_, pdfOverlap_);
}

// The loop enables the two sides along with the rest, so FollowPaper has to run after it to turn
// them off again for a named paper or none.
void PosterFields::FollowFileName() {
  const bool pdf = MetafileFormatOf(fileName_->text()) == MetafileFormat::Pdf;
  for (QWidget *widget : std::as_const(pdfOnly_))
    widget->setEnabled(pdf);
  // The sides are for a size of one's own alone.
  FollowPaper();
}

// Also the one place where changes of the file name and the paper list are reported, after the
// enabled state is settled, so that a Read from the callback sees the new state.
void PosterFields::FollowPaper() {
  const bool custom = paper_->isEnabled() && paper_->currentIndex() == kCustomItem;
  paperWidth_->setEnabled(custom);
  paperHeight_->setEnabled(custom);
  if (!writing_ && changed_)
    changed_();
}

} // namespace tavolin
