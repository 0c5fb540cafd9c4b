#pragma once
// The "スタイル" dialog: the sheet's look (the layout of the hexes, line
// width and colours, the background or none, the first column and row
// numbers). Every change is
// handed on at once, so that the window's preview follows it; Cancel hands
// back the look the dialog opened with.

#include "settings/sheetstyle.h"

#include <QDialog>
#include <functional>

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

  // The colour buttons, for tests: line, text, mark, background.
  QPushButton *ColourButton(int index) const { return colourButtons_[index]; }
  // Sets the colour of one of the buttons, as the picker does.
  void SetColour(int index, Rgb color);

private:
  void Changed();
  void PickColour(int index);
  void ShowColours();

  SheetStyle style_;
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
