#pragma once
// The native KiCad export: the checked parts as BASE.kicad_sym and the graphics of the checked
// cells as one file each in BASE.pretty, KiCad 6's own formats, with the legacy KiCad export's
// content, settings, log and closing text. Every file is confirmed before any is created.

#include "export/common/ExportJob.h"

namespace lorventa {

ExportResult ExportKicad6(ExportJob& job);

}  // namespace lorventa
