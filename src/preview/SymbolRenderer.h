#pragma once
// One schematic symbol as a picture: lines, arcs, circles, pins with their number and name
// labels, polygons and visible texts over the millimetre grid. A symbol has one graphic and no
// legend; its window is never widened for its caption. Laid out and drawn like a cell.

#include "library/Library.h"
#include "preview/Canvas.h"
#include "preview/PictureLayout.h"
#include "preview/ViewSettings.h"
#include "settings/Settings.h"

#include <cstddef>
#include <string>

namespace lorventa {

struct SymbolPicture {
  RenderMode mode = RenderMode::File;
  std::size_t symbol = 0;
  bool hasSymbol = false;
  std::string caption;  // the symbol's name (UTF-8)
  CaptionMetrics captionMetrics;
  WindowRules rules;
  PictureGeometry geometry;
  int ImageWidth() const { return geometry.width; }
  int ImageHeight() const { return geometry.height; }
};

SymbolPicture LayOutSymbol(const Library& library,
                           const Settings& settings,
                           std::size_t symbol,
                           RenderMode mode,
                           int pixelsPerInch);

void DrawSymbol(Canvas& canvas,
                const Library& library,
                const Settings& settings,
                const SymbolPicture& picture);

}  // namespace lorventa
