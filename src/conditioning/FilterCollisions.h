#pragma once
// Names that a filter maps to one text would meet under one name in the target. Every colliding
// pair is reported under its earlier item, exactly as comparing each item with every later one
// would, but found through a hash of the filtered names so large panes stay linear.

#include "core/MessageLog.h"
#include "settings/TableRows.h"

#include <span>
#include <string_view>

namespace lorventa {

// Writes the collisions of names under filter to the log (unnumbered lines, headed by tableName,
// the filter's control name) and returns the number of colliding pairs.
int CountFilterCollisions(std::span<const std::string_view> names,
                          std::span<const CharTableRow> filter,
                          std::string_view tableName,
                          MessageLog& log);

}  // namespace lorventa
