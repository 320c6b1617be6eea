#pragma once
// The main window's menu "Настройка": "Общие" and one item per target, each opening the settings
// dialog on its own page. The dialog is created after the main window, so the menu asks for it
// when an item is chosen.

#include <QString>

#include <functional>

class QMenu;
class QMenuBar;

namespace lorventa::config {

class TConfig;

QMenu* AddConfigMenu(QMenuBar* bar, std::function<TConfig*()> dialog);
// A target's label (0 Expedition, 1 PADS, 2 KiCad) on its menu item and on the dialog's tab.
void ApplyConfigTargetLabel(
    QMenu* menu, TConfig* dialog, int target, const QString& text, bool visible);

}  // namespace lorventa::config
