#pragma once
// A save-file dialog for one output name: its filter entries, the default
// extension, the question before an existing file is overwritten. Each run
// opens a fresh dialog on the name given (empty, relative or absolute) and
// with the filter entry last confirmed.

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QFileDialog;
class QWidget;

namespace tavolin {

struct SaveFilter {
  QString name;       // shown in the list, e.g. "BMPファイル(*.bmp)"
  QString pattern;    // "*.bmp"; "*" for all files
  QString extension;  // appended to a name typed without one; empty: the default
};

// The name with the filter's ending appended when the filter names one
// format (its pattern is not "*") and the name's last part does not already
// end in it, in any case: "PDF (*.pdf)" turns "plan v1.2" into
// "plan v1.2.pdf", where the dot alone would otherwise pass for an ending.
QString WithFilterEnding(const QString &fileName, const SaveFilter &filter);

class SaveDialog : public QObject {
  Q_OBJECT

public:
  SaveDialog(const QString &objectName, QList<SaveFilter> filters,
             QString defaultExtension, QObject *parent = nullptr);

  // The full path the user confirmed, or nothing on Cancel.
  std::optional<QString> Execute(QWidget *parent, const QString &fileName);

  // Builds the dialog Execute() runs, ready to exec().
  QFileDialog *Build(QWidget *parent, const QString &fileName) const;

  // The filter entry last confirmed.
  int FilterIndex() const { return filterIndex_; }

private:
  QStringList NameFilters() const;
  QString ExtensionFor(const QString &nameFilter) const;
  // The typed name made to end as the chosen filter entry says.
  QString EndedAsChosen(const QString &typed, const QString &nameFilter) const;

  QList<SaveFilter> filters_;
  QString defaultExtension_;
  int filterIndex_ = 0;
};

} // namespace tavolin
