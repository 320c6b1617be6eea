#pragma once
// Pin-name agreement between components and their symbols: component pin names are cleaned
// (filtered, made unique within a gate), then each gate reserves its symbol, moves to a member
// of the symbol's family that already carries its names, or gets a copy of the symbol carrying
// them. Copies are appended to the symbols and their items; the key indexes are rebuilt at the end.

#include "core/MessageLog.h"
#include "library/Library.h"
#include "settings/TableRows.h"

#include <functional>
#include <span>
#include <vector>

namespace lorventa {

struct PinAgreementFilters {
  std::span<const CharTableRow> pinNames;     // applied to component pin names
  std::span<const CharTableRow> symbolNames;  // applied to the part name of a copy's name
};

// Writes its heading and numbered lines to the log. symbolAppended runs once per copy, right
// after it was appended, so a pane can grow with it. Returns the indices of the copies.
std::vector<int> AgreePinNames(Library& library,
                               const PinAgreementFilters& filters,
                               MessageLog& log,
                               const std::function<void(int symbol)>& symbolAppended = {});

}  // namespace lorventa
