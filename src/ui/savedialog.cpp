#include "savedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <memory>

namespace tavolin {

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

QFileDialog *SaveDialog::Build(QWidget *parent, const QString &fileName) const {
  auto *dialog = new QFileDialog(parent);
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
