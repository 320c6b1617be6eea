#pragma once
// "Контроль фильтров символов": passes the names of the open library's panes through one
// target's name filters and reports every collision into the log. Changes nothing else; may run
// any number of times, each run appending its report.

#include "workflow/Document.h"
#include "workflow/Host.h"

#include <string_view>

namespace lorventa {

enum class FilterTarget { Expedition, Pads, Kicad };

// The targets under the names lorventa-convert --check-filters takes, in the order its help and
// its messages list them.
struct FilterTargetName {
  FilterTarget target;
  std::string_view cliName;
};
inline constexpr FilterTargetName kFilterTargetNames[] = {
    {FilterTarget::Expedition, "expedition"},
    {FilterTarget::Pads,       "pads"      },
    {FilterTarget::Kicad,      "kicad"     },
};

// MG_FiltersClick, PS_FiltersClick, KI_FiltersClick: status texts, the report, and a message box
// when anything collides. Returns the number of colliding pairs.
int RunFilterCheck(Document& document, FilterTarget target, Host& host);

}  // namespace lorventa
