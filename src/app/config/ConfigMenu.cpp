/*
 * Builds the settings menu with one action per dialog page, numbered 0 to 3 as TConfig::Open takes
 * them, and hides the actions of pages that are not shown.
 */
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
    QAction* item = menu->addAction(ConfigPageIcon(page), PageCaption(page));
    item->setObjectName(QString::fromLatin1(kItemNames[page]));
    item->setVisible(PageVisible(page));
    // Both values are captured by copy because the item is chosen long after this function has
    // returned.
    QObject::connect(item, &QAction::triggered, menu, [dialog, page] {
      if (TConfig* config = dialog()) {
        config->Open(page);
      }
    });
  }
  return menu;
}

}  // namespace lorventa::config
