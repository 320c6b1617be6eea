#pragma once
// The items of the records applied so far, each record's own lists kept as they were parsed, until
// they are joined to the library's collections. Applying a record decides everything about it in
// file order on one thread, but moving its items is most of the memory it touches; the collections
// do not depend on each other, so once every record is applied each is sized once and filled by a
// thread of its own, in the same order as appending them record by record.

#include "library/GraphicItems.h"
#include "library/Library.h"

#include <span>
#include <vector>

namespace lorventa {

class ThreadPool;

template <class Item>
using Pieces = std::vector<std::vector<Item>>;

// The graphic items of one owner kind (cells or symbols), a piece per record that has any.
struct GraphicPieces {
  Pieces<Line> lines;
  Pieces<Arc> arcs;
  Pieces<Circle> circles;
  Pieces<Poly> polys;
  Pieces<Attr> attrs;
  Pieces<Text> texts;

  // Takes the lists that hold items, leaving them empty.
  void Add(GraphicItemLists& lists);
};

struct ItemPieces {
  // One piece per cell applied, an empty one too: a component finds its cell's pads by the
  // cell's index.
  Pieces<PadInstance> cellPads;
  GraphicPieces cellGraphics;
  Pieces<SymbolPin> symbolPins;
  GraphicPieces symbolGraphics;
  Pieces<PartPin> partPins;
  Pieces<Attr> partAttrs;

  // The pads of a cell of the library, in key order: its own piece while it waits here, else the
  // library's cellPads, in which every cell's pads are one run of its keys.
  std::span<const PadInstance> PadsOfCell(const Library& library, int cell) const;
};

// Appends every piece to its collection of library in order and empties pieces; the collections
// are filled side by side on the pool's threads, the largest first.
void JoinItemPieces(ItemPieces& pieces, Library& library, ThreadPool& pool);
void JoinItemPieces(ItemPieces& pieces, Library& library);

}  // namespace lorventa
