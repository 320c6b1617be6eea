#pragma once
// The pieces the three target pages share: the same kinds of setting under each target's prefix
// (MG_, PS_, KI_), and the target's tables as the per-target settings name them. Layout only.

#include "settings/TargetSettings.h"

#include <initializer_list>

class QWidget;

namespace lorventa::config {

class FormGrid;

// "Главная": the unit groups given, then the file-name and font-name filters.
void MainSubPage(QWidget* tab, SettingsTarget target, std::initializer_list<QWidget*> options);
// "Корпуса" / "Модули": the pad-renaming box (never enabled), the forced line widths of the Assy
// and Silk layers, for Expedition and PADS the upper-case attributes; the pad-name and
// cell-name filters.
void CellsSubPage(QWidget* tab, SettingsTarget target);
// "УГО" of Expedition and PADS: the option groups given, then the symbol-name and pin-name filters.
void SymbolsSubPage(QWidget* tab, SettingsTarget target, std::initializer_list<QWidget*> options);
// The forced text heights: prefix + "On" + noun + "RefDesHeightDef" with its value
// prefix + noun + "RefDesHeightDef", and so on for Type, PinNum, PinDes, PinName and Text.
void TextHeightRows(FormGrid& form, const char* prefix, const char* noun);
// "Компоненты" of Expedition and PADS: which parts to export, gate swapping, upper-case
// attributes; the part-name filter and both mappings.
void PartsSubPage(QWidget* tab, SettingsTarget target);
// A filter's or a mapping's group, by the setting it edits.
QWidget* TableOf(QWidget* parent, CharTableSetting table, const char* caption);
QWidget* TableOf(QWidget* parent, MappingSetting table, const char* caption);

}  // namespace lorventa::config
