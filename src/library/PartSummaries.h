#pragma once
// The preview lines of every part: the cell graphics it can be placed with ("cell.graphic") and
// the symbols that draw it. Lines are CP1251 like every library string, since they mix library
// names with the program's own words; one PartSummary per part, in part order.

#include "library/Library.h"

namespace lorventa {

class ThreadPool;

// Rebuilds library.partSummaries from parts, cells, partPins and symbols; needs no key index.
void BuildPartSummaries(Library& library);
// The same, the parts side by side on the pool's threads.
void BuildPartSummaries(Library& library, ThreadPool& pool);

}  // namespace lorventa
