/*
 * Builds the KiCad page with its three sub-pages, of which only the components tab is assembled
 * here; the main and module tabs come from the shared target parts. Controls are tied to their
 * settings by object name alone. The pin length controls are the exception to plain binding, as
 * TConfig adds its own reactions to them.
 */
#include "app/config/CaptionGroupBox.h"
#include "app/config/ConfigLayout.h"
#include "app/config/ConfigPages.h"
#include "app/config/RadioGroup.h"
#include "app/config/TargetPageParts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace lorventa::config {
namespace {

constexpr SettingsTarget kTarget = SettingsTarget::Kicad;

void PartsTab(QWidget* tab) {
  CaptionGroupBox* texts = Group(tab, nullptr, "Тексты компонентов");
  FormGrid form(texts);
  TextHeightRows(form, "KI_", "Comp");

  // The check box in the caption switches the whole group; the three modes are three flags.
  CaptionGroupBox* pins = Group(tab, "KI_OnCompPinLengthChange", "Изменить длину пинов");
  // BindFlag accepts a group box only when it is checkable, so without this call the flag
  // KI_OnCompPinLengthChange would have no control.
  pins->setCheckable(true);
  FormGrid lengths(pins);
  // Each radio button takes the place of the field's caption. The buttons stand for three separate
  // flags, and TConfig::KeepOneMode, not Qt's automatic exclusivity, keeps one checked after a
  // click.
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

  // The filters and the mapping are dereferenced below, so the KiCad entry must have all three of
  // them.
  const TargetSettings& settings = SettingsOf(kTarget);
  ArrangeSubPage(tab, {texts, pins, parts},
                 {TableOf(tab, *settings.filters.partName, "Фильтр имён компонентов"),
                  TableOf(tab, *settings.filters.symbolPinName, "Фильтр имён пинов"),
                  TableOf(tab, *settings.mappings.pinType, "Типы пинов")});
}

}  // namespace

QWidget* BuildKicadPage(QWidget* parent) {
  auto* page = new QWidget(parent);
  QTabWidget* tabs = TargetTabs(page, "Cfg_KICAD", "Tab_KI");
  QWidget* main = AddSubPage(tabs, "Главная");
  MainSubPage(main, kTarget, {LibraryUnits(main, "RadioGroup1")});
  PartsTab(AddSubPage(tabs, "Компоненты"));
  CellsSubPage(AddSubPage(tabs, "Модули"), kTarget);
  return page;
}

}  // namespace lorventa::config
