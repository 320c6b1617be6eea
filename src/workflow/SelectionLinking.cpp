/*
 * Spreads check marks along the library's references: part to cell and pin symbols, then cell to
 * pad styles. Rows are addressed by library index, and every mark goes through Check.
 */
#include "workflow/SelectionLinking.h"

#include <algorithm>
#include <cstddef>

namespace lorventa {
namespace {

// An index that is negative or past the last row is ignored, so a reference without a matching row
// does no harm.
void Check(std::vector<bool>& rows, std::int64_t index) {
  if (index >= 0 && static_cast<std::size_t>(index) < rows.size()) {
    rows[static_cast<std::size_t>(index)] = true;
  }
}

}  // namespace

void PropagateFromParts(const Library& library, Selection& selection) {
  // Takes the shorter of the two lists, so neither is indexed past its end when their sizes
  // differ.
  const std::size_t partCount = std::min(selection.parts.size(), library.parts.size());
  for (std::size_t i = 0; i < partCount; ++i) {
    if (!selection.parts[i]) {
      continue;
    }
    const Part& part = library.parts[i];
    Check(selection.cells, part.cell);
    for (const int pin : library.keys.partPins.Find(part.index)) {
      for (const int symbol : library.partPins[static_cast<std::size_t>(pin)].symbolRefs) {
        Check(selection.symbols, symbol);
      }
    }
  }
  // Must follow the whole loop, so that cells checked just now pass on their pad styles too. Cells
  // that were checked beforehand are covered as well.
  PropagateFromCells(library, selection);
}

void PropagateFromCells(const Library& library, Selection& selection) {
  const std::size_t cellCount = std::min(selection.cells.size(), library.cells.size());
  for (std::size_t c = 0; c < cellCount; ++c) {
    if (!selection.cells[c]) {
      continue;
    }
    for (const CellGraphic& graphic : library.cells[c].graphics) {
      // Only the multi-layer holds pads.
      if (const LayerSlot* slot = graphic.FindLayer(kPadLayer)) {
        // The index is keyed by the layer slot's key and yields positions in library.cellPads.
        for (const int pad : library.keys.cellPads.Find(slot->key)) {
          Check(selection.padStyles, library.cellPads[static_cast<std::size_t>(pad)].padStyle);
        }
      }
    }
  }
}

}  // namespace lorventa
