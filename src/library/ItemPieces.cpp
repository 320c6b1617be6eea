#include "library/ItemPieces.h"

#include "core/HugePages.h"
#include "core/ThreadPool.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace lorventa {
namespace {

template <class Item>
void AddPiece(Pieces<Item>& pieces, std::vector<Item>& items) {
  if (!items.empty()) {
    pieces.push_back(std::move(items));
    items.clear();
  }
}

template <class Item>
std::size_t PieceBytes(const Pieces<Item>& pieces) {
  std::size_t items = 0;
  for (const std::vector<Item>& piece : pieces) {
    items += piece.size();
  }
  return items * sizeof(Item);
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
  if (total > to.capacity()) {
    const bool fresh = to.capacity() == 0;
    // Joined again and again, a collection must grow as push_back would.
    to.reserve(std::max(total, 2 * to.capacity()));
    if (fresh) {
      // Filled once from start to end: on huge pages it faults once every 2 MB, not every 4 KB.
      AdviseHugePages(to.data(), to.capacity() * sizeof(Item));
    }
  }
  for (std::vector<Item>& piece : pieces) {
    to.insert(to.end(), std::make_move_iterator(piece.begin()),
              std::make_move_iterator(piece.end()));
  }
  pieces.clear();  // the lists go back to the threads that parsed them; the list of them stays
}

void JoinEach(ItemPieces& pieces, Library& library) {
  GraphicPieces& cell = pieces.cellGraphics;
  GraphicPieces& symbol = pieces.symbolGraphics;
  Join(library.cellPads, pieces.cellPads);
  Join(library.cellLines, cell.lines);
  Join(library.cellArcs, cell.arcs);
  Join(library.cellCircles, cell.circles);
  Join(library.cellPolys, cell.polys);
  Join(library.cellAttrs, cell.attrs);
  Join(library.cellTexts, cell.texts);
  Join(library.symbolPins, pieces.symbolPins);
  Join(library.symbolLines, symbol.lines);
  Join(library.symbolArcs, symbol.arcs);
  Join(library.symbolCircles, symbol.circles);
  Join(library.symbolPolys, symbol.polys);
  Join(library.symbolAttrs, symbol.attrs);
  Join(library.symbolTexts, symbol.texts);
  Join(library.partPins, pieces.partPins);
  Join(library.partAttrs, pieces.partAttrs);
}

// One collection's join, with the bytes it moves, so that the largest start first.
struct JoinJob {
  std::size_t bytes;
  std::function<void()> run;
};

template <class Item>
JoinJob JobFor(std::vector<Item>& to, Pieces<Item>& pieces) {
  return {PieceBytes(pieces), [&to, &pieces] { Join(to, pieces); }};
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
  const std::size_t joined = library.cells.size() - cellPads.size();
  const auto at = static_cast<std::size_t>(cell);
  if (cell >= 0 && at >= joined && at < library.cells.size()) {
    return cellPads[at - joined];
  }
  return library.cellPads;
}

void JoinItemPieces(ItemPieces& pieces, Library& library, ThreadPool& pool) {
  if (pool.Threads() == 1) {
    JoinEach(pieces, library);
    return;
  }
  GraphicPieces& cell = pieces.cellGraphics;
  GraphicPieces& symbol = pieces.symbolGraphics;
  JoinJob jobs[] = {
      JobFor(library.cellPads, pieces.cellPads),     JobFor(library.cellLines, cell.lines),
      JobFor(library.cellArcs, cell.arcs),           JobFor(library.cellCircles, cell.circles),
      JobFor(library.cellPolys, cell.polys),         JobFor(library.cellAttrs, cell.attrs),
      JobFor(library.cellTexts, cell.texts),         JobFor(library.symbolPins, pieces.symbolPins),
      JobFor(library.symbolLines, symbol.lines),     JobFor(library.symbolArcs, symbol.arcs),
      JobFor(library.symbolCircles, symbol.circles), JobFor(library.symbolPolys, symbol.polys),
      JobFor(library.symbolAttrs, symbol.attrs),     JobFor(library.symbolTexts, symbol.texts),
      JobFor(library.partPins, pieces.partPins),     JobFor(library.partAttrs, pieces.partAttrs),
  };
  std::stable_sort(std::begin(jobs), std::end(jobs),
                   [](const JoinJob& a, const JoinJob& b) { return a.bytes > b.bytes; });
  ParallelFor(pool, std::size(jobs), [&jobs](std::size_t i) { jobs[i].run(); });
}

void JoinItemPieces(ItemPieces& pieces, Library& library) {
  JoinEach(pieces, library);
}

}  // namespace lorventa
