#pragma once
// BASE.pretty: KiCad 6's own footprint library, one .kicad_mod file (format 20211014) per graphic
// of every checked cell, with its texts, drawings and pads. The content is the legacy export's;
// only the spelling differs: millimetres, Y down, KiCad 6's layer names.

#include "core/Fatal.h"
#include "export/common/OutputFolder.h"
#include "export/kicad/KicadRun.h"
#include "export/kicad6/FootprintFiles.h"

#include <expected>
#include <string>

namespace lorventa::kicad6 {

struct FootprintsWritten {
  int modules = 0;
  bool refused = false;  // the person said Нет to replacing a file; nothing further was written
};

// Writes one file per module (the caller has confirmed them); the Fatal of a file that could not
// be created or written ends the walk.
std::expected<FootprintsWritten, Fatal> WriteFootprintLibrary(const kicad::KicadRun& run,
                                                              OutputFolder& output,
                                                              const FootprintFiles& files);

// The question before replacing a footprint's file.
std::string FootprintQuestion(const FootprintFile& file);

}  // namespace lorventa::kicad6
