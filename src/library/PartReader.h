#pragma once
// compDef records: the part, its pins, its symbols per gate and alternative, its pattern and pad
// map, its attributes; cross-checked against the symbols and cells already read, every correction
// written to the log.

#include <string_view>

#include "library/ReaderCodes.h"

namespace lorventa {

ReadStatus ReadPart(std::string_view record, ReadContext& context);

}  // namespace lorventa
