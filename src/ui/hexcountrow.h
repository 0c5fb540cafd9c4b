#pragma once
// The bitmap page's size by hexes: a tick box and fields for the columns
// and rows. While it is ticked the bitmap is the bounding box of those
// hexes and the width and height fields are set aside. It also keeps the
// bitmap's resolution (--dpi), which the page shows nowhere else.

#include "settings/sheetsettings.h"

#include <QWidget>

class QCheckBox;

namespace tavolin {

class SpinEdit;

class HexCountRow : public QWidget {
  Q_OBJECT

public:
  // Lies on the page below the width and height fields it sets aside.
  HexCountRow(QWidget *page, QWidget *widthField, QWidget *heightField);

  // The columns and rows when ticked (0 and 0 otherwise) and the
  // resolution; the width and height then become those of the hexes.
  void Read(SheetSettings &settings) const;
  void Write(const SheetSettings &settings);

private:
  void ShowChoice();

  QCheckBox *byHexes_;
  SpinEdit *columns_;
  SpinEdit *rows_;
  QWidget *widthField_;
  QWidget *heightField_;
  int dpi_ = 0;
};

} // namespace tavolin
