#pragma once
// BASE.kicad_sym: KiCad 6's own symbol library (format 20211014), one symbol per written part with
// its units as sub-symbols NAME_U_0, its properties with unique ids, and the footprint it uses
// named BASE:FOOTPRINT. The content is the legacy export's; only the spelling differs: lengths in
// millimetres, Y up, UTF-8.

#include "export/common/OutputFolder.h"
#include "export/kicad/KicadRun.h"

#include <functional>
#include <string>
#include <string_view>

namespace lorventa::kicad6 {

// The footprint name under which a module name is written (KiCad names a footprint after its
// file).
using FootprintNaming = std::function<std::string(const std::string& moduleName)>;

// Writes the whole library; returns the number of symbols. The caller closes the file.
int WriteSymbolLibrary(const kicad::KicadRun& run,
                       OutputFile& file,
                       std::string_view libraryNickname,
                       const FootprintNaming& footprintName);

// A symbol name as KiCad keeps it: the characters a library item name cannot hold are spelled
// the way KiCad spells them when it reads a legacy library ("/" is "{slash}", ":" "{colon}").
std::string SymbolName(std::string_view utf8);

}  // namespace lorventa::kicad6
