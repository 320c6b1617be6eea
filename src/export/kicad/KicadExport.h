#pragma once
// The KiCad export: the checked parts as a schematic library (BASE.lib) and the graphics of the
// checked cells as a module library (BASE.mod), in one run. Both files are confirmed before
// either is created; a Нет leaves both untouched.

#include "export/common/ExportJob.h"

namespace lorventa {

ExportResult ExportKicad(ExportJob& job);

}  // namespace lorventa
