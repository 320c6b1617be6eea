#include "app/config/CaptionGroupBox.h"
#include "app/config/ConfigLayout.h"
#include "app/config/ConfigPages.h"
#include "app/config/RadioGroup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace lorventa::config {
namespace {

void MainTab(QWidget* tab) {
  ArrangeSubPage(tab, {LibraryUnits(tab, "RadioGroup1")},
                 {TableGroup(tab, "KI_FileNameSwap", "Фильтр имён файлов"),
                  TableGroup(tab, "KI_FontNameSwap", "Фильтр имён шрифтов")});
}

void PartsTab(QWidget* tab) {
  CaptionGroupBox* texts = Group(tab, nullptr, "Тексты компонентов");
  FormGrid form(texts);
  form.Real(form.Check("KI_OnCompRefDesHeightDef", "Высота RefDes"), "KI_CompRefDesHeightDef");
  form.Real(form.Check("KI_OnCompTypeHeightDef", "Высота Type"), "KI_CompTypeHeightDef");
  form.Real(form.Check("KI_OnCompPinNumHeightDef", "Высота PinNum"), "KI_CompPinNumHeightDef");
  form.Real(form.Check("KI_OnCompPinDesHeightDef", "Высота PinDes"), "KI_CompPinDesHeightDef");
  form.Real(form.Check("KI_OnCompPinNameHeightDef", "Высота PinName"), "KI_CompPinNameHeightDef");
  form.Real(form.Check("KI_OnCompTextHeightDef", "Высота текстов"), "KI_CompTextHeightDef");

  // The check box in the caption switches the whole group; the three modes are three flags.
  CaptionGroupBox* pins = Group(tab, "KI_OnCompPinLengthChange", "Изменить длину пинов");
  pins->setCheckable(true);
  FormGrid lengths(pins);
  lengths.Real(lengths.Radio("KI_OnCompPinLengthFix", "Фикс. длина"), "KI_CompPinLengthFix");
  lengths.Real(lengths.Radio("KI_OnCompPinLengthIncrement", "Удлинить на"),
               "KI_CompPinLengthIncrement");
  lengths.Real(lengths.Radio("KI_OnCompPinLengthMult", "Масштаб"), "KI_CompPinLengthMult");

  CaptionGroupBox* parts = Group(tab, nullptr, "Компоненты");
  FormGrid options(parts);
  options.Flag("KI_CompWOSymbol", "Экспортировать компоненты без УГО");
  options.Flag("KI_CompWOMod", "Экспортировать компоненты без модуля");
  options.Flag("KI_P2_5__2_54", "2,5 --> 2.54")
      ->setToolTip(Utf8("Перенести метрические УГО на дюймовую сетку"));

  ArrangeSubPage(tab, {texts, pins, parts},
                 {TableGroup(tab, "KI_CompNameSwap", "Фильтр имён компонентов"),
                  TableGroup(tab, "KI_CompPinNameSwap", "Фильтр имён пинов"),
                  TableGroup(tab, "KI_CompPinType", "Типы пинов")});
}

void ModulesTab(QWidget* tab) {
  CaptionGroupBox* box = Group(tab, nullptr, "Модули");
  FormGrid form(box);
  // Shown for the likeness with the other targets; KiCad keeps no such setting.
  form.Flag("KI_OnRenamePadAtSize", "Имена КП по их размерам")->setEnabled(false);
  form.Real(form.Check("KI_OnLineAssyDef", "Толщина линий в слоях Assy"), "KI_LineAssyDef");
  form.Real(form.Check("KI_OnLineSilkDef", "Толщина линий в слоях Silk"), "KI_LineSilkDef");
  ArrangeSubPage(tab, {box},
                 {TableGroup(tab, "KI_ModNameSwap", "Фильтр имён модулей"),
                  TableGroup(tab, "KI_PadNameSwap", "Фильтр имён КП")});
}

}  // namespace

QWidget* BuildKicadPage(QWidget* parent) {
  auto* page = new QWidget(parent);
  QTabWidget* tabs = TargetTabs(page, "Cfg_KICAD", "Tab_KI");
  MainTab(AddSubPage(tabs, "Главная"));
  PartsTab(AddSubPage(tabs, "Компоненты"));
  ModulesTab(AddSubPage(tabs, "Модули"));
  return page;
}

}  // namespace lorventa::config
