/*
 * Switches the bitmap page between a size in pixels and a size in hexes, and carries the choice to
 * and from SheetSettings. The tick box decides: ShowChoice enables one pair of fields and disables
 * the other, while Read stores the counts, or zeros when it is unticked. Write turns positive
 * counts back into a tick.
 */
#include "hexcountrow.h"

#include "settings/bitmapsize.h"
#include "spinedit.h"
#include "settings/language.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

namespace tavolin {

HexCountRow::HexCountRow(QWidget *page, QWidget *widthField, QWidget *heightField)
    : QWidget(page), byHexes_(new QCheckBox(Tr("HexCountRow", "ヘクス数で指定(&M)"), this)),
      columns_(new SpinEdit(this)), rows_(new SpinEdit(this)), widthField_(widthField),
      heightField_(heightField) {
  setObjectName(QStringLiteral("BMPHexCount"));
  byHexes_->setObjectName(QStringLiteral("chkBMPHexes"));
  columns_->setObjectName(QStringLiteral("BMPHexColumns"));
  rows_->setObjectName(QStringLiteral("BMPHexRows"));
  for (SpinEdit *field : {columns_, rows_}) {
    field->setMinValue(kBmpHexCountRange.min);
    field->setMaxValue(kBmpHexCountRange.max);
    field->setValue(10);
  }
  for (SpinEdit *field : {columns_, rows_})
    field->setFixedSize(49, heightField->height()); // as wide as the printer's columns
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(byHexes_);
  layout->addWidget(columns_);
  layout->addWidget(new QLabel(Tr("HexCountRow", "列"), this));
  layout->addWidget(rows_);
  layout->addWidget(new QLabel(Tr("HexCountRow", "行"), this));
  // Below the width and height, across the page.
  setGeometry(8, heightField->geometry().bottom() + 3, heightField->geometry().right() - 7,
              heightField->height());
  connect(byHexes_, &QCheckBox::toggled, this, &HexCountRow::ShowChoice);
  // toggled() comes only with a change, so the initial unticked state is applied by hand.
  ShowChoice();
}

void HexCountRow::ShowChoice() {
  const bool ticked = byHexes_->isChecked();
  columns_->setEnabled(ticked);
  rows_->setEnabled(ticked);
  widthField_->setEnabled(!ticked);
  heightField_->setEnabled(!ticked);
}

void HexCountRow::Read(SheetSettings &s) const {
  // Hands back what the last Write brought, or 0 if there was none.
  s.BMPDpi = dpi_;
  s.BMPHexColumns = byHexes_->isChecked() ? columns_->value() : 0;
  s.BMPHexRows = byHexes_->isChecked() ? rows_->value() : 0;
  // The line the window copies states the size the file will have.
  if (s.BMPHexColumns > 0 && !BitmapSizeFault(s)) {
    // Reached only when the size has no fault; otherwise the width and height already in s stay.
    const BitmapPixels size = BitmapImageSize(s);
    s.BMPXSize = int(size.width);
    s.BMPYSize = int(size.height);
  }
}

void HexCountRow::Write(const SheetSettings &s) {
  dpi_ = s.BMPDpi;
  // Both counts must be positive: 12 columns with 0 rows leaves the box unticked, and the fields
  // then keep their earlier numbers.
  const bool ticked = s.BMPHexColumns > 0 && s.BMPHexRows > 0;
  byHexes_->setChecked(ticked);
  if (ticked) {
    columns_->setValue(s.BMPHexColumns);
    rows_->setValue(s.BMPHexRows);
  }
  ShowChoice();
}

} // namespace tavolin
