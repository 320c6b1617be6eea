#pragma once
// symbolDef records: the symbol, its pins with far ends and labels, its graphics (shared item
// logic with the cell reader), its content classification and bounding box.

#include <string_view>

#include "library/ReaderCodes.h"

namespace lorventa {

ReadStatus ReadSymbol(std::string_view record, ReadContext& context);

}  // namespace lorventa
