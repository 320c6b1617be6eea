/*
 * Builds the Expedition page: a tab widget with four sub-pages, made partly from the shared target
 * parts and partly from the groups defined here. The controls are created with object names and
 * hold no logic. SettingBindings later finds each one by its name, so renaming a control here
 * without the schema leaves its setting unbound.
 */
#include "app/config/CaptionGroupBox.h"
#include "app/config/ConfigLayout.h"
#include "app/config/ConfigPages.h"
#include "app/config/RadioGroup.h"
#include "app/config/TargetPageParts.h"
#include "settings/UnitSwitch.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>

namespace lorventa::config {
namespace {

constexpr SettingsTarget kTarget = SettingsTarget::Expedition;

// The radio buttons are added in unit order, so the group's index is the unit number itself.
// TConfig::MG_UnitsClick hands that index straight to ConvertUnitGroup.
QWidget* Units(QWidget* tab) {
  QStringList units;
  for (int unit = 0; unit < UnitCount(UnitGroup::Hkp); ++unit) {
    units << Utf8(UnitName(UnitGroup::Hkp, unit));
  }
  auto* row = new QWidget(tab);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  RadioGroup* hkpUnits = Radios(row, "MG_Units", "Единицы HKP", units);
  hkpUnits->setToolTip(Utf8("Единицы файлов HKP; значения на вкладках пересчитываются"));
  layout->addWidget(hkpUnits);
  // TConfig looks this group up as "UnitDef" to show the unit of the loaded library; it is listed
  // among the controls that store no setting.
  layout->addWidget(LibraryUnits(row, "UnitDef"));
  return row;
}

QWidget* Files(QWidget* tab) {
  CaptionGroupBox* files = Group(tab, nullptr, "Файлы");
  FormGrid form(files);
  form.Flag("OnCryptHKP", "Шифровать файлы HKP");
  return files;
}

void SymbolsTab(QWidget* tab) {
  CaptionGroupBox* heights = Group(tab, nullptr, "Тексты УГО");
  FormGrid form(heights);
  TextHeightRows(form, "MG_", "Symbol");
  form.Flag("MG_P2_5__2_54", "2,5 --> 2.54")
      ->setToolTip(Utf8("Перенести метрические УГО на дюймовую сетку"));

  CaptionGroupBox* partition = Group(tab, nullptr, "Имя раздела ЦБ");
  FormGrid name(partition);
  name.Text(nullptr, "MG_LibrarySymbolDir")
      ->setToolTip(Utf8("Раздел центральной библиотеки, в котором будут УГО"));
  name.Flag("MG_OnRemember", "Напоминать");

  // Both boxes must exist before this call, which receives them as the sub-page's own groups.
  SymbolsSubPage(tab, kTarget, {heights, partition});
}

}  // namespace

QWidget* BuildExpeditionPage(QWidget* parent) {
  auto* page = new QWidget(parent);
  QTabWidget* tabs = TargetTabs(page, "Cfg_Expedition", "Tab_MG");
  QWidget* main = AddSubPage(tabs, "Главная");
  MainSubPage(main, kTarget, {Units(main), Files(main)});
  CellsSubPage(AddSubPage(tabs, "Корпуса"), kTarget);
  SymbolsTab(AddSubPage(tabs, "УГО"));
  PartsSubPage(AddSubPage(tabs, "Компоненты"), kTarget);
  return page;
}

}  // namespace lorventa::config
