#pragma once
// The PADS target: the checked symbols, cells and parts of the library as three PADS ASCII
// library files named after the chosen base name, schematic decals (.c), PCB decals (.d) and
// part types (.p), in this order. All three are confirmed before any is written, so a refusal
// never leaves part types naming decals of another run.

#include "export/common/ExportJob.h"

namespace lorventa::pads {

ExportResult ExportPads(ExportJob& job);

}  // namespace lorventa::pads
