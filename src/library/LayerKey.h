#pragma once
// The layer key ties a cell item to one layer of one graphic of one cell: at most 32 graphics per
// cell and 256 layer numbers per graphic (0 holds the pads), so keys of neighbours never collide.
// Symbol items use the symbol index as key, part pins and attributes the part index.

namespace lorventa {

constexpr int kNoIndex = -1;
// A text that every exporter and renderer skips (a text made only of line breaks).
constexpr int kSkippedKey = -2;

constexpr int kMaxGraphics = 32;
constexpr int kLayerSlots = 256;
constexpr int kPadLayer = 0;

struct LayerKey {
  static constexpr int For(int cell, int graphic, int layer) {
    return cell * 8192 + graphic * 256 + layer;
  }
  static constexpr int Cell(int key) { return key / 8192; }
  static constexpr int Graphic(int key) { return key % 8192 / 256; }
  static constexpr int Layer(int key) { return key % 256; }
  static constexpr int Skipped() { return kSkippedKey; }
};

}  // namespace lorventa
