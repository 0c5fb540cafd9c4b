/*
 * Builds the form from a starting SheetStyle and keeps style_ in step with the widgets. The
 * widgets' change signals lead to Changed(), which reads the widgets back into style_ and passes
 * the result to the callback. The colours take another path: they live in style_ alone,
 * SetColour() writes them there and the buttons just display them. The constructor fills in the
 * starting values before it connects the change signals, so opening the dialog reports no change.
 * OK goes through accept(), which can keep the dialog open once a sheet has been set.
 */
#include "styledialog.h"

#include "failurereport.h"
#include "output/outputerror.h"
#include "settings/stylearguments.h"
#include "settings/language.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace tavolin {

namespace {

// The unit list: its items in the order of WidthUnit.
const char *const kUnitItems[] = {QT_TRANSLATE_NOOP("StyleDialog", "既定（最も細い線）"), "mm", "pt",
                                  "px"};
// Indexed by the colour number that SetColour() and PickColour() take, so the order must match the
// colours arrays in those methods and in ShowColours().
const char *const kColourNames[] = {
    QT_TRANSLATE_NOOP("StyleDialog", "線の色"), QT_TRANSLATE_NOOP("StyleDialog", "番号の色"),
    QT_TRANSLATE_NOOP("StyleDialog", "マークの色"), QT_TRANSLATE_NOOP("StyleDialog", "背景の色")};
// The layout list: its items in the order of kHexLayouts, each with the
// name the command line takes.
const char *const kLayoutItems[] = {
    QT_TRANSLATE_NOOP("StyleDialog", "上辺が平ら・奇数列を半分下げる"),
    QT_TRANSLATE_NOOP("StyleDialog", "上辺が平ら・偶数列を半分下げる"),
    QT_TRANSLATE_NOOP("StyleDialog", "上が尖る・奇数行を半分右へ"),
    QT_TRANSLATE_NOOP("StyleDialog", "上が尖る・偶数行を半分右へ")};

// Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x336699 gives 51, 102 and 153.
QColor ToQColor(Rgb c) {
  return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, OpacityOf(c));
}

// Packs the channels in the order ToQColor() unpacks them, so a colour passes through the picker
// and back with its channels in place.
Rgb FromQColor(const QColor &c) {
  return WithOpacity(Rgb(c.red()) << 16 | Rgb(c.green()) << 8 | Rgb(c.blue()), c.alpha());
}

} // namespace

// The parameter style supplies the widgets' starting values, while the copy in style_ takes the
// later changes. changed may be empty; Changed() tests for that.
StyleDialog::StyleDialog(const SheetStyle &style,
                         std::function<void(const SheetStyle &)> changed, QWidget *parent)
    : QDialog(parent), style_(style), changed_(std::move(changed)) {
  setWindowTitle(Tr("StyleDialog", "スタイル"));
  auto *form = new QFormLayout;

  layout_ = new QComboBox;
  layout_->setObjectName(QStringLiteral("cmbLayout"));
  for (std::size_t i = 0; i < kHexLayouts.size(); ++i) {
    // An item's index equals its index in kHexLayouts; Changed() relies on this to turn the
    // current index back into a layout.
    layout_->addItem(Tr("StyleDialog", "%1（%2）")
                         .arg(Tr("StyleDialog", kLayoutItems[i]), HexLayoutName(kHexLayouts[i])));
    if (kHexLayouts[i] == style.layout)
      layout_->setCurrentIndex(int(i));
  }
  form->addRow(Tr("StyleDialog", "ヘクスの並べ方"), layout_);

  auto *widthRow = new QHBoxLayout;
  width_ = new QDoubleSpinBox;
  width_->setDecimals(2);
  // The range is set before the value because the spin box clamps at once: with its default
  // maximum of 99.99, a width of 120 would be cut down.
  width_->setRange(0, 10000);
  width_->setSingleStep(0.1);
  width_->setValue(style.lineWidth.value);
  widthUnit_ = new QComboBox;
  widthUnit_->setObjectName(QStringLiteral("cmbWidthUnit"));
  for (const char *item : kUnitItems)
    widthUnit_->addItem(Tr("StyleDialog", item));
  widthUnit_->setCurrentIndex(int(style.lineWidth.unit));
  // The thinnest line has no width to edit. Changed() applies the same rule when the unit is
  // switched.
  width_->setEnabled(!style.lineWidth.IsThinnest());
  widthRow->addWidget(width_);
  widthRow->addWidget(widthUnit_);
  form->addRow(Tr("StyleDialog", "線の太さ"), widthRow);

  for (int i = 0; i < 4; ++i) {
    colourButtons_[i] = new QPushButton;
    colourButtons_[i]->setObjectName(QStringLiteral("colour%1").arg(i));
    // i is captured by value, as the loop variable is gone by the time a button is clicked.
    connect(colourButtons_[i], &QPushButton::clicked, this, [this, i] { PickColour(i); });
    if (i < 3) {
      form->addRow(Tr("StyleDialog", kColourNames[i]), colourButtons_[i]);
    } else {
      auto *row = new QHBoxLayout;
      transparent_ = new QCheckBox(Tr("StyleDialog", "なし（透明）"));
      transparent_->setChecked(style.transparent);
      row->addWidget(colourButtons_[i]);
      row->addWidget(transparent_);
      form->addRow(Tr("StyleDialog", kColourNames[i]), row);
    }
  }

  // use and spin are references to the member pointers, so the widgets made here end up in the
  // members the caller names. An empty value gives an unchecked box and a disabled field showing
  // 1; a value of 5 gives a checked box and an enabled field showing 5.
  const auto numberRow = [&](const QString &label, const std::optional<int> &value,
                             QCheckBox *&use, QSpinBox *&spin) {
    auto *row = new QHBoxLayout;
    use = new QCheckBox(Tr("StyleDialog", "指定する"));
    use->setChecked(value.has_value());
    spin = new QSpinBox;
    // The full int range lets the field show a stored number unclamped; the default range ends at
    // 99.
    spin->setRange(INT_MIN, INT_MAX);
    spin->setValue(value.value_or(1));
    spin->setEnabled(value.has_value());
    row->addWidget(use);
    row->addWidget(spin);
    form->addRow(label, row);
  };
  numberRow(Tr("StyleDialog", "最初の列の番号"), style.firstColumn, useFirstColumn_, firstColumn_);
  numberRow(Tr("StyleDialog", "最初の行の番号"), style.firstRow, useFirstRow_, firstRow_);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // accept() is virtual, so this connection runs the override below with its check of the numbers.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto *layout = new QVBoxLayout(this);
  // The form's widgets were made without a parent; joining the dialog's own layout gives them to
  // the dialog, which then deletes them.
  layout->addLayout(form);
  layout->addWidget(buttons);

  // Changed() reads all the widgets connected here, so none may call it before the last one
  // exists.
  connect(layout_, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
  connect(width_, &QDoubleSpinBox::valueChanged, this, [this] { Changed(); });
  connect(widthUnit_, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
  connect(transparent_, &QCheckBox::toggled, this, [this] { Changed(); });
  for (QCheckBox *box : {useFirstColumn_, useFirstRow_})
    connect(box, &QCheckBox::toggled, this, [this] { Changed(); });
  for (QSpinBox *spin : {firstColumn_, firstRow_})
    connect(spin, &QSpinBox::valueChanged, this, [this] { Changed(); });
  ShowColours();
}

SheetStyle StyleDialog::Style() const { return style_; }

// Checks the columns first and then the rows, and stops at the first fault. Without a sheet there
// is nothing to check against and OK closes the dialog directly.
void StyleDialog::accept() {
  if (sheet_) {
    // The check needs the sheet with the dialog's current look, so the look goes into a copy and
    // sheet_ stays as it was set.
    SheetSettings sheet = *sheet_;
    sheet.Style = style_;
    for (const bool columns : {true, false})
      if (const std::optional<QString> fault =
              FirstNumberFault(sheet, columns, FaultNaming::Field)) {
        ReportFailure(OutputError(*fault));
        QSpinBox *field = columns ? firstColumn_ : firstRow_;
        field->setFocus(Qt::OtherFocusReason);
        // With the number selected, typing replaces it.
        field->selectAll();
        return;
      }
  }
  QDialog::accept();
}

// index must be 0 to 3, since it picks the array element directly.
void StyleDialog::SetColour(int index, Rgb color) {
  Rgb *colours[] = {&style_.lineColor, &style_.textColor, &style_.markColor,
                    &style_.background};
  *colours[index] = color;
  // The colour is stored before this because unchecking a checked box emits toggled, which runs
  // Changed() at once. The callback is then called twice, both times with the new colour.
  if (index == 3)
    transparent_->setChecked(false); // a colour chosen is a colour shown
  ShowColours();
  Changed();
}

void StyleDialog::PickColour(int index) {
  const Rgb colours[] = {style_.lineColor, style_.textColor, style_.markColor,
                         style_.background};
  const QColor chosen = QColorDialog::getColor(
      ToQColor(colours[index]), this, Tr("StyleDialog", kColourNames[index]),
      QColorDialog::ShowAlphaChannel);
  // A cancelled picker returns an invalid colour, which leaves the look alone and calls nothing.
  if (chosen.isValid())
    SetColour(index, FromQColor(chosen));
}

void StyleDialog::ShowColours() {
  const Rgb colours[] = {style_.lineColor, style_.textColor, style_.markColor,
                         style_.background};
  for (int i = 0; i < 4; ++i) {
    colourButtons_[i]->setText(ColourText(colours[i]));
    // The text colour follows the brightness of the background, with opacity masked out. Pure blue
    // has a qGray of 39 and gets white text; yellow has 215 and gets black.
    colourButtons_[i]->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2")
            .arg(ColourText(colours[i]).left(7),
                 qGray(int(colours[i] & 0xFFFFFF)) < 128 ? QStringLiteral("white")
                                                         : QStringLiteral("black")));
  }
}

void StyleDialog::Changed() {
  // currentIndex() is -1 when nothing is selected; the max turns that into the first layout before
  // the cast to an unsigned index.
  style_.layout = kHexLayouts[std::size_t(std::max(layout_->currentIndex(), 0))];
  const auto unit = WidthUnit(widthUnit_->currentIndex());
  width_->setEnabled(unit != WidthUnit::Thinnest);
  // Thinnest drops the number from style_ but not from width_, so switching from mm to thinnest
  // and back restores the typed width.
  style_.lineWidth = unit == WidthUnit::Thinnest ? LineWidth()
                                                 : LineWidth{width_->value(), unit};
  style_.transparent = transparent_->isChecked();
  firstColumn_->setEnabled(useFirstColumn_->isChecked());
  firstRow_->setEnabled(useFirstRow_->isChecked());
  // An unchecked box means no number of one's own. The field keeps what it showed, so checking the
  // box again brings it back.
  style_.firstColumn = useFirstColumn_->isChecked()
                           ? std::optional<int>(firstColumn_->value())
                           : std::nullopt;
  style_.firstRow =
      useFirstRow_->isChecked() ? std::optional<int>(firstRow_->value()) : std::nullopt;
  // Calling an empty std::function would throw.
  if (changed_)
    changed_(style_);
}

} // namespace tavolin
