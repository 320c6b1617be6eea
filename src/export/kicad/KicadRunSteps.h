#pragma once
// The steps both KiCad targets take around their files, so that the legacy and the native
// libraries report alike: the gauge over the checked parts and cells, the status texts and log
// sections of the symbol and footprint halves, and the closing text. format names the target in
// the texts ("KICAD", "KiCad 6").

#include "export/common/ExportJob.h"

#include <string_view>

namespace lorventa::kicad {

// The gauge's maximum: one step per checked part and per checked cell.
void StartKicadRun(ExportJob& job);
void StartComponents(ExportJob& job, std::string_view format);
void StartModules(ExportJob& job, std::string_view filesText);
// The closing text, written to the log as its last section; the gauge and status are cleared.
void FinishKicadRun(ExportJob& job, std::string_view format, int components, int modules);

}  // namespace lorventa::kicad
