/*
 * Builds the PADS page: four sub-pages, with the unit row and the symbol texts made here and the
 * rest taken from the shared target parts. As on the other pages, the object names are what
 * connects the controls to the settings.
 */
#include "app/config/CaptionGroupBox.h"
#include "app/config/ConfigLayout.h"
#include "app/config/ConfigPages.h"
#include "app/config/RadioGroup.h"
#include "app/config/TargetPageParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace lorventa::config {
namespace {

constexpr SettingsTarget kTarget = SettingsTarget::Pads;

QWidget* Units(QWidget* tab) {
  auto* row = new QWidget(tab);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // The position is the stored choice: 0 for "мм", 1 for "mil". BindChoice compares the number of
  // buttons with the schema's choiceCount, so an item added only here would leave PS_Units
  // unbound.
  RadioGroup* units = Radios(row, "PS_Units", "Единицы PADS", {Utf8("мм"), QStringLiteral("mil")});
  units->setToolTip(Utf8("Единицы файлов PADS; значения на вкладках всегда в мм"));
  layout->addWidget(units);
  layout->addWidget(LibraryUnits(row, "RadioGroup3"));
  return row;
}

void SymbolsTab(QWidget* tab) {
  CaptionGroupBox* texts = Group(tab, nullptr, "Тексты и линии УГО");
  FormGrid form(texts);
  TextHeightRows(form, "PS_", "Symbol");
  // The check box serves as the caption of the width field, which puts the flag and its value in
  // one row.
  form.Real(form.Check("PS_OnSymbolLineWidthDef", "Толщина всех линий"), "PS_SymbolLineWidthDef");
  form.Real(form.Caption("Толщина линий пинов"), "PS_SymbolLinePinWidth");
  form.Flag("PS_P2_5__2_54", "2,5 --> 2.54")
      ->setToolTip(Utf8("Перенести метрические УГО на дюймовую сетку"));
  SymbolsSubPage(tab, kTarget, {texts});
}

}  // namespace

QWidget* BuildPadsPage(QWidget* parent) {
  auto* page = new QWidget(parent);
  QTabWidget* tabs = TargetTabs(page, "Cfg_PADS", "Tab_PS");
  QWidget* main = AddSubPage(tabs, "Главная");
  MainSubPage(main, kTarget, {Units(main)});
  CellsSubPage(AddSubPage(tabs, "Корпуса"), kTarget);
  SymbolsTab(AddSubPage(tabs, "УГО"));
  PartsSubPage(AddSubPage(tabs, "Компоненты"), kTarget);
  return page;
}

}  // namespace lorventa::config
