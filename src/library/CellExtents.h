#pragma once
// The bounding box of every cell graphic: line ends, arc boxes, circles and pad shapes (top and
// bottom) of its present layers; polygons, attributes and texts do not count. A graphic without
// counted items keeps the empty box kEmptyExtent / -kEmptyExtent.

#include "library/Library.h"

namespace lorventa {

constexpr double kEmptyExtent = 1000000;

class ThreadPool;

// Reads the items through library.keys: the caller builds the key indexes first.
void ComputeCellExtents(Library& library);
// The same, cells side by side on the pool's threads.
void ComputeCellExtents(Library& library, ThreadPool& pool);

}  // namespace lorventa
