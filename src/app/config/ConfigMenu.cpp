#include "app/config/ConfigMenu.h"

#include "app/config/TConfig.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace lorventa::config {
namespace {

constexpr const char* kItemNames[4] = {"Comm_Config", "MG_Config", "PS_Config", "KI_Config"};

}  // namespace

QMenu* AddConfigMenu(QMenuBar* bar, std::function<TConfig*()> dialog) {
  QMenu* menu = bar->addMenu(QStringLiteral("&Настройка"));
  menu->setObjectName(QStringLiteral("Configs"));
  for (int page = 0; page < 4; ++page) {
    QAction* item =
        menu->addAction(ConfigPageIcon(page), page == 0 ? QStringLiteral("Общие") : QString());
    item->setObjectName(QString::fromLatin1(kItemNames[page]));
    QObject::connect(item, &QAction::triggered, menu, [dialog, page] {
      if (TConfig* config = dialog()) {
        config->Open(page);
      }
    });
  }
  return menu;
}

void ApplyConfigTargetLabel(
    QMenu* menu, TConfig* dialog, int target, const QString& text, bool visible) {
  if (target < 0 || target > 2) {
    return;
  }
  if (menu != nullptr) {
    if (auto* item = menu->findChild<QAction*>(QString::fromLatin1(kItemNames[target + 1]))) {
      item->setText(text);
      item->setVisible(visible);
    }
  }
  if (dialog != nullptr) {
    dialog->SetTargetLabel(target, text, visible);
  }
}

}  // namespace lorventa::config
