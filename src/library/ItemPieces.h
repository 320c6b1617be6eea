#pragma once
// The items of the records applied so far, each record's own lists kept as they were parsed, until
// they are joined to the library's collections. Applying a record decides everything about it in
// file order on one thread, but moving its items is most of the memory it touches; the collections
// do not depend on each other, so once every record is applied each is sized once and filled by a
// thread of its own, in the same order as appending them record by record. A read on one thread
// has no pieces: it lends the collections to each record in turn (Lend, below).

#include "library/GraphicItems.h"
#include "library/Library.h"

#include <cstddef>
#include <span>
#include <utility>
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

// On one thread a record's items need not wait at all, nor be moved once more: the library's
// collections of its kind are lent to the parsed record before it is parsed (moved, so nothing is
// copied), the reader appends to them as to lists of its own, and whatever reads the record's
// items reads them from its start on. Given back, they keep the record's items or lose them
// again, so a record that fails, or is never applied, leaves the collections as they were.
template <class Item>
void Lend(std::vector<Item>& collection, std::vector<Item>& list, std::size_t& start) {
  list = std::move(collection);
  collection.clear();
  start = list.size();
}

// keys, when given, is the collection's key index, built piece by piece as records are given
// back (see KeyIndex::Append): it takes the items kept while they are still in the cache.
template <class Item>
void GiveBack(std::vector<Item>& list,
              std::size_t& start,
              bool keepItems,
              std::vector<Item>& collection,
              KeyIndex* keys = nullptr) {
  if (!keepItems) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(start), list.end());
  } else if (keys != nullptr) {
    keys->Append(std::span<const Item>(list).subspan(start), start);
  }
  collection = std::move(list);
  list.clear();
  start = 0;
}

// The library's graphic collections of one owner kind, to lend to one of its records, and the
// key indexes of those built as records are given back (the texts' are built once they are split).
struct GraphicCollections {
  std::vector<Line>& lines;
  std::vector<Arc>& arcs;
  std::vector<Circle>& circles;
  std::vector<Poly>& polys;
  std::vector<Attr>& attrs;
  std::vector<Text>& texts;
  KeyIndex& lineKeys;
  KeyIndex& arcKeys;
  KeyIndex& circleKeys;
  KeyIndex& polyKeys;
  KeyIndex& attrKeys;
};
GraphicCollections CellGraphicCollections(Library& library);
GraphicCollections SymbolGraphicCollections(Library& library);

void Lend(const GraphicCollections& collections, GraphicItemLists& lists);
void GiveBack(GraphicItemLists& lists, bool keepItems, const GraphicCollections& collections);

}  // namespace lorventa
