/*
 * Builds the sub-pages that the target pages have in common, with the target as a parameter. The
 * target is used in two ways: Prefix turns it into the start of the names of check boxes and
 * fields, and SettingsOf gives its tables, whose control names come from the schema. Each page
 * function makes its option group or gets the groups from the caller, then hands them to
 * ArrangeSubPage together with the table groups. No setting's value is read or written here.
 */
#include "app/config/TargetPageParts.h"

#include "app/config/CaptionGroupBox.h"
#include "app/config/ConfigLayout.h"
#include "settings/SettingsSchema.h"

#include <QCheckBox>
#include <QLineEdit>

#include <deque>
#include <string>

namespace lorventa::config {
namespace {

const char* Prefix(SettingsTarget target) {
  switch (target) {
    case SettingsTarget::Pads:
      return "PS_";
    case SettingsTarget::Kicad:
      return "KI_";
    case SettingsTarget::Expedition:
      break;
  }
  return "MG_";
}

// Names built from a prefix live as long as the page is being built; a deque never moves the
// names it already holds, so each handed-out text stays valid.
class Names {
 public:
  explicit Names(const char* prefix) : mPrefix(prefix) {}
  // With the prefix "PS_", the name "PartWOCell" comes back as "PS_PartWOCell". The pointer is
  // valid until this object is destroyed, which is at the end of the function that builds the
  // rows.
  const char* operator()(const char* name) {
    mKept.push_back(mPrefix + name);
    return mKept.back().c_str();
  }

 private:
  std::string mPrefix;
  std::deque<std::string> mKept;
};

const char* Control(std::string_view control) {
  return control.data();  // schema names are literals, so they end with a NUL
}

}  // namespace

// The control name is taken from the setting's schema entry and not built from a prefix, so a
// table cannot be given a name that differs from the schema.
QWidget* TableOf(QWidget* parent, CharTableSetting table, const char* caption) {
  return TableGroup(parent, Control(SpecOf(table).control), caption);
}

QWidget* TableOf(QWidget* parent, MappingSetting table, const char* caption) {
  return TableGroup(parent, Control(SpecOf(table).control), caption);
}

void MainSubPage(QWidget* tab, SettingsTarget target, std::initializer_list<QWidget*> options) {
  // Both filters are dereferenced below, so the target must have a file-name and a font-name
  // filter.
  const TargetNameFilters& filters = SettingsOf(target).filters;
  ArrangeSubPage(tab, options,
                 {TableOf(tab, *filters.fileName, "Фильтр имён файлов"),
                  TableOf(tab, *filters.fontName, "Фильтр имён шрифтов")});
}

void CellsSubPage(QWidget* tab, SettingsTarget target) {
  const bool kicad = target == SettingsTarget::Kicad;
  Names name(Prefix(target));
  CaptionGroupBox* box = Group(tab, nullptr, kicad ? "Модули" : "Корпуса");
  FormGrid form(box);
  // KiCad keeps no such setting; the box is shown for the likeness with the other targets.
  form.Flag(name("OnRenamePadAtSize"), "Имена КП по их размерам")->setEnabled(false);
  // The check box made by Check is passed on to Real together with the name of the value's field.
  // Two built names are thus in use within one statement, and making one must not invalidate the
  // other.
  form.Real(form.Check(name("OnLineAssyDef"), "Толщина линий в слоях Assy"), name("LineAssyDef"));
  form.Real(form.Check(name("OnLineSilkDef"), "Толщина линий в слоях Silk"), name("LineSilkDef"));
  if (!kicad) {
    form.Flag(name("OnCellAttrUp"), "Все атрибуты ПРОПИСНЫМИ");
  }
  const TargetNameFilters& filters = SettingsOf(target).filters;
  ArrangeSubPage(
      tab, {box},
      {TableOf(tab, *filters.padName, "Фильтр имён КП"),
       TableOf(tab, *filters.cellName, kicad ? "Фильтр имён модулей" : "Фильтр имён корпусов")});
}

void SymbolsSubPage(QWidget* tab, SettingsTarget target, std::initializer_list<QWidget*> options) {
  const TargetNameFilters& filters = SettingsOf(target).filters;
  ArrangeSubPage(tab, options,
                 {TableOf(tab, *filters.symbolName, "Фильтр имён УГО"),
                  TableOf(tab, *filters.symbolPinName, "Фильтр имён пинов")});
}

void TextHeightRows(FormGrid& form, const char* prefix, const char* noun) {
  struct Height {
    const char* what;
    const char* caption;
  };
  static constexpr Height kHeights[] = {
      {"RefDes",  "Высота RefDes"        },
      {"Type",    "Высота Type"          },
      {"PinNum",  "Высота PinNum"        },
      {"PinDes",  "Высота PinDes"        },
      {"PinName", "Высота PinName"       },
      {"Text",    "Высота текстов"},
  };
  Names name(prefix);
  for (const Height& height : kHeights) {
    // Built without the prefix, because "On" has to go between prefix and noun: with "PS_" and a
    // noun "Cell", the first row gets the box "PS_OnCellRefDesHeightDef" and the field
    // "PS_CellRefDesHeightDef". The strings made here may end with the iteration, as Names keeps
    // its own copies.
    const std::string value = std::string(noun) + height.what + "HeightDef";
    form.Real(form.Check(name(("On" + value).c_str()), height.caption), name(value.c_str()));
  }
}

void PartsSubPage(QWidget* tab, SettingsTarget target) {
  Names name(Prefix(target));
  CaptionGroupBox* box = Group(tab, nullptr, "Компоненты");
  FormGrid form(box);
  form.Flag(name("PartWOSymbol"), "Экспортировать компоненты без УГО");
  form.Flag(name("PartWOCell"), "Экспортировать компоненты без корпуса");
  form.Flag(name("GateSwapEnable"), "Разрешать взаимозамену одинаковых вентилей");
  form.Flag(name("OnPartAttrUp"), "Все атрибуты ПРОПИСНЫМИ");
  // The tables come from the filters and from the mappings, so the target must have a part-name
  // filter and both mappings.
  const TargetSettings& settings = SettingsOf(target);
  ArrangeSubPage(tab, {box},
                 {TableOf(tab, *settings.filters.partName, "Фильтр имён компонентов"),
                  TableOf(tab, *settings.mappings.partType, "Типы компонентов"),
                  TableOf(tab, *settings.mappings.pinType, "Типы пинов")});
}

}  // namespace lorventa::config
