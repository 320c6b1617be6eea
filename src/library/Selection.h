#pragma once
// Which records the person checked in the four panes: row i of a pane is record i of its
// collection. The exports write only checked records; linking (workflow/SelectionLinking) checks
// dependent records. A command that appends records (pin-name agreement) grows it with checked
// rows.

#include "library/Library.h"

#include <cstddef>
#include <vector>

namespace lorventa {

struct Selection {
  std::vector<bool> parts;
  std::vector<bool> cells;
  std::vector<bool> padStyles;
  std::vector<bool> symbols;

  // Every record of the library checked, as after an Open.
  static Selection AllChecked(const Library& library) {
    Selection selection;
    selection.Grow(library);
    return selection;
  }
  // Checked rows for the records appended since the selection was last sized.
  void Grow(const Library& library) {
    parts.resize(library.parts.size(), true);
    cells.resize(library.cells.size(), true);
    padStyles.resize(library.padStyles.size(), true);
    symbols.resize(library.symbols.size(), true);
  }

  // False for an index the selection does not cover.
  static bool Checked(const std::vector<bool>& rows, std::size_t index) {
    return index < rows.size() && rows[index];
  }
  bool PartChecked(std::size_t i) const { return Checked(parts, i); }
  bool CellChecked(std::size_t i) const { return Checked(cells, i); }
  bool PadStyleChecked(std::size_t i) const { return Checked(padStyles, i); }
  bool SymbolChecked(std::size_t i) const { return Checked(symbols, i); }
};

}  // namespace lorventa
