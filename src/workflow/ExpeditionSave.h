#pragma once
// The Expedition save after its dialog: the partition reminder, pin-name agreement once per
// library (which also checks the symbol copies it makes), then the export, handing each HKP file
// to DataConvert.exe found on PATH.

#include "workflow/SaveTargets.h"

namespace lorventa {

std::expected<ExportOutcome, Fatal> RunExpeditionSave(SaveContext& context);

}  // namespace lorventa
