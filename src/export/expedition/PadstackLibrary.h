#pragma once
// The padstack library (base name + "_Pad.HKP"): the pads of every checked pad style, the holes,
// then one padstack per style. Pads and holes are shared by name, so each name is written once.

#include "export/expedition/ExpeditionRun.h"

namespace lorventa::expedition {

// Finished: go on with the next output; Refused: the person answered Нет.
ExportResult WritePadstackLibrary(ExpeditionRun& run);

}  // namespace lorventa::expedition
