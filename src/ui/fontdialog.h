#pragma once
// The number font's dialog: face, style, size in points and script, with OK,
// Cancel and Apply. Font() is the dialog's font: it opens showing it, and OK
// and Apply copy the current choice into it; Apply also raises applied()
// while the dialog stays open. Cancel keeps what Apply already copied. The
// dialog always hands back a positive size (the character height).

#include "hex/numberfont.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;

namespace tavolin {

class FontDialog : public QDialog {
  Q_OBJECT

public:
  explicit FontDialog(QWidget *parent = nullptr);

  const FontSpec &Font() const { return font_; }
  void SetFont(const FontSpec &font) { font_ = font; }

  // The choice as the controls hold it now.
  FontSpec Choice() const;

  // Shows Font() and runs the dialog; true on OK.
  bool Execute();

signals:
  void applied();

public slots:
  void accept() override;

private:
  void ShowFont(const FontSpec &font);
  void UpdateSample();

  FontSpec font_;
  QListWidget *faces_;
  QComboBox *styles_;
  QComboBox *sizes_;
  QComboBox *scripts_;
  QLabel *sample_;
  QDialogButtonBox *buttons_;
};

} // namespace tavolin
