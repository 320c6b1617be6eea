#pragma once
// The parts database (base name + "_Part.HKP", ASCII_PDB): for every checked part its names,
// reference prefix, cells and properties, and how its pins group into swap groups, symbols and
// slots for pin and gate swapping.

#include "export/expedition/ExpeditionRun.h"

namespace lorventa::expedition {

// Finished: the last output is written; Refused: the person answered Нет.
ExportResult WritePartsDatabase(ExpeditionRun& run);

}  // namespace lorventa::expedition
