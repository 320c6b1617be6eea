#pragma once
// The open and save dialogs behind one small interface, so tests can answer them with paths. The
// Qt implementation uses Qt's own dialogs, which look and behave the same on every desktop.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace lorventa {

struct SaveDialogRequest {
  QString fileName;     // the name the dialog starts with (a full path or a bare name)
  QStringList filters;  // "Description (*.a *.b)", in the order shown
  int selectedFilter;   // position in filters of the type shown first
};

struct SaveDialogAnswer {
  QString path;
  int selectedFilter;  // position in the request's filters at the moment the dialog closed
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  virtual std::optional<QString> OpenLibraryFile(QWidget* parent, const QString& filter) = 0;
  virtual std::optional<SaveDialogAnswer> SaveFile(QWidget* parent,
                                                   const SaveDialogRequest& request) = 0;
};

class QtFileDialogs : public FileDialogs {
 public:
  std::optional<QString> OpenLibraryFile(QWidget* parent, const QString& filter) override;
  std::optional<SaveDialogAnswer> SaveFile(QWidget* parent,
                                           const SaveDialogRequest& request) override;

 private:
  QString mOpenFolder;  // where the open dialog was last answered
};

// "Description|*.a;*.b|Other|*.c" -> "Description (*.a *.b);;Other (*.c)".
QString QtFilter(const QString& descriptionAndPatterns);

}  // namespace lorventa
