#pragma once
// One graphic of one cell as a picture: its pads (bottom, then top), the items of the seven named
// layers in their colours, the millimetre grid, a legend of the pad styles it uses and a few
// captions. LayOutCell works out the picture as plain values, DrawCell draws it on any canvas; a
// preview window and an image file are only two places for the same picture.

#include "library/Library.h"
#include "preview/Canvas.h"
#include "preview/PictureLayout.h"
#include "preview/ViewSettings.h"
#include "settings/Settings.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lorventa {

constexpr int kMaxLegendStyles = 8;
// The design limit of the cell preview window: it never grows wider than this for its caption.
constexpr int kMaxCellWindowWidth = 500;

struct CellPicture {
  RenderMode mode = RenderMode::File;
  std::size_t cell = 0;
  int graphic = 0;
  int graphicCount = 0;     // the graphics up to the first one without a name
  bool hasGraphic = false;  // false: the cell has no such graphic, only its caption is shown
  std::string caption;      // "cell.graphic" (UTF-8)
  CaptionMetrics captionMetrics;
  WindowRules rules;
  PictureGeometry geometry;
  int legendHeight = 0;           // L, below the graphics area
  std::vector<int> legendStyles;  // pad styles of the graphic, first appearance, at most 8
  int ImageWidth() const { return geometry.width; }
  int ImageHeight() const { return geometry.height + legendHeight; }
};

// The named graphics of a cell: those before the first one with an empty name.
int NamedGraphicCount(const Cell& cell);

// measure sizes the caption when the window is as wide as its caption (CellHintWidthFix off).
CellPicture LayOutCell(const Library& library,
                       const Settings& settings,
                       std::size_t cell,
                       int graphic,
                       RenderMode mode,
                       int pixelsPerInch,
                       TextMeasure& measure);

// The picture on a canvas of picture.ImageWidth() × picture.ImageHeight() pixels. Items are found
// through the key indexes, so the cost is that of the graphic's own items.
void DrawCell(Canvas& canvas,
              const Library& library,
              const Settings& settings,
              const CellPicture& picture);

}  // namespace lorventa
