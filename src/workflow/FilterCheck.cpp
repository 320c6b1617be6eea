/*
 * Counts the name collisions that one target's filters would cause in the open library. The target
 * selects its status texts and its settings entry, whose filter tables are then applied pane by
 * pane, with the log passed along. The summed count decides the closing status text and whether a
 * message box appears.
 */
#include "workflow/FilterCheck.h"

#include "conditioning/FilterCollisions.h"
#include "settings/SettingsSchema.h"
#include "settings/TargetSettings.h"

#include <optional>
#include <string_view>
#include <vector>

namespace lorventa {
namespace {

// The texts are views of string literals, so they stay valid for the whole run.
struct TargetCheck {
  SettingsTarget settings;
  std::string_view startText;
  std::string_view remarksText;
  std::string_view cleanText;
  // KiCad draws pad styles into its modules and has no symbols of its own: only the Parts and
  // Cells panes are checked for it.
  bool checksPadsAndSymbols = true;
};

const TargetCheck& CheckOf(FilterTarget target) {
  static const TargetCheck kExpedition{
      SettingsTarget::Expedition,
      "Проверяем фильтры для MentorGraphics.",
      "Проверка фильтров для MentorGraphics завершилась с замечаниями (см.log-файл).",
      "Проверка фильтров для MentorGraphics завершилась без замечаний.",
  };
  static const TargetCheck kPads{
      SettingsTarget::Pads,
      "Проверяем фильтры для PADs.",
      "Проверка фильтров для PADs завершилась с замечаниями (см.log-файл).",
      "Проверка фильтров для PADs завершилась без замечаний.",
  };
  static const TargetCheck kKicad{
      SettingsTarget::Kicad,
      "Проверяем фильтры для KiCAD.",
      "Проверка фильтров для KiCAD завершилась с замечаниями (см.log-файл).",
      "Проверка фильтров для KiCAD завершилась без замечаний.",
      false,
  };
  switch (target) {
    case FilterTarget::Pads:
      return kPads;
    case FilterTarget::Kicad:
      return kKicad;
    // Expedition shares the final return, so a value outside the enumerators also gets its texts.
    // Without a default label, compilers can warn when a new target is not handled.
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
  // A target without a table for this kind of name adds no collisions; it is not an error.
  if (!table) {
    return 0;
  }
  // Holds views, not copies, so the records must stay unchanged until the count returns.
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
  // The check runs within this same call, so the start text has to be painted before it begins.
  host.Repaint();
  const Library& library = document.library;
  const TargetNameFilters& filters = SettingsOf(check.settings).filters;
  // Each pane is counted by a call of its own, so a part and a cell that end up with the same name
  // do not collide. Results of 0, 2, 1 and 0 add up to 3.
  int collisions = 0;
  collisions += CheckPane(library.parts, filters.partName, document.settings, document.log);
  collisions += CheckPane(library.cells, filters.cellName, document.settings, document.log);
  if (check.checksPadsAndSymbols) {
    collisions += CheckPane(library.padStyles, filters.padName, document.settings, document.log);
    collisions += CheckPane(library.symbols, filters.symbolName, document.settings, document.log);
  }
  // The closing texts send the person to the log file, so the report is flushed before they
  // appear.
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
