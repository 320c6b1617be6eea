#pragma once
// The .d file of the PADS export: one PCB decal per graphic of every checked cell, named
// "cell.graphic", every length in the PCB scale.

#include "export/common/OutputFolder.h"
#include "export/pads/PadsRun.h"

namespace lorventa::pads {

// The PADS layer of a P-CAD layer number (1 to 255) of a cell graphic.
int PadsLayer(int pcadLayer);

void WritePcbDecals(PadsRun& run, OutputFile& file);

}  // namespace lorventa::pads
