#include "app/config/CaptionGroupBox.h"
#include "app/config/ConfigLayout.h"
#include "app/config/ConfigPages.h"
#include "app/config/RadioGroup.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace lorventa::config {
namespace {

void MainTab(QWidget* tab) {
  auto* unitsRow = new QWidget(tab);
  auto* row = new QHBoxLayout(unitsRow);
  row->setContentsMargins(0, 0, 0, 0);
  RadioGroup* units =
      Radios(unitsRow, "PS_Units", "Единицы PADS", {Utf8("мм"), QStringLiteral("mil")});
  units->setToolTip(Utf8("Единицы файлов PADS; значения на вкладках всегда в мм"));
  row->addWidget(units);
  row->addWidget(LibraryUnits(unitsRow, "RadioGroup3"));
  ArrangeSubPage(tab, {unitsRow},
                 {TableGroup(tab, "PS_FileNameSwap", "Фильтр имён файлов"),
                  TableGroup(tab, "PS_FontNameSwap", "Фильтр имён шрифтов")});
}

void CellsTab(QWidget* tab) {
  CaptionGroupBox* box = Group(tab, nullptr, "Корпуса");
  FormGrid form(box);
  form.Flag("PS_OnRenamePadAtSize", "Имена КП по их размерам")->setEnabled(false);
  form.Real(form.Check("PS_OnLineAssyDef", "Толщина линий в слоях Assy"), "PS_LineAssyDef");
  form.Real(form.Check("PS_OnLineSilkDef", "Толщина линий в слоях Silk"), "PS_LineSilkDef");
  form.Flag("PS_OnCellAttrUp", "Все атрибуты ПРОПИСНЫМИ");
  ArrangeSubPage(tab, {box},
                 {TableGroup(tab, "PS_PadNameSwap", "Фильтр имён КП"),
                  TableGroup(tab, "PS_CellNameSwap", "Фильтр имён корпусов")});
}

void SymbolsTab(QWidget* tab) {
  CaptionGroupBox* texts = Group(tab, nullptr, "Тексты и линии УГО");
  FormGrid form(texts);
  form.Real(form.Check("PS_OnSymbolRefDesHeightDef", "Высота RefDes"), "PS_SymbolRefDesHeightDef");
  form.Real(form.Check("PS_OnSymbolTypeHeightDef", "Высота Type"), "PS_SymbolTypeHeightDef");
  form.Real(form.Check("PS_OnSymbolPinNumHeightDef", "Высота PinNum"), "PS_SymbolPinNumHeightDef");
  form.Real(form.Check("PS_OnSymbolPinDesHeightDef", "Высота PinDes"), "PS_SymbolPinDesHeightDef");
  form.Real(form.Check("PS_OnSymbolPinNameHeightDef", "Высота PinName"),
            "PS_SymbolPinNameHeightDef");
  form.Real(form.Check("PS_OnSymbolTextHeightDef", "Высота текстов"), "PS_SymbolTextHeightDef");
  form.Real(form.Check("PS_OnSymbolLineWidthDef", "Толщина всех линий"), "PS_SymbolLineWidthDef");
  form.Real(form.Caption("Толщина линий пинов"), "PS_SymbolLinePinWidth");
  form.Flag("PS_P2_5__2_54", "2,5 --> 2.54")
      ->setToolTip(Utf8("Перенести метрические УГО на дюймовую сетку"));
  ArrangeSubPage(tab, {texts},
                 {TableGroup(tab, "PS_SymbolNameSwap", "Фильтр имён УГО"),
                  TableGroup(tab, "PS_SymbolPinNameSwap", "Фильтр имён пинов")});
}

void PartsTab(QWidget* tab) {
  CaptionGroupBox* box = Group(tab, nullptr, "Компоненты");
  FormGrid form(box);
  form.Flag("PS_PartWOSymbol", "Экспортировать компоненты без УГО");
  form.Flag("PS_PartWOCell", "Экспортировать компоненты без корпуса");
  form.Flag("PS_GateSwapEnable", "Разрешать взаимозамену одинаковых вентилей");
  form.Flag("PS_OnPartAttrUp", "Все атрибуты ПРОПИСНЫМИ");
  ArrangeSubPage(tab, {box},
                 {TableGroup(tab, "PS_PartNameSwap", "Фильтр имён компонентов"),
                  TableGroup(tab, "PS_PartType", "Типы компонентов"),
                  TableGroup(tab, "PS_PartPinType", "Типы пинов")});
}

}  // namespace

QWidget* BuildPadsPage(QWidget* parent) {
  auto* page = new QWidget(parent);
  QTabWidget* tabs = TargetTabs(page, "Cfg_PADS", "Tab_PS");
  MainTab(AddSubPage(tabs, "Главная"));
  CellsTab(AddSubPage(tabs, "Корпуса"));
  SymbolsTab(AddSubPage(tabs, "УГО"));
  PartsTab(AddSubPage(tabs, "Компоненты"));
  return page;
}

}  // namespace lorventa::config
