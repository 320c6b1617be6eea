#pragma once
// The main window's menu "Настройка": "Общие" and one item per target, captioned with the target's
// label, each opening the settings dialog on its own page. The dialog is created after the main
// window, so the menu asks for it when an item is chosen.

#include <functional>

class QMenu;
class QMenuBar;

namespace lorventa::config {

class TConfig;

QMenu* AddConfigMenu(QMenuBar* bar, std::function<TConfig*()> dialog);

}  // namespace lorventa::config
