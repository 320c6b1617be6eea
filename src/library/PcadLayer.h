#pragma once
// P-CAD's own layer numbers as a cell's layerNumRef gives them (0 is the multi-layer block that
// holds the pads). Layers 12 to 255 are inner signal and user layers. Exports and renderers name
// layers through these constants, never by bare number.

namespace lorventa::PcadLayer {

constexpr int kMultiLayer = 0;
constexpr int kTop = 1;
constexpr int kBottom = 2;
constexpr int kBoard = 3;
constexpr int kTopMask = 4;
constexpr int kBottomMask = 5;
constexpr int kTopSilk = 6;
constexpr int kBottomSilk = 7;
constexpr int kTopPaste = 8;
constexpr int kBottomPaste = 9;
constexpr int kTopAssy = 10;
constexpr int kBottomAssy = 11;
constexpr int kFirstUser = 12;
constexpr int kLast = 255;

}  // namespace lorventa::PcadLayer
