/*
 * Builds the font dialog's controls and translates between them and a FontSpec. ShowFont writes
 * the spec into the controls, Choice reads it back, and UpdateSample draws the sample from Choice
 * whenever the face, style or size changes. The controls hold only a draft; font_ takes it over on
 * OK or Apply. Execute fills the controls before it runs the dialog, which a bare exec() would not
 * do.
 */
#include "fontdialog.h"

#include "output/raster/textfont.h"
#include "settings/language.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>

namespace tavolin {

namespace {

// Style entries: bit 0 italic, bit 1 bold.
constexpr const char *kStyles[] = {
    QT_TRANSLATE_NOOP("FontDialog", "標準"), QT_TRANSLATE_NOOP("FontDialog", "斜体"),
    QT_TRANSLATE_NOOP("FontDialog", "太字"), QT_TRANSLATE_NOOP("FontDialog", "太字 斜体")};
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The charset travels as the list entry's data, so reading a choice does not depend on the
// translated name.
struct Script {
  int charset;
  const char *name;
};
constexpr Script kScripts[] = {{kShiftJisCharset, QT_TRANSLATE_NOOP("FontDialog", "日本語")},
                               {0, QT_TRANSLATE_NOOP("FontDialog", "欧文")}};

} // namespace

FontDialog::FontDialog(QWidget *parent)
    : QDialog(parent), faces_(new QListWidget(this)),
      styles_(new QComboBox(this)), sizes_(new QComboBox(this)),
      scripts_(new QComboBox(this)), sample_(new QLabel(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok |
                                        QDialogButtonBox::Cancel |
                                        QDialogButtonBox::Apply,
                                    this)) {
  setObjectName(QStringLiteral("FntD"));
  setWindowTitle(Tr("FontDialog", "フォント"));
  faces_->setObjectName(QStringLiteral("faceList"));
  styles_->setObjectName(QStringLiteral("styleCombo"));
  sizes_->setObjectName(QStringLiteral("sizeCombo"));
  scripts_->setObjectName(QStringLiteral("scriptCombo"));
  sample_->setObjectName(QStringLiteral("sampleLabel"));

  faces_->addItems(QFontDatabase::families());
  for (const char *style : kStyles)
    styles_->addItem(Tr("FontDialog", style));
  // Sizes outside the list can be typed; NoInsert keeps them from being added to it.
  sizes_->setEditable(true);
  sizes_->setInsertPolicy(QComboBox::NoInsert);
  for (int size : kSizes)
    sizes_->addItem(QString::number(size));
  for (const Script &script : kScripts)
    scripts_->addItem(Tr("FontDialog", script.name), script.charset);

  sample_->setText(Tr("FontDialog", "AaBbYyZz あア亜"));
  sample_->setAlignment(Qt::AlignCenter);
  sample_->setFrameShape(QFrame::StyledPanel);
  sample_->setMinimumSize(240, 64);

  const auto caption = [this](const char *text, QWidget *buddy) {
    auto *label = new QLabel(Tr("FontDialog", text), this);
    label->setBuddy(buddy); // the mnemonic moves the focus there
    return label;
  };
  auto *grid = new QGridLayout(this);
  grid->addWidget(caption(QT_TRANSLATE_NOOP("FontDialog", "フォント名(&F):"), faces_), 0, 0);
  grid->addWidget(caption(QT_TRANSLATE_NOOP("FontDialog", "スタイル(&Y):"), styles_), 0, 1);
  grid->addWidget(caption(QT_TRANSLATE_NOOP("FontDialog", "サイズ(&S):"), sizes_), 0, 2);
  // The face list spans rows 1 to 4. Row 4 holds nothing else and takes the stretch, so the
  // controls on the right stay together at the top.
  grid->addWidget(faces_, 1, 0, 4, 1);
  grid->addWidget(styles_, 1, 1);
  grid->addWidget(sizes_, 1, 2);
  grid->addWidget(caption(QT_TRANSLATE_NOOP("FontDialog", "文字セット(&R):"), scripts_), 2, 1);
  grid->addWidget(scripts_, 3, 1);
  grid->setRowStretch(4, 1);
  grid->addWidget(sample_, 5, 0, 1, 3);
  grid->addWidget(buttons_, 6, 0, 1, 3);

  connect(buttons_, &QDialogButtonBox::accepted, this, &FontDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &FontDialog::reject);
  connect(buttons_->button(QDialogButtonBox::Apply), &QPushButton::clicked,
          this, [this] {
            // Copied before the signal, so that a slot calling Font() gets the new choice.
            font_ = Choice();
            emit applied();
          });
  connect(faces_, &QListWidget::currentRowChanged, this, [this] { UpdateSample(); });
  connect(styles_, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
  connect(sizes_, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
}

// Starts from font_, so a part that the controls cannot supply keeps its former value.
FontSpec FontDialog::Choice() const {
  FontSpec choice = font_;
  if (const QListWidgetItem *face = faces_->currentItem())
    choice.face = face->text();
  // No selection is index -1, whose bits are all set and would read as bold italic; it counts as 0
  // instead. Index 2 gives bold alone, index 3 both.
  const int style = styles_->currentIndex() < 0 ? 0 : styles_->currentIndex();
  choice.italic = style & 1;
  choice.bold = style & 2;
  bool ok = false;
  // Text such as "10.5" or an empty field fails to convert. The size then falls back to that of
  // font_ without its sign: -12 gives 12, and 0 gives 9.
  const int size = sizes_->currentText().trimmed().toInt(&ok);
  if (ok && size > 0)
    choice.size = size;
  else
    choice.size = std::abs(font_.size) > 0 ? std::abs(font_.size) : 9;
  if (scripts_->currentIndex() >= 0)
    choice.charset = scripts_->currentData().toInt();
  return choice;
}

bool FontDialog::Execute() {
  // Overwrites whatever a cancelled run left in the controls.
  ShowFont(font_);
  return exec() == QDialog::Accepted;
}

void FontDialog::accept() {
  // Must precede QDialog::accept(), which ends exec() and lets the caller read Font().
  font_ = Choice();
  QDialog::accept();
}

void FontDialog::ShowFont(const FontSpec &font) {
  // The face may be a name the font database only knows by substitution;
  // it is offered as it stands.
  QList<QListWidgetItem *> found = faces_->findItems(font.face, Qt::MatchExactly);
  if (found.isEmpty()) {
    // An inserted face stays in the list for later runs, so a second showing finds it and adds no
    // duplicate.
    faces_->insertItem(0, font.face);
    found = faces_->findItems(font.face, Qt::MatchExactly);
  }
  faces_->setCurrentItem(found.front());
  faces_->scrollToItem(found.front());
  // The reverse of the bit test in Choice: italic adds 1, bold adds 2.
  styles_->setCurrentIndex((font.italic ? 1 : 0) | (font.bold ? 2 : 0));
  sizes_->setEditText(QString::number(std::abs(font.size)));
  int script = scripts_->findData(font.charset);
  // A charset without an entry gets one named by its number, so that OK hands it back unchanged.
  if (script < 0) {
    scripts_->addItem(QString::number(font.charset), font.charset);
    script = scripts_->count() - 1;
  }
  scripts_->setCurrentIndex(script);
  // The controls signal only real changes, so a font equal to the one last shown would otherwise
  // leave the sample as it was.
  UpdateSample();
}

void FontDialog::UpdateSample() {
  FontSpec choice = Choice();
  sample_->setFont(QtFontFor(choice, logicalDpiY()));
}

} // namespace tavolin
