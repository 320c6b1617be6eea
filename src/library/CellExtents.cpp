#include "library/CellExtents.h"

#include "core/ThreadPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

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

void ComputeCellExtent(const Library& library, std::size_t index, Cell& cell) {
  // Every key of the cell lies between these two: each collection's index is searched whole once
  // for the cell, and each layer only among the cell's own keys.
  const auto cellIndex = static_cast<std::int64_t>(index);
  const ItemKey low = LayerKey::For(cellIndex, 0, 0);
  const ItemKey high = LayerKey::For(cellIndex, kMaxGraphics - 1, kLayerSlots - 1);
  const KeyIndex::Range lines = library.keys.cellLines.Within(low, high);
  const KeyIndex::Range arcs = library.keys.cellArcs.Within(low, high);
  const KeyIndex::Range circles = library.keys.cellCircles.Within(low, high);
  const KeyIndex::Range pads = library.keys.cellPads.Within(low, high);
  for (std::size_t g = 0; g < cell.graphics.size() && g < kMaxGraphics; ++g) {
    CellGraphic& graphic = cell.graphics[g];
    if (graphic.name.empty()) {
      break;  // the graphics list ends at the first unnamed graphic
    }
    Box box;
    for (const LayerSlot& slot : graphic.layers) {
      // A slot of this cell always has one of its keys; any other is looked up in the whole index.
      const bool own = slot.key >= low && slot.key <= high;
      const auto find = [&slot, own](const KeyIndex::Range& cellRange, const KeyIndex& whole) {
        return own ? cellRange.Find(slot.key) : whole.Find(slot.key);
      };
      for (const int i : find(lines, library.keys.cellLines)) {
        const Line& line = library.cellLines[static_cast<std::size_t>(i)];
        box.Add(line.x1, line.y1);
        box.Add(line.x2, line.y2);
      }
      for (const int i : find(arcs, library.keys.cellArcs)) {
        const CellArc& arc = library.cellArcs[static_cast<std::size_t>(i)];
        box.Add(arc.minX, arc.minY, arc.maxX, arc.maxY);
      }
      for (const int i : find(circles, library.keys.cellCircles)) {
        const Circle& circle = library.cellCircles[static_cast<std::size_t>(i)];
        box.Add(circle.centerX - circle.radius, circle.centerY - circle.radius,
                circle.centerX + circle.radius, circle.centerY + circle.radius);
      }
      for (const int i : find(pads, library.keys.cellPads)) {
        AddPad(library, library.cellPads[static_cast<std::size_t>(i)], box);
      }
    }
    graphic.minX = box.minX;
    graphic.minY = box.minY;
    graphic.maxX = box.maxX;
    graphic.maxY = box.maxY;
  }
}

}  // namespace

void ComputeCellExtents(Library& library, ThreadPool& pool) {
  // Each cell's box reads the shared items and writes that cell alone.
  ParallelFor(
      pool, library.cells.size(),
      [&library](std::size_t i) { ComputeCellExtent(library, i, library.cells[i]); },
      kCellsPerPiece);
}

void ComputeCellExtents(Library& library) {
  ThreadPool alone(1);
  ComputeCellExtents(library, alone);
}

}  // namespace lorventa
