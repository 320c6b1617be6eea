#pragma once
// "Напоминание" before an Expedition save: the partition name of the central library with the
// box "Не напоминать", in a small tool window with no close box, centred on the main window.
// Ask answers the main window's Host::AskPartitionName.

#include "workflow/Host.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;

namespace lorventa::config {

class TAskCentrLib : public QDialog {
  Q_OBJECT

 public:
  explicit TAskCentrLib(QWidget* parent);

  // Shows the name (CP1251) with "Не напоминать" cleared and returns, however the dialog is
  // closed, what it then holds.
  PartitionNameAnswer Ask(const std::string& name);

 private:
  QLineEdit* mLibrarySymbolDir;
  QCheckBox* mOffRemember;
};

}  // namespace lorventa::config
