#pragma once
// The cell library (base name + "_Cell.HKP"): one package cell "cell.graphic" per graphic of
// every checked cell, with its pins, outlines, conductive areas and attribute texts.

#include "export/expedition/ExpeditionRun.h"

namespace lorventa::expedition {

// Finished: go on with the next output; Refused: the person answered Нет. With "Атрибуты
// ПРОПИСНЫМИ" on, the property pairs are upper-cased in the library itself.
ExportResult WriteCellLibrary(ExpeditionRun& run);

}  // namespace lorventa::expedition
