#pragma once
// The "スタイル" dialog: the sheet's look (the layout of the hexes, line
// width and colours, the background or none, the first column and row
// numbers). Every change is
// handed on at once, so that the window's preview follows it; Cancel hands
// back the look the dialog opened with.

#include "settings/sheetsettings.h"
#include "settings/sheetstyle.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace tavolin {

class StyleDialog : public QDialog {
public:
  // changed is called with the dialog's look after each change.
  StyleDialog(const SheetStyle &style, std::function<void(const SheetStyle &)> changed,
              QWidget *parent = nullptr);

  SheetStyle Style() const;

  // The sheet the look is for. OK then checks the first numbers against its
  // number types and counts: one that cannot be shown is reported, naming
  // the dialog's field, which takes the focus, and the dialog stays open.
  void SetSheet(const SheetSettings &sheet) { sheet_ = sheet; }
  void accept() override;

  // The colour buttons, for tests: line, text, mark, background.
  QPushButton *ColourButton(int index) const { return colourButtons_[index]; }
  // Sets the colour of one of the buttons, as the picker does.
  void SetColour(int index, Rgb color);

private:
  void Changed();
  void PickColour(int index);
  void ShowColours();

  SheetStyle style_;
  std::optional<SheetSettings> sheet_;
  std::function<void(const SheetStyle &)> changed_;
  QComboBox *layout_ = nullptr;
  QComboBox *widthUnit_ = nullptr;
  QDoubleSpinBox *width_ = nullptr;
  QPushButton *colourButtons_[4] = {};
  QCheckBox *transparent_ = nullptr;
  QCheckBox *useFirstColumn_ = nullptr;
  QSpinBox *firstColumn_ = nullptr;
  QCheckBox *useFirstRow_ = nullptr;
  QSpinBox *firstRow_ = nullptr;
};

} // namespace tavolin
