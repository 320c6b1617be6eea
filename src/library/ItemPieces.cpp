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

// Collections of more bytes than this are sized at once and their pieces moved into place on
// several threads: the largest take several times as long as all the rest together.
constexpr std::size_t kBytesToSplit = std::size_t{4} << 20;
constexpr std::size_t kPiecesPerGrain = 256;

template <class Item>
void MakeRoom(std::vector<Item>& to, std::size_t total) {
  if (total > to.capacity()) {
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

template <class Item>
void JoinSideBySide(std::vector<Item>& to, Pieces<Item>& pieces, ThreadPool& pool) {
  std::vector<std::size_t> at(pieces.size());
  std::size_t total = to.size();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    at[i] = total;
    total += pieces[i].size();
  }
  MakeRoom(to, total);
  to.resize(total);
  ParallelFor(
      pool, pieces.size(),
      [&](std::size_t i) {
        std::move(pieces[i].begin(), pieces[i].end(),
                  to.begin() + static_cast<std::ptrdiff_t>(at[i]));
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
      JobFor(library.cellPads, pieces.cellPads, pool),
      JobFor(library.cellLines, cell.lines, pool),
      JobFor(library.cellArcs, cell.arcs, pool),
      JobFor(library.cellCircles, cell.circles, pool),
      JobFor(library.cellPolys, cell.polys, pool),
      JobFor(library.cellAttrs, cell.attrs, pool),
      JobFor(library.cellTexts, cell.texts, pool),
      JobFor(library.symbolPins, pieces.symbolPins, pool),
      JobFor(library.symbolLines, symbol.lines, pool),
      JobFor(library.symbolArcs, symbol.arcs, pool),
      JobFor(library.symbolCircles, symbol.circles, pool),
      JobFor(library.symbolPolys, symbol.polys, pool),
      JobFor(library.symbolAttrs, symbol.attrs, pool),
      JobFor(library.symbolTexts, symbol.texts, pool),
      JobFor(library.partPins, pieces.partPins, pool),
      JobFor(library.partAttrs, pieces.partAttrs, pool),
  };
  std::stable_sort(std::begin(jobs), std::end(jobs),
                   [](const JoinJob& a, const JoinJob& b) { return a.bytes > b.bytes; });
  ParallelFor(pool, std::size(jobs), [&jobs](std::size_t i) { jobs[i].run(); });
}

void JoinItemPieces(ItemPieces& pieces, Library& library) {
  JoinEach(pieces, library);
}

}  // namespace lorventa
