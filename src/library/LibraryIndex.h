#pragma once
// Indexes over the library's collections so that no command scans a whole collection per cell,
// layer, symbol or part: names to the first record of that name, and keys to item indices in
// collection order.

#include "core/HugePages.h"
#include "library/LayerKey.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lorventa {

class NameIndex {
 public:
  // Keeps the first index given for a name, as a linear scan from index 0 would find.
  void Add(std::string_view name, int index) { mMap.try_emplace(std::string(name), index); }
  // -1 when no record has exactly this name (byte comparison).
  int Find(std::string_view name) const {
    const auto found = mMap.find(name);
    return found == mMap.end() ? -1 : found->second;
  }
  void Clear() { mMap.clear(); }
  // Room for this many names, so that the index is not rehashed again and again as it grows.
  void Reserve(std::size_t names) { mMap.reserve(names); }
  std::size_t Size() const { return mMap.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> mMap;
};

class KeyIndex {
 public:
  template <class Item>
  void Build(const std::vector<Item>& items) {
    Reserve(items.size());
    mKeys.resize(items.size());
    mItems.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      mKeys[i] = items[i].key;
      mItems[i] = static_cast<int>(i);
    }
    Sort();
  }
  // The same index built piece by piece: the items appended to the collection since the last
  // call, which begin at its place first, then once after the last of them FinishAppending.
  template <class Item>
  void Append(std::span<const Item> items, std::size_t first) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      mKeys.push_back(items[i].key);
      mItems.push_back(static_cast<int>(first + i));
    }
  }
  void FinishAppending() { Sort(); }
  // Room for this many items, filled once from start to end: advised for huge pages.
  void Reserve(std::size_t items) {
    if (items <= mKeys.capacity() && items <= mItems.capacity()) {
      return;
    }
    mKeys.reserve(items);
    mItems.reserve(items);
    AdviseHugePages(mKeys.data(), mKeys.capacity() * sizeof(ItemKey));
    AdviseHugePages(mItems.data(), mItems.capacity() * sizeof(int));
  }
  // Indices of the items with this key, ascending.
  std::span<const int> Find(ItemKey key) const { return Within().Find(key); }

  // The part of the index with keys in [low, high]: keys in that range are then looked up in it
  // alone, such as every layer of one cell after a single search of the whole index.
  class Range {
   public:
    Range(std::span<const ItemKey> keys, std::span<const int> items) : mKeys(keys), mItems(items) {}
    // Find of the index, for a key in the range.
    std::span<const int> Find(ItemKey key) const {
      const auto [first, last] = std::equal_range(mKeys.begin(), mKeys.end(), key);
      return mItems.subspan(static_cast<std::size_t>(first - mKeys.begin()),
                            static_cast<std::size_t>(last - first));
    }

   private:
    std::span<const ItemKey> mKeys;
    std::span<const int> mItems;
  };
  Range Within(ItemKey low, ItemKey high) const {
    const auto first = std::lower_bound(mKeys.begin(), mKeys.end(), low);
    const auto last = std::upper_bound(first, mKeys.end(), high);
    const auto at = static_cast<std::size_t>(first - mKeys.begin());
    const auto count = static_cast<std::size_t>(last - first);
    return {std::span(mKeys).subspan(at, count), std::span(mItems).subspan(at, count)};
  }
  Range Within() const { return {mKeys, mItems}; }
  void Clear() {
    mKeys.clear();
    mItems.clear();
  }

 private:
  // Items are appended cell by cell and layer by layer, so the keys usually arrive in order: the
  // index is then the collection's keys as they stand, with no pairs to sort.
  void Sort() {
    const auto unordered = std::is_sorted_until(mKeys.begin(), mKeys.end());
    if (unordered == mKeys.end()) {
      return;
    }
    std::vector<std::pair<ItemKey, int>> pairs;
    pairs.reserve(mKeys.size());
    for (std::size_t i = 0; i < mKeys.size(); ++i) {
      pairs.emplace_back(mKeys[i], mItems[i]);
    }
    // Split texts append their further lines in order after all the texts: two ordered runs.
    const auto second = pairs.begin() + (unordered - mKeys.begin());
    if (std::is_sorted(second, pairs.end())) {
      std::inplace_merge(pairs.begin(), second, pairs.end());
    } else {
      std::sort(pairs.begin(), pairs.end());
    }
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      mKeys[i] = pairs[i].first;
      mItems[i] = pairs[i].second;
    }
  }

  std::vector<ItemKey> mKeys;
  std::vector<int> mItems;
};

struct KeyIndexes {
  KeyIndex cellPads;
  KeyIndex cellLines;
  KeyIndex cellArcs;
  KeyIndex cellCircles;
  KeyIndex cellPolys;
  KeyIndex cellAttrs;
  KeyIndex cellTexts;
  KeyIndex symbolPins;
  KeyIndex symbolLines;
  KeyIndex symbolArcs;
  KeyIndex symbolCircles;
  KeyIndex symbolPolys;
  KeyIndex symbolAttrs;
  KeyIndex symbolTexts;
  KeyIndex partPins;
  KeyIndex partAttrs;
};

}  // namespace lorventa
