#pragma once
// The .p file of the PADS export: one part type per checked part, naming the PCB decals of its
// cell, its gates with their schematic decals and pins, its signal pins and, where the pins are
// not named by their terminal numbers, the pin map.

#include "export/common/OutputFolder.h"
#include "export/pads/PadsRun.h"

namespace lorventa::pads {

void WritePartTypes(PadsRun& run, OutputFile& file);

}  // namespace lorventa::pads
