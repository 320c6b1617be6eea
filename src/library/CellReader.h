#pragma once
// patternDefExtended records: the cell, its graphics and layer slots, and its items appended to the
// cell collections with their layer keys; arcs completed, full circles stored as circles.

#include <string_view>

#include "library/ReaderCodes.h"

namespace lorventa {

ReadStatus ReadCell(std::string_view record, ReadContext& context);

}  // namespace lorventa
