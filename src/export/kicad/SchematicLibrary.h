#pragma once
// The .lib file of the KiCad export: the EESchema library of version 2.3, one component per
// written part (units, fields, $FPLIST, graphics, pins), in UTF-8 with CR LF. Every length is a
// whole number of mils; Y points up.

#include "export/common/OutputFolder.h"
#include "export/kicad/KicadRun.h"

#include <ctime>

namespace lorventa::kicad {

// Writes the header and every component; returns the number of components. The caller closes
// the file.
int WriteSchematicLibrary(const KicadRun& run, OutputFile& file, std::time_t now);

}  // namespace lorventa::kicad
