#pragma once
// "Выйти из программы?" with Да and Нет; anything but Да keeps the program running.

#include <QDialog>

namespace lorventa {

class TExitConfirm : public QDialog {
  Q_OBJECT

 public:
  explicit TExitConfirm(QWidget* parent);

  bool Ask();
};

}  // namespace lorventa
