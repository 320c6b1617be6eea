#pragma once
// The layer key ties a cell item to one layer of one graphic of one cell: at most 32 graphics per
// cell and 256 layer numbers per graphic (0 holds the pads), so keys of neighbours never collide.
// Symbol items use the symbol index as key, part pins and attributes the part index. Keys are 64
// bits wide: with 8192 keys per cell a 32-bit key would overflow from the 262 144th cell on.

#include <cstdint>

namespace lorventa {

using ItemKey = std::int64_t;

constexpr int kNoIndex = -1;
// A text that every exporter and renderer skips (a text made only of line breaks).
constexpr int kSkippedKey = -2;

constexpr int kMaxGraphics = 32;
constexpr int kLayerSlots = 256;
constexpr int kPadLayer = 0;

struct LayerKey {
  static constexpr ItemKey For(std::int64_t cell, int graphic, int layer) {
    return cell * 8192 + graphic * 256 + layer;
  }
  static constexpr std::int64_t Cell(ItemKey key) { return key / 8192; }
  static constexpr int Graphic(ItemKey key) { return static_cast<int>(key % 8192 / 256); }
  static constexpr int Layer(ItemKey key) { return static_cast<int>(key % 256); }
  static constexpr ItemKey Skipped() { return kSkippedKey; }
};

}  // namespace lorventa
