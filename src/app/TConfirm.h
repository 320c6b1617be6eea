#pragma once
// "Перезаписать?" before an export replaces an existing file: Да, Всё (no more questions for the
// rest of the export) or Нет (the export stops). Esc and the close box count as Нет: whoever
// dismisses the question has not agreed to lose the file.

#include "workflow/Host.h"

#include <QDialog>

class QLabel;

namespace lorventa {

class TConfirm : public QDialog {
  Q_OBJECT

 public:
  explicit TConfirm(QWidget* parent);

  // Shows the message in FileExist and waits for the answer.
  OverwriteAnswer Ask(const QString& message);

 private:
  QLabel* mFileExist;
};

}  // namespace lorventa
