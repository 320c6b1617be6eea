#include "library/Library.h"

#include "core/ThreadPool.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <span>

namespace lorventa {

const LayerSlot* CellGraphic::FindLayer(int layer) const {
  const auto found =
      std::lower_bound(layers.begin(), layers.end(), layer,
                       [](const LayerSlot& slot, int wanted) { return slot.layer < wanted; });
  return found != layers.end() && found->layer == layer ? &*found : nullptr;
}

LayerSlot& CellGraphic::AddLayer(int layer, ItemKey key) {
  const auto place =
      std::lower_bound(layers.begin(), layers.end(), layer,
                       [](const LayerSlot& slot, int wanted) { return slot.layer < wanted; });
  if (place != layers.end() && place->layer == layer) {
    return *place;
  }
  return *layers.insert(place, LayerSlot{layer, key});
}

void ResetLibrary(Library& library) {
  Library fresh;
  fresh.libraryName = std::move(library.libraryName);
  fresh.libraryUnit = library.libraryUnit;
  fresh.hkpUnitIndex = library.hkpUnitIndex;
  library = std::move(fresh);
}

void RebuildNameIndexes(Library& library) {
  auto rebuild = [](NameIndex& index, const auto& records) {
    index.Clear();
    for (std::size_t i = 0; i < records.size(); ++i) {
      index.Add(records[i].name, static_cast<int>(i));
    }
  };
  rebuild(library.padStyleNames, library.padStyles);
  rebuild(library.textStyleNames, library.textStyles);
  rebuild(library.cellNames, library.cells);
  rebuild(library.symbolNames, library.symbols);
  auto rebuildOriginal = [](NameIndex& index, const auto& records) {
    index.Clear();
    for (std::size_t i = 0; i < records.size(); ++i) {
      AddOriginalName(index, records[i], static_cast<int>(i));
    }
  };
  rebuildOriginal(library.cellOriginalNames, library.cells);
  rebuildOriginal(library.symbolOriginalNames, library.symbols);
}

int FindCell(const Library& library, std::string_view name) {
  const int cell = library.cellNames.Find(name);
  return cell != kNoIndex ? cell : library.cellOriginalNames.Find(name);
}

int FindSymbol(const Library& library, std::string_view name) {
  const int symbol = library.symbolNames.Find(name);
  return symbol != kNoIndex ? symbol : library.symbolOriginalNames.Find(name);
}

namespace {

// Each index is built from its own collection alone, so they are built side by side.
void BuildKeyIndexes(ThreadPool& pool, std::span<const std::function<void()>> builds) {
  ParallelFor(pool, builds.size(), [builds](std::size_t i) { builds[i](); });
}

}  // namespace

void RebuildKeyIndexes(Library& library, ThreadPool& pool) {
  RebuildItemKeyIndexes(library, pool);
  RebuildTextKeyIndexes(library, pool);
}

void RebuildKeyIndexes(Library& library) {
  ThreadPool alone(1);
  RebuildKeyIndexes(library, alone);
}

void RebuildItemKeyIndexes(Library& library, ThreadPool& pool) {
  KeyIndexes& keys = library.keys;
  // The largest first: the last to start should be short.
  const std::function<void()> builds[] = {
      [&] { keys.cellPads.Build(library.cellPads); },
      [&] { keys.partPins.Build(library.partPins); },
      [&] { keys.symbolPins.Build(library.symbolPins); },
      [&] { keys.cellLines.Build(library.cellLines); },
      [&] { keys.symbolLines.Build(library.symbolLines); },
      [&] { keys.cellArcs.Build(library.cellArcs); },
      [&] { keys.symbolArcs.Build(library.symbolArcs); },
      [&] { keys.cellCircles.Build(library.cellCircles); },
      [&] { keys.symbolCircles.Build(library.symbolCircles); },
      [&] { keys.cellPolys.Build(library.cellPolys); },
      [&] { keys.symbolPolys.Build(library.symbolPolys); },
      [&] { keys.cellAttrs.Build(library.cellAttrs); },
      [&] { keys.symbolAttrs.Build(library.symbolAttrs); },
      [&] { keys.partAttrs.Build(library.partAttrs); },
  };
  BuildKeyIndexes(pool, builds);
}

void RebuildTextKeyIndexes(Library& library, ThreadPool& pool) {
  KeyIndexes& keys = library.keys;
  const std::function<void()> builds[] = {
      [&] { keys.cellTexts.Build(library.cellTexts); },
      [&] { keys.symbolTexts.Build(library.symbolTexts); },
  };
  BuildKeyIndexes(pool, builds);
}

void RebuildTextKeyIndexes(Library& library) {
  ThreadPool alone(1);
  RebuildTextKeyIndexes(library, alone);
}

}  // namespace lorventa
