#pragma once
// The bounding box of every cell graphic: line ends, arc boxes, circles and pad shapes (top and
// bottom) of its present layers; polygons, attributes and texts do not count. A graphic without
// counted items keeps the empty box kEmptyExtent / -kEmptyExtent.

#include "library/Library.h"

#include <span>

namespace lorventa {

constexpr double kEmptyExtent = 1000000;

class ThreadPool;

// Reads the items through library.keys: the caller builds the key indexes first.
void ComputeCellExtents(Library& library);
// The same, cells side by side on the pool's threads.
void ComputeCellExtents(Library& library, ThreadPool& pool);

// The items of one cell: lists that hold every item carrying one of its keys, in their order in
// the library's collections, and maybe items of other cells.
struct CellItems {
  std::span<const Line> lines;
  std::span<const CellArc> arcs;
  std::span<const Circle> circles;
  std::span<const PadInstance> pads;
};
// The boxes ComputeCellExtents gives the cell, from its items alone: for a cell just read, while
// its items are at hand and before any index is built.
void ComputeCellExtent(const Library& library, Cell& cell, const CellItems& items);
// Every cell graphic's box back to the zeros it has before any is computed.
void ClearCellExtents(Library& library);

}  // namespace lorventa
