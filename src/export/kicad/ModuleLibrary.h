#pragma once
// The .mod file of the KiCad export: the PCBNEW module library, one module per graphic of every
// checked cell (texts, drawings, pads), in UTF-8 with CR LF. Every length is a whole number of
// tenths of a mil and Y points down.

#include "export/common/OutputFolder.h"
#include "export/kicad/KicadRun.h"

#include <ctime>

namespace lorventa::kicad {

// Writes the header, the index and every module; returns the number of modules. The caller
// closes the file.
int WriteModuleLibrary(const KicadRun& run, OutputFile& file, std::time_t now);

}  // namespace lorventa::kicad
