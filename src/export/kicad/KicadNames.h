#pragma once
// The names one run writes, settled before either file is written, because the symbols list the
// modules they use: which checked parts are written and under which name, and the module name of
// every cell graphic they may name. Names pass the KiCad filters and become bare tokens; KiCad
// keeps only the last symbol of a name and renames a second module, so a later part or cell whose
// name meets an earlier one gets "_2", "_3", ... on its own name. Names are CP1251.

#include "export/kicad/KicadSettings.h"
#include "library/Library.h"
#include "library/Selection.h"

#include <string>
#include <vector>

namespace lorventa::kicad {

enum class PartVerdict {
  Unchecked,
  Written,
  SharedPin,  // a pin belongs to two or more gates
  NoModule,   // no cell, and the settings forbid such parts
  NoSymbol,   // no gate, and the settings forbid such parts
};

struct CellNames {
  std::string cell;
  std::vector<std::string> graphics;
  int metCell = kNoIndex;       // the earlier cell whose module name this cell's met
  std::vector<int> metGraphic;  // per graphic: the earlier graphic of this cell it met
  bool Assigned() const { return !graphics.empty() || !cell.empty(); }
};

struct KicadNames {
  std::vector<PartVerdict> verdicts;  // per part
  std::vector<std::string> parts;     // per part; empty unless written
  std::vector<int> metPart;           // per part: the earlier part whose name it met
  std::vector<CellNames> cells;       // per cell; assigned for checked cells and the cells of
                                      // written parts

  // "CELL.GRAPHIC" as written.
  std::string ModuleName(std::size_t cell, std::size_t graphic) const;
};

// The graphics of a cell end at the first one without a name.
std::size_t GraphicCount(const Cell& cell);

KicadNames AssignKicadNames(const Library& library,
                            const Selection& selection,
                            const KicadSettings& settings);

}  // namespace lorventa::kicad
