#pragma once
// The poster's settings on the output pages. The overlap that neighbouring
// pages share stands beside the printer's columns and rows, and again on
// the metafile page (one setting: both fields show it). The metafile page
// also has the paper of a PDF poster (none, a named size, or width by
// height) with the page count it makes; paper, overlap and count there are
// greyed out unless the file name ends in ".pdf", and the paper is then not
// in effect.

#include "settings/postersettings.h"

#include <QObject>
#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tavolin {

struct SheetSettings;

class PosterFields : public QObject {
public:
  // The fields are made on the two pages; changed is called after each
  // change of theirs and of the file name.
  PosterFields(QWidget *printerPage, QWidget *metafilePage, QLineEdit *fileName,
               std::function<void()> changed);

  // The settings as the fields show them: the paper only for a ".pdf" name.
  PosterSettings Read() const;
  void Write(const PosterSettings &poster);

  // The count beside the paper, for the settings' metafile sheet.
  void ShowPdfPageCount(const SheetSettings &settings);

  // The window's tab order: the printer page's field comes after `after`;
  // the metafile page's fields after `metafileAfter`.
  void PlaceInTabOrder(QWidget *printerAfter, QWidget *metafileAfter);

private:
  void FollowFileName();
  void FollowPaper();

  QLineEdit *fileName_;
  std::function<void()> changed_;
  QDoubleSpinBox *overlap_;
  QComboBox *paper_;
  QDoubleSpinBox *paperWidth_;
  QDoubleSpinBox *paperHeight_;
  QDoubleSpinBox *pdfOverlap_;
  QLabel *pdfPages_;
  QList<QWidget *> pdfOnly_; // greyed out for the other formats
  bool writing_ = false;
};

} // namespace tavolin
