#include "savedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <functional>
#include <memory>

namespace tavolin {

namespace {

// Qt's own file dialog, whose Save gives the typed name the chosen filter's
// ending before it asks about overwriting, so that the question concerns
// the file that will be written.
class EndingFileDialog : public QFileDialog {
public:
  using Ending = std::function<QString(const QString &typed, const QString &nameFilter)>;

  EndingFileDialog(QWidget *parent, Ending ending)
      : QFileDialog(parent), ending_(std::move(ending)) {}

  void accept() override {
    // The field holds the name as typed, possibly with a folder before it;
    // selectFile() would leave a focused field alone.
    auto *field = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QStringList chosen = selectedFiles();
    if (field != nullptr && chosen.size() == 1 && !QFileInfo(chosen.front()).isDir()) {
      const QString ended = ending_(field->text(), selectedNameFilter());
      if (ended != field->text())
        field->setText(ended);
    }
    QFileDialog::accept();
  }

private:
  Ending ending_;
};

} // namespace

QString WithFilterEnding(const QString &fileName, const SaveFilter &filter) {
  const QString ending = filter.pattern.startsWith(QStringLiteral("*."))
                             ? filter.pattern.mid(1)
                             : QString();
  const QString name = QFileInfo(fileName).fileName();
  if (ending.isEmpty() || filter.extension.isEmpty() || name.isEmpty() ||
      name.endsWith(ending, Qt::CaseInsensitive))
    return fileName;
  return fileName + (fileName.endsWith(u'.') ? QString() : QStringLiteral(".")) +
         filter.extension;
}

SaveDialog::SaveDialog(const QString &objectName, QList<SaveFilter> filters,
                       QString defaultExtension, QObject *parent)
    : QObject(parent), filters_(std::move(filters)),
      defaultExtension_(std::move(defaultExtension)) {
  setObjectName(objectName);
}

QStringList SaveDialog::NameFilters() const {
  // Qt reads the pattern from the parentheses; a name that carries none
  // gets its pattern appended.
  QStringList names;
  for (const SaveFilter &filter : filters_)
    names << (filter.name.contains(u'(') ? filter.name
                                         : filter.name + QStringLiteral(" (") + filter.pattern + u')');
  return names;
}

QString SaveDialog::ExtensionFor(const QString &nameFilter) const {
  const int index = int(NameFilters().indexOf(nameFilter));
  if (index >= 0 && !filters_[index].extension.isEmpty())
    return filters_[index].extension;
  return defaultExtension_;
}

QString SaveDialog::EndedAsChosen(const QString &typed, const QString &nameFilter) const {
  const int index = int(NameFilters().indexOf(nameFilter));
  return index < 0 ? typed : WithFilterEnding(typed, filters_[index]);
}

QFileDialog *SaveDialog::Build(QWidget *parent, const QString &fileName) const {
  auto *dialog = new EndingFileDialog(parent, [this](const QString &typed, const QString &filter) {
    return EndedAsChosen(typed, filter);
  });
  // The platform's own dialog would save without asking this one about the
  // ending.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setObjectName(objectName());
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  const QStringList names = NameFilters();
  dialog->setNameFilters(names);
  dialog->selectNameFilter(names.value(filterIndex_));
  dialog->setDefaultSuffix(ExtensionFor(names.value(filterIndex_)));
  QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                   [this, dialog](const QString &filter) {
                     dialog->setDefaultSuffix(ExtensionFor(filter));
                   });
  const QFileInfo info(fileName);
  dialog->setDirectory(fileName.isEmpty() ? QDir::currentPath() : info.absolutePath());
  if (!fileName.isEmpty())
    dialog->selectFile(info.fileName());
  return dialog;
}

std::optional<QString> SaveDialog::Execute(QWidget *parent, const QString &fileName) {
  std::unique_ptr<QFileDialog> dialog(Build(parent, fileName));
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
    return std::nullopt;
  filterIndex_ = std::max(0, int(NameFilters().indexOf(dialog->selectedNameFilter())));
  return dialog->selectedFiles().front();
}

} // namespace tavolin
