/*
 * Moves the items of applied records from their waiting pieces to the end of the library's
 * collections, keeping piece order. Records hand over their lists through Add, PadsOfCell finds
 * pads whether or not they have been joined yet, and JoinItemPieces empties everything. With
 * several threads each collection that has pieces becomes one job, and a large one is split again
 * inside its job. Lend and GiveBack serve the path without pieces and must be called in pairs.
 */
#include "library/ItemPieces.h"

#include "core/HugePages.h"
#include "core/ThreadPool.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace lorventa {
namespace {

// An empty list adds no piece, so a collection no record fed has no pieces and gets no job later.
template <class Item>
void AddPiece(Pieces<Item>& pieces, std::vector<Item>& items) {
  if (!items.empty()) {
    pieces.push_back(std::move(items));
    items.clear();
  }
}

// Counts the items themselves only, not memory they own elsewhere.
template <class Item>
std::size_t PieceBytes(const Pieces<Item>& pieces) {
  std::size_t items = 0;
  for (const std::vector<Item>& piece : pieces) {
    items += piece.size();
  }
  return items * sizeof(Item);
}

// Collections of more bytes than this are sized at once and their pieces moved into place on
// several threads: the largest take several times as long as all the rest together.
constexpr std::size_t kBytesToSplit = std::size_t{4} << 20;
constexpr std::size_t kPiecesPerGrain = 256;

template <class Item>
void MakeRoom(std::vector<Item>& to, std::size_t total) {
  if (total > to.capacity()) {
    // Read before reserve changes the capacity. A fresh collection gets room for exactly total;
    // one with capacity 100 that needs 110 grows to 200, so repeated small joins don't reallocate
    // each time.
    const bool fresh = to.capacity() == 0;
    // Joined again and again, a collection must grow as push_back would.
    to.reserve(std::max(total, 2 * to.capacity()));
    if (fresh) {
      // Filled once from start to end: on huge pages it faults once every 2 MB, not every 4 KB.
      AdviseHugePages(to.data(), to.capacity() * sizeof(Item));
    }
  }
}

template <class Item>
void Join(std::vector<Item>& to, Pieces<Item>& pieces) {
  if (pieces.empty()) {
    return;
  }
  std::size_t total = to.size();
  for (const std::vector<Item>& piece : pieces) {
    total += piece.size();
  }
  MakeRoom(to, total);
  for (std::vector<Item>& piece : pieces) {
    to.insert(to.end(), std::make_move_iterator(piece.begin()),
              std::make_move_iterator(piece.end()));
  }
  pieces.clear();  // the lists go back to the threads that parsed them; the list of them stays
}

// Calls join(collection, its pieces) for every collection of the library that pieces feed.
template <class Join>
void ForEachCollection(ItemPieces& pieces, Library& library, Join&& join) {
  GraphicPieces& cell = pieces.cellGraphics;
  GraphicPieces& symbol = pieces.symbolGraphics;
  // Each collection is named once: with a pool these pairs run at the same time, and two jobs on
  // one vector would race.
  join(library.cellPads, pieces.cellPads);
  join(library.cellLines, cell.lines);
  join(library.cellArcs, cell.arcs);
  join(library.cellCircles, cell.circles);
  join(library.cellPolys, cell.polys);
  join(library.cellAttrs, cell.attrs);
  join(library.cellTexts, cell.texts);
  join(library.symbolPins, pieces.symbolPins);
  join(library.symbolLines, symbol.lines);
  join(library.symbolArcs, symbol.arcs);
  join(library.symbolCircles, symbol.circles);
  join(library.symbolPolys, symbol.polys);
  join(library.symbolAttrs, symbol.attrs);
  join(library.symbolTexts, symbol.texts);
  join(library.partPins, pieces.partPins);
  join(library.partAttrs, pieces.partAttrs);
}

void JoinEach(ItemPieces& pieces, Library& library) {
  ForEachCollection(pieces, library, [](auto& to, auto& from) { Join(to, from); });
}

// Gives each piece its own target range before any thread starts, so the threads write to separate
// elements and need no lock. With 10 items present and pieces of 3, 0 and 2, the ranges start at
// 10, 13 and 13, and total is 15.
template <class Item>
void JoinSideBySide(std::vector<Item>& to, Pieces<Item>& pieces, ThreadPool& pool) {
  std::vector<std::size_t> at(pieces.size());
  std::size_t total = to.size();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    at[i] = total;
    total += pieces[i].size();
  }
  MakeRoom(to, total);
  // The elements must exist before they are assigned to, and the vector must not reallocate once
  // the threads hold positions in it.
  to.resize(total);
  ParallelFor(
      pool, pieces.size(),
      [&](std::size_t i) {
        std::move(pieces[i].begin(), pieces[i].end(),
                  to.begin() + static_cast<std::ptrdiff_t>(at[i]));
        // Swapping with a temporary frees the piece's memory here on the worker; clear() would
        // keep its capacity.
        std::vector<Item>().swap(pieces[i]);
      },
      kPiecesPerGrain);
  pieces.clear();
}

// One collection's join, with the bytes it moves, so that the largest start first.
struct JoinJob {
  std::size_t bytes;
  std::function<void()> run;
};

// The size is taken now because running the job empties the pieces. The job holds references, so
// the collection, pieces and pool must outlive it.
template <class Item>
JoinJob JobFor(std::vector<Item>& to, Pieces<Item>& pieces, ThreadPool& pool) {
  const std::size_t bytes = PieceBytes(pieces);
  if (bytes > kBytesToSplit) {
    return {bytes, [&to, &pieces, &pool] { JoinSideBySide(to, pieces, pool); }};
  }
  return {bytes, [&to, &pieces] { Join(to, pieces); }};
}

}  // namespace

void GraphicPieces::Add(GraphicItemLists& lists) {
  AddPiece(lines, lists.lines);
  AddPiece(arcs, lists.arcs);
  AddPiece(circles, lists.circles);
  AddPiece(polys, lists.polys);
  AddPiece(attrs, lists.attrs);
  AddPiece(texts, lists.texts);
}

std::span<const PadInstance> ItemPieces::PadsOfCell(const Library& library, int cell) const {
  // The waiting pieces belong to the last cells. With 10 cells and 4 pieces, joined is 6: cell 7
  // gets piece 1, while cell 3 gets the library's pads. This holds only while every applied cell
  // adds a piece. After a join there are no pieces, so every cell takes the second path.
  const std::size_t joined = library.cells.size() - cellPads.size();
  const auto at = static_cast<std::size_t>(cell);
  if (cell >= 0 && at >= joined && at < library.cells.size()) {
    return cellPads[at - joined];
  }
  // This is the whole collection, not just the cell's run, so the caller still has to search it by
  // key.
  return library.cellPads;
}

void JoinItemPieces(ItemPieces& pieces, Library& library, ThreadPool& pool) {
  if (pool.Threads() == 1) {
    JoinEach(pieces, library);
    return;
  }
  std::vector<JoinJob> jobs;
  ForEachCollection(pieces, library, [&](auto& to, auto& from) {
    if (!from.empty()) {
      jobs.push_back(JobFor(to, from, pool));
    }
  });
  std::stable_sort(jobs.begin(), jobs.end(),
                   [](const JoinJob& a, const JoinJob& b) { return a.bytes > b.bytes; });
  // A large collection's job calls ParallelFor again from inside this one, so the pool has to
  // support nested calls.
  ParallelFor(pool, jobs.size(), [&jobs](std::size_t i) { jobs[i].run(); });
}

void JoinItemPieces(ItemPieces& pieces, Library& library) {
  JoinEach(pieces, library);
}

// The values are matched to members by position. The key indexes all share one type, so two
// swapped by mistake would still compile.
GraphicCollections CellGraphicCollections(Library& library) {
  KeyIndexes& keys = library.keys;
  return {library.cellLines, library.cellArcs,  library.cellCircles, library.cellPolys,
          library.cellAttrs, library.cellTexts, keys.cellLines,      keys.cellArcs,
          keys.cellCircles,  keys.cellPolys,    keys.cellAttrs};
}

GraphicCollections SymbolGraphicCollections(Library& library) {
  KeyIndexes& keys = library.keys;
  return {library.symbolLines, library.symbolArcs,  library.symbolCircles, library.symbolPolys,
          library.symbolAttrs, library.symbolTexts, keys.symbolLines,      keys.symbolArcs,
          keys.symbolCircles,  keys.symbolPolys,    keys.symbolAttrs};
}

// The collections stay empty until GiveBack, so only one record may hold them at a time: a second
// one would start at 0, and the later GiveBack would replace the earlier one's items.
void Lend(const GraphicCollections& collections, GraphicItemLists& lists) {
  GraphicItemLists::Starts& starts = lists.starts;
  Lend(collections.lines, lists.lines, starts.lines);
  Lend(collections.arcs, lists.arcs, starts.arcs);
  Lend(collections.circles, lists.circles, starts.circles);
  Lend(collections.polys, lists.polys, starts.polys);
  Lend(collections.attrs, lists.attrs, starts.attrs);
  Lend(collections.texts, lists.texts, starts.texts);
}

// Must get the same collections as the matching Lend, since each list is moved back whole over its
// collection.
void GiveBack(GraphicItemLists& lists, bool keepItems, const GraphicCollections& collections) {
  GraphicItemLists::Starts& starts = lists.starts;
  GiveBack(lists.lines, starts.lines, keepItems, collections.lines, &collections.lineKeys);
  GiveBack(lists.arcs, starts.arcs, keepItems, collections.arcs, &collections.arcKeys);
  GiveBack(lists.circles, starts.circles, keepItems, collections.circles, &collections.circleKeys);
  GiveBack(lists.polys, starts.polys, keepItems, collections.polys, &collections.polyKeys);
  GiveBack(lists.attrs, starts.attrs, keepItems, collections.attrs, &collections.attrKeys);
  GiveBack(lists.texts, starts.texts, keepItems, collections.texts);
}

}  // namespace lorventa
