#include "library/CellExtents.h"

#include "core/ThreadPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lorventa {
namespace {

struct Box {
  double minX = kEmptyExtent;
  double minY = kEmptyExtent;
  double maxX = -kEmptyExtent;
  double maxY = -kEmptyExtent;

  void Add(double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  void Add(double x0, double y0, double x1, double y1) {
    minX = std::min(minX, x0);
    maxX = std::max(maxX, x1);
    minY = std::min(minY, y0);
    maxY = std::max(maxY, y1);
  }
};

void AddPad(const Library& library, const PadInstance& pad, Box& box) {
  if (pad.padStyle < 0 || static_cast<std::size_t>(pad.padStyle) >= library.padStyles.size()) {
    return;
  }
  const PadStyle& style = library.padStyles[static_cast<std::size_t>(pad.padStyle)];
  // Only quarter turns occur in practice; any angle but 0 and 180 is taken as standing upright.
  const bool upright = pad.rotation != 0 && pad.rotation != 180;
  for (const int slot : {kTopShape, kBottomShape}) {
    const PadShape& shape = style.shapes[static_cast<std::size_t>(slot)];
    if (shape.shapeName.empty()) {
      continue;
    }
    const double halfX = (upright ? shape.height : shape.width) / 2;
    const double halfY = (upright ? shape.width : shape.height) / 2;
    box.Add(pad.x - halfX, pad.y - halfY, pad.x + halfX, pad.y + halfY);
  }
}

// Enough cells that handing a piece to a thread costs little against their boxes.
constexpr std::size_t kCellsPerPiece = 64;

// The boxes of a cell's graphics. The items' source visits every line, arc, circle or pad that
// carries a key in the order of their places in the library's collections: with a zero and a
// negative zero among a box's coordinates, the first met is the one kept.
template <class Items>
void ComputeExtent(const Library& library, Cell& cell, const Items& items) {
  for (std::size_t g = 0; g < cell.graphics.size() && g < kMaxGraphics; ++g) {
    CellGraphic& graphic = cell.graphics[g];
    if (graphic.name.empty()) {
      break;  // the graphics list ends at the first unnamed graphic
    }
    Box box;
    for (const LayerSlot& slot : graphic.layers) {
      items.Lines(slot.key, [&box](const Line& line) {
        box.Add(line.x1, line.y1);
        box.Add(line.x2, line.y2);
      });
      items.Arcs(slot.key,
                 [&box](const CellArc& arc) { box.Add(arc.minX, arc.minY, arc.maxX, arc.maxY); });
      items.Circles(slot.key, [&box](const Circle& circle) {
        box.Add(circle.centerX - circle.radius, circle.centerY - circle.radius,
                circle.centerX + circle.radius, circle.centerY + circle.radius);
      });
      items.Pads(slot.key, [&library, &box](const PadInstance& pad) { AddPad(library, pad, box); });
    }
    graphic.minX = box.minX;
    graphic.minY = box.minY;
    graphic.maxX = box.maxX;
    graphic.maxY = box.maxY;
  }
}

// A cell's items through the key indexes. Every key of the cell lies between two keys: each
// collection's index is searched whole once for the cell, and each layer only among the cell's
// own keys; a key of another cell, which no slot of this one has, in the whole index.
class IndexedItems {
 public:
  IndexedItems(const Library& library, std::size_t cell)
      : mLibrary(library),
        mLow(LayerKey::For(static_cast<std::int64_t>(cell), 0, 0)),
        mHigh(LayerKey::For(static_cast<std::int64_t>(cell), kMaxGraphics - 1, kLayerSlots - 1)),
        mLines(library.keys.cellLines.Within(mLow, mHigh)),
        mArcs(library.keys.cellArcs.Within(mLow, mHigh)),
        mCircles(library.keys.cellCircles.Within(mLow, mHigh)),
        mPads(library.keys.cellPads.Within(mLow, mHigh)) {}

  template <class Visit>
  void Lines(ItemKey key, const Visit& visit) const {
    Each(mLibrary.cellLines, mLibrary.keys.cellLines, mLines, key, visit);
  }
  template <class Visit>
  void Arcs(ItemKey key, const Visit& visit) const {
    Each(mLibrary.cellArcs, mLibrary.keys.cellArcs, mArcs, key, visit);
  }
  template <class Visit>
  void Circles(ItemKey key, const Visit& visit) const {
    Each(mLibrary.cellCircles, mLibrary.keys.cellCircles, mCircles, key, visit);
  }
  template <class Visit>
  void Pads(ItemKey key, const Visit& visit) const {
    Each(mLibrary.cellPads, mLibrary.keys.cellPads, mPads, key, visit);
  }

 private:
  template <class Item, class Visit>
  void Each(const std::vector<Item>& collection,
            const KeyIndex& whole,
            const KeyIndex::Range& own,
            ItemKey key,
            const Visit& visit) const {
    for (const int i : key >= mLow && key <= mHigh ? own.Find(key) : whole.Find(key)) {
      visit(collection[static_cast<std::size_t>(i)]);
    }
  }

  const Library& mLibrary;
  ItemKey mLow;
  ItemKey mHigh;
  KeyIndex::Range mLines;
  KeyIndex::Range mArcs;
  KeyIndex::Range mCircles;
  KeyIndex::Range mPads;
};

// A cell's items in lists of their own, in the collections' order.
class OwnItems {
 public:
  explicit OwnItems(const CellItems& items) : mItems(items) {}

  template <class Visit>
  void Lines(ItemKey key, const Visit& visit) const {
    Each(mItems.lines, key, visit);
  }
  template <class Visit>
  void Arcs(ItemKey key, const Visit& visit) const {
    Each(mItems.arcs, key, visit);
  }
  template <class Visit>
  void Circles(ItemKey key, const Visit& visit) const {
    Each(mItems.circles, key, visit);
  }
  template <class Visit>
  void Pads(ItemKey key, const Visit& visit) const {
    Each(mItems.pads, key, visit);
  }

 private:
  template <class Item, class Visit>
  static void Each(std::span<const Item> items, ItemKey key, const Visit& visit) {
    for (const Item& item : items) {
      if (item.key == key) {
        visit(item);
      }
    }
  }

  const CellItems& mItems;
};

}  // namespace

void ComputeCellExtents(Library& library, ThreadPool& pool) {
  // Each cell's box reads the shared items and writes that cell alone.
  ParallelFor(
      pool, library.cells.size(),
      [&library](std::size_t i) {
        ComputeExtent(library, library.cells[i], IndexedItems(library, i));
      },
      kCellsPerPiece);
}

void ComputeCellExtents(Library& library) {
  ThreadPool alone(1);
  ComputeCellExtents(library, alone);
}

void ComputeCellExtent(const Library& library, Cell& cell, const CellItems& items) {
  ComputeExtent(library, cell, OwnItems(items));
}

void ClearCellExtents(Library& library) {
  for (Cell& cell : library.cells) {
    for (CellGraphic& graphic : cell.graphics) {
      graphic.minX = 0;
      graphic.minY = 0;
      graphic.maxX = 0;
      graphic.maxY = 0;
    }
  }
}

}  // namespace lorventa
