#pragma once
// The four pages of the settings dialog, layout only: each builds its groups and the named
// controls of its settings; what the controls show and do is the bindings' and the dialog's.

class QWidget;

namespace lorventa::config {

QWidget* BuildCommonPage(QWidget* parent);  // "Общие": the preview windows and screenshots
QWidget* BuildExpeditionPage(QWidget* parent);  // Tab_MG: Главная, Корпуса, УГО, Компоненты
QWidget* BuildPadsPage(QWidget* parent);  // Tab_PS: Главная, Корпуса, УГО, Компоненты
QWidget* BuildKicadPage(QWidget* parent);  // Tab_KI: Главная, Компоненты, Модули

}  // namespace lorventa::config
