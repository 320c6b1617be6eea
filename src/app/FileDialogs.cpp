/*
 * Turns a filter string into Qt's notation and asks the person for a file to open or a path to
 * save to. Both dialogs run modally and answer with nullopt when cancelled or left without a file.
 * The open dialog remembers its folder between calls through mOpenFolder, while the save dialog
 * takes its starting name and filter from the request.
 */
#include "app/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace lorventa {

QString QtFilter(const QString& descriptionAndPatterns) {
  const QStringList parts = descriptionAndPatterns.split(u'|');
  if (parts.size() < 2) {
    return descriptionAndPatterns;
  }
  QStringList filters;
  // Parts are taken in pairs, and a description left without patterns is dropped: three parts give
  // one filter.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
    }
    filters << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return filters.join(QStringLiteral(";;"));
}

std::optional<QString> QtFileDialogs::OpenLibraryFile(QWidget* parent, const QString& filter) {
  QFileDialog dialog(parent, QString(), mOpenFolder, filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setObjectName(QStringLiteral("OpenDialog1"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  const QString chosen = dialog.selectedFiles().front();
  // Stored only after an accepted answer, so cancelling leaves the next dialog's starting folder
  // as it was.
  mOpenFolder = QFileInfo(chosen).absolutePath();
  return chosen;
}

std::optional<SaveDialogAnswer> QtFileDialogs::SaveFile(QWidget* parent,
                                                        const SaveDialogRequest& request) {
  QFileDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("SaveDialog1"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The exports ask before each file they replace, with "Всё" for the rest of the run.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(request.filters);
  // A position outside the list, such as -1, leaves the dialog's own choice of type.
  if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size()) {
    dialog.selectNameFilter(request.filters[request.selectedFilter]);
  }
  const QFileInfo start(request.fileName);
  if (start.isAbsolute()) {
    dialog.setDirectory(start.absolutePath());
  }
  dialog.selectFile(start.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  // The position is -1 if the dialog's filter is not found in the request.
  return SaveDialogAnswer{dialog.selectedFiles().front(),
                          static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter()))};
}

}  // namespace lorventa
