#pragma once
// The .c file of the PADS export: one schematic decal per checked symbol, then one pin decal per
// distinct pin length of those symbols, every length in the symbol scale.

#include "export/common/OutputFolder.h"
#include "export/pads/PadsRun.h"

namespace lorventa::pads {

// A run meets at most this many distinct pin lengths; the next one ends it.
constexpr std::size_t kMaxPinLengths = 999;

enum class SchematicDecalsEnd { Written, TooManyPinLengths };

// Writes the whole file, "*END*" included, also when the pin lengths ran out: then the symbol
// that brought the extra length and the pin decals are left out and the log says why.
SchematicDecalsEnd WriteSchematicDecals(PadsRun& run, OutputFile& file);

}  // namespace lorventa::pads
