#include "app/config/CaptionGroupBox.h"
#include "app/config/ConfigLayout.h"
#include "app/config/ConfigPages.h"
#include "app/config/RadioGroup.h"
#include "settings/UnitSwitch.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lorventa::config {
namespace {

void MainTab(QWidget* tab) {
  QStringList units;
  for (int unit = 0; unit < UnitCount(UnitGroup::Hkp); ++unit) {
    units << Utf8(UnitName(UnitGroup::Hkp, unit));
  }
  auto* unitsRow = new QWidget(tab);
  auto* row = new QHBoxLayout(unitsRow);
  row->setContentsMargins(0, 0, 0, 0);
  RadioGroup* hkpUnits = Radios(unitsRow, "MG_Units", "Единицы HKP", units);
  hkpUnits->setToolTip(Utf8("Единицы файлов HKP; значения на вкладках пересчитываются"));
  row->addWidget(hkpUnits);
  row->addWidget(LibraryUnits(unitsRow, "UnitDef"));

  CaptionGroupBox* files = Group(tab, nullptr, "Файлы");
  FormGrid form(files);
  form.Flag("OnCryptHKP", "Шифровать файлы HKP");

  ArrangeSubPage(tab, {unitsRow, files},
                 {TableGroup(tab, "MG_FileNameSwap", "Фильтр имён файлов"),
                  TableGroup(tab, "MG_FontNameSwap", "Фильтр имён шрифтов")});
}

void CellsTab(QWidget* tab) {
  CaptionGroupBox* box = Group(tab, nullptr, "Корпуса");
  FormGrid form(box);
  form.Flag("MG_OnRenamePadAtSize", "Имена КП по их размерам")->setEnabled(false);
  form.Real(form.Check("MG_OnLineAssyDef", "Толщина линий в слоях Assy"), "MG_LineAssyDef");
  form.Real(form.Check("MG_OnLineSilkDef", "Толщина линий в слоях Silk"), "MG_LineSilkDef");
  form.Flag("MG_OnCellAttrUp", "Все атрибуты ПРОПИСНЫМИ");
  ArrangeSubPage(tab, {box},
                 {TableGroup(tab, "MG_PadNameSwap", "Фильтр имён КП"),
                  TableGroup(tab, "MG_CellNameSwap", "Фильтр имён корпусов")});
}

void SymbolsTab(QWidget* tab) {
  CaptionGroupBox* heights = Group(tab, nullptr, "Тексты УГО");
  FormGrid form(heights);
  form.Real(form.Check("MG_OnSymbolRefDesHeightDef", "Высота RefDes"), "MG_SymbolRefDesHeightDef");
  form.Real(form.Check("MG_OnSymbolTypeHeightDef", "Высота Type"), "MG_SymbolTypeHeightDef");
  form.Real(form.Check("MG_OnSymbolPinNumHeightDef", "Высота PinNum"), "MG_SymbolPinNumHeightDef");
  form.Real(form.Check("MG_OnSymbolPinDesHeightDef", "Высота PinDes"), "MG_SymbolPinDesHeightDef");
  form.Real(form.Check("MG_OnSymbolPinNameHeightDef", "Высота PinName"),
            "MG_SymbolPinNameHeightDef");
  form.Real(form.Check("MG_OnSymbolTextHeightDef", "Высота текстов"), "MG_SymbolTextHeightDef");
  form.Flag("MG_P2_5__2_54", "2,5 --> 2.54")
      ->setToolTip(Utf8("Перенести метрические УГО на дюймовую сетку"));

  CaptionGroupBox* partition = Group(tab, nullptr, "Имя раздела ЦБ");
  FormGrid name(partition);
  name.Text(nullptr, "MG_LibrarySymbolDir")
      ->setToolTip(Utf8("Раздел центральной библиотеки, в котором будут УГО"));
  name.Flag("MG_OnRemember", "Напоминать");

  ArrangeSubPage(tab, {heights, partition},
                 {TableGroup(tab, "MG_SymbolNameSwap", "Фильтр имён УГО"),
                  TableGroup(tab, "MG_SymbolPinNameSwap", "Фильтр имён пинов")});
}

void PartsTab(QWidget* tab) {
  CaptionGroupBox* box = Group(tab, nullptr, "Компоненты");
  FormGrid form(box);
  form.Flag("MG_PartWOSymbol", "Экспортировать компоненты без УГО");
  form.Flag("MG_PartWOCell", "Экспортировать компоненты без корпуса");
  form.Flag("MG_GateSwapEnable", "Разрешать взаимозамену одинаковых вентилей");
  form.Flag("MG_OnPartAttrUp", "Все атрибуты ПРОПИСНЫМИ");
  ArrangeSubPage(tab, {box},
                 {TableGroup(tab, "MG_PartNameSwap", "Фильтр имён компонентов"),
                  TableGroup(tab, "MG_PartType", "Типы компонентов"),
                  TableGroup(tab, "MG_PartPinType", "Типы пинов")});
}

}  // namespace

QWidget* BuildExpeditionPage(QWidget* parent) {
  auto* page = new QWidget(parent);
  QTabWidget* tabs = TargetTabs(page, "Cfg_Expedition", "Tab_MG");
  MainTab(AddSubPage(tabs, "Главная"));
  CellsTab(AddSubPage(tabs, "Корпуса"));
  SymbolsTab(AddSubPage(tabs, "УГО"));
  PartsTab(AddSubPage(tabs, "Компоненты"));
  return page;
}

}  // namespace lorventa::config
