#include "printersetup.h"

#include "output/printing/qtprinting.h"
#include "qttranslations.h"
#include "settings/printerlist.h"
#include "settings/language.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>

namespace tavolin {

namespace {

// The sheet is one page at true size: the choices that would print part of
// it, or several pages shrunk onto one sheet, are taken out of the dialog.
// (Whatever is chosen, a job prints all of its page, one to a sheet.) So are
// the page margins: the sheet starts at the printable area's corner whatever
// they say. Qt names the widgets of its print dialog; the properties dialog
// with the pages-per-sheet choice and the margins is made only when opened,
// so it is caught when shown.
//
// The printer's own options (the properties' advanced page) are named by
// the printer description, usually in English only, and reach the dialog
// without translation: in Japanese the common ones are put into Japanese as
// they are shown. Only the shown texts change; Qt keeps each choice by its
// index.
class ImpositionHider : public QObject {
public:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
      HideIn(static_cast<QWidget *>(watched));
      if (CurrentLanguage() == Language::Japanese)
        InJapanese(static_cast<QWidget *>(watched));
    }
    return false;
  }

  static void InJapanese(QWidget *widget) {
    const auto japanese = [](const QString &text) {
      const QString found = FallbackJapanese(text.toUtf8().constData());
      return found.isEmpty() ? text : found;
    };
    if (auto *label = qobject_cast<QLabel *>(widget)) {
      label->setText(japanese(label->text()));
    } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
      group->setTitle(japanese(group->title()));
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
      for (int i = 0; i < combo->count(); ++i)
        combo->setItemText(i, japanese(combo->itemText(i)));
    }
  }

  static void HideIn(QWidget *dialog) {
    for (const char *name : {"gbPrintRange", "pageSetLabel", "pageSetCombo",
                             "pagesPerSheetButtonGroup"})
      if (auto *w = dialog->findChild<QWidget *>(QLatin1String(name)))
        w->hide();
    // The four margin fields share a group box of their own.
    for (const char *name : {"topMargin", "leftMargin", "rightMargin", "bottomMargin"})
      if (auto *field = dialog->findChild<QWidget *>(QLatin1String(name))) {
        auto *group = qobject_cast<QGroupBox *>(field->parentWidget());
        (group ? static_cast<QWidget *>(group) : field)->hide();
      }
  }
};

bool RunDialog(QWidget *parent, QPrinter &printer) {
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(Tr("PrinterSetUp", "プリンタの設定"));
  // Page range, selection and printing to a file are not offered.
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize |
                    QAbstractPrintDialog::PrintCollateCopies);
  ImpositionHider::HideIn(&dialog);
  ImpositionHider hider;
  qApp->installEventFilter(&hider);
  struct Uninstall {
    ImpositionHider &hider;
    ~Uninstall() { qApp->removeEventFilter(&hider); }
  } uninstall{hider};
  // Nothing is printed here: the confirming button says so.
  if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
    if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
      ok->setText(QStringLiteral("OK"));
  return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool RunPrinterSetUp(QWidget *parent, PrinterList &printers) {
  // The real printing system keeps the current printer with its paper,
  // orientation and copies, which the dialog edits in place.
  if (auto *printing = dynamic_cast<QtPrinting *>(&printers)) {
    if (!RunDialog(parent, printing->CurrentPrinter()))
      return false;
    printing->AdoptPrinter(printing->CurrentPrinter());
    return true;
  }
  QPrinter printer(QPrinter::HighResolution);
  const QStringList names = printers.Names();
  const int current = printers.CurrentIndex();
  if (current >= 0 && current < names.size())
    printer.setPrinterName(names[current]);
  if (!RunDialog(parent, printer))
    return false;
  const int chosen = names.indexOf(printer.printerName());
  if (chosen >= 0)
    printers.SetCurrentIndex(chosen);
  return true;
}

} // namespace tavolin
