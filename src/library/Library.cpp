/*
 * Keeps the lookup tables of a Library in step with its record vectors. Names and item keys both
 * resolve to positions in those vectors, so reordering records makes the tables stale until they
 * are rebuilt. Item key indexes are either built whole from finished collections, or started
 * empty, appended to by the reader and then finished. Text indexes are built apart, because
 * splitting texts appends more of them.
 */
#include "library/Library.h"

#include "core/ThreadPool.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <span>
#include <vector>

namespace lorventa {

// Binary search, so it relies on layers staying ascending, which AddLayer keeps. The pointer goes
// into the vector and dies with the next insertion.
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
    // An existing slot keeps its own key; the one passed in is ignored.
    return *place;
  }
  return *layers.insert(place, LayerSlot{layer, key});
}

// Whatever is not carried over here falls back to its default, so pinNamesAgreed becomes false
// again.
void ResetLibrary(Library& library) {
  Library fresh;
  fresh.libraryName = std::move(library.libraryName);
  fresh.libraryUnit = library.libraryUnit;
  fresh.hkpUnitIndex = library.hkpUnitIndex;
  library = std::move(fresh);
}

// Records are added from position 0 up and NameIndex keeps the first, so a duplicate name resolves
// to its lowest position.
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

// A record's own name wins wherever it stands: with "DIP40_1" (original "DIP40") at 0 and "DIP40"
// at 3, looking up "DIP40" gives 3.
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

namespace {

// Calls visit(index, collection) for every item collection but the texts, the largest first: the
// last to start should be short.
template <class Visit>
void ForEachItemKeyIndex(Library& library, const Visit& visit) {
  // Building, starting, finishing and clearing all walk this one list, so a collection left out of
  // it is missed by all four.
  KeyIndexes& keys = library.keys;
  visit(keys.cellPads, library.cellPads);
  visit(keys.partPins, library.partPins);
  visit(keys.symbolPins, library.symbolPins);
  visit(keys.cellLines, library.cellLines);
  visit(keys.symbolLines, library.symbolLines);
  visit(keys.cellArcs, library.cellArcs);
  visit(keys.symbolArcs, library.symbolArcs);
  visit(keys.cellCircles, library.cellCircles);
  visit(keys.symbolCircles, library.symbolCircles);
  visit(keys.cellPolys, library.cellPolys);
  visit(keys.symbolPolys, library.symbolPolys);
  visit(keys.cellAttrs, library.cellAttrs);
  visit(keys.symbolAttrs, library.symbolAttrs);
  visit(keys.partAttrs, library.partAttrs);
}

}  // namespace

void RebuildItemKeyIndexes(Library& library, ThreadPool& pool) {
  std::vector<std::function<void()>> builds;
  ForEachItemKeyIndex(library, [&builds](KeyIndex& index, const auto& collection) {
    // The closures refer to the library's own members, so no collection may change until the
    // builds have run.
    builds.emplace_back([&index, &collection] { index.Build(collection); });
  });
  BuildKeyIndexes(pool, builds);
}

void StartAppendingItemKeyIndexes(Library& library) {
  ForEachItemKeyIndex(library, [](KeyIndex& index, const auto& collection) {
    index.Clear();
    // Capacity, not size: the items are still to come, so the collections must have been reserved
    // before this call.
    index.Reserve(collection.capacity());
  });
}

void FinishItemKeyIndexes(Library& library, ThreadPool& pool) {
  std::vector<std::function<void()>> finishes;
  ForEachItemKeyIndex(library, [&finishes](KeyIndex& index, const auto&) {
    // Find searches by halves, so an appended index may be queried only after this sort. Keys
    // already in order cost just the check.
    finishes.emplace_back([&index] { index.FinishAppending(); });
  });
  BuildKeyIndexes(pool, finishes);
}

void ClearItemKeyIndexes(Library& library) {
  ForEachItemKeyIndex(library, [](KeyIndex& index, const auto&) { index.Clear(); });
}

// Run it after the split: further lines stand at the end with earlier keys. Keys 256, 257, 512,
// 256 give the item order 0, 3, 1, 2, so key 256 finds texts 0 and 3.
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
