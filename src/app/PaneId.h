#pragma once
// The four panes of the main window, left to right; each shows one collection of the library.

#include <array>

namespace lorventa {

enum class PaneId { Parts = 0, Cells = 1, Pads = 2, Symbols = 3 };

constexpr std::array<PaneId, 4> kPanes = {PaneId::Parts, PaneId::Cells, PaneId::Pads,
                                          PaneId::Symbols};

constexpr int PaneIndex(PaneId id) {
  return static_cast<int>(id);
}

}  // namespace lorventa
