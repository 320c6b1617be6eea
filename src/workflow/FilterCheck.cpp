#include "workflow/FilterCheck.h"

#include "conditioning/FilterCollisions.h"
#include "settings/SettingsSchema.h"

#include <optional>
#include <string_view>
#include <vector>

namespace lorventa {
namespace {

struct TargetCheck {
  std::string_view startText;
  std::string_view remarksText;
  std::string_view cleanText;
  // Parts, cells, pads, symbols; a target without a filter for a pane leaves it unchecked.
  std::optional<CharTableSetting> parts;
  std::optional<CharTableSetting> cells;
  std::optional<CharTableSetting> pads;
  std::optional<CharTableSetting> symbols;
};

const TargetCheck& CheckOf(FilterTarget target) {
  static const TargetCheck kExpedition{
      "Проверяем фильтры для MentorGraphics.",
      "Проверка фильтров для MentorGraphics завершилась с замечаниями (см.log-файл).",
      "Проверка фильтров для MentorGraphics завершилась без замечаний.",
      CharTableSetting::MG_PartNameSwap,
      CharTableSetting::MG_CellNameSwap,
      CharTableSetting::MG_PadNameSwap,
      CharTableSetting::MG_SymbolNameSwap,
  };
  static const TargetCheck kPads{
      "Проверяем фильтры для PADs.",
      "Проверка фильтров для PADs завершилась с замечаниями (см.log-файл).",
      "Проверка фильтров для PADs завершилась без замечаний.",
      CharTableSetting::PS_PartNameSwap,
      CharTableSetting::PS_CellNameSwap,
      CharTableSetting::PS_PadNameSwap,
      CharTableSetting::PS_SymbolNameSwap,
  };
  static const TargetCheck kKicad{
      "Проверяем фильтры для KiCAD.",
      "Проверка фильтров для KiCAD завершилась с замечаниями (см.log-файл).",
      "Проверка фильтров для KiCAD завершилась без замечаний.",
      CharTableSetting::KI_CompNameSwap,
      CharTableSetting::KI_ModNameSwap,
      std::nullopt,
      std::nullopt,
  };
  switch (target) {
    case FilterTarget::Pads:
      return kPads;
    case FilterTarget::Kicad:
      return kKicad;
    case FilterTarget::Expedition:
      break;
  }
  return kExpedition;
}

template <class Record>
int CheckPane(const std::vector<Record>& records,
              std::optional<CharTableSetting> table,
              const Settings& settings,
              MessageLog& log) {
  if (!table) {
    return 0;
  }
  std::vector<std::string_view> names;
  names.reserve(records.size());
  for (const Record& record : records) {
    names.push_back(record.name);
  }
  return CountFilterCollisions(names, settings.Table(*table), SpecOf(*table).control, log);
}

}  // namespace

int RunFilterCheck(Document& document, FilterTarget target, Host& host) {
  const TargetCheck& check = CheckOf(target);
  host.SetStatusText(check.startText);
  host.Repaint();
  const Library& library = document.library;
  int collisions = 0;
  collisions += CheckPane(library.parts, check.parts, document.settings, document.log);
  collisions += CheckPane(library.cells, check.cells, document.settings, document.log);
  collisions += CheckPane(library.padStyles, check.pads, document.settings, document.log);
  collisions += CheckPane(library.symbols, check.symbols, document.settings, document.log);
  document.log.Flush();
  if (collisions != 0) {
    host.SetStatusText(check.remarksText);
    host.ShowMessage("Есть повторения, смотри log-файл");
  } else {
    host.SetStatusText(check.cleanText);
  }
  return collisions;
}

}  // namespace lorventa
