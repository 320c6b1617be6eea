#pragma once
// Linking of the panes: while the Parts title links, checking a part also checks its cell and the
// symbols of its pins, and then the pad styles of every checked cell; while the Cells title links,
// checking a cell also checks its pad styles. Linking only ever checks rows, never unchecks them.
// The key indexes of the library must be built.

#include "library/Library.h"
#include "library/Selection.h"

namespace lorventa {

// The cell and symbols of every checked part, then PropagateFromCells.
void PropagateFromParts(const Library& library, Selection& selection);
// The pad styles placed in every checked cell.
void PropagateFromCells(const Library& library, Selection& selection);

}  // namespace lorventa
