#pragma once
// The symbol folder (base name + "_Symbols"): one file "<symbol>.1" per checked symbol, a line
// per record, numbers in whole symbol units (about a hundredth of an inch).

#include "export/expedition/ExpeditionRun.h"

namespace lorventa::expedition {

// Finished: go on with the next output; Refused: the person answered Нет.
ExportResult WriteSymbolFiles(ExpeditionRun& run);

}  // namespace lorventa::expedition
