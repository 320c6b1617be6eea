/*
 * Checks the bounding box that ComputeCellExtents stores in a cell's graphic. Each case starts
 * from the same one-cell library, appends items whose keys name cell, graphic and layer, rebuilds
 * the key indexes and then compares the four limits of graphic 0. Pads, lines, arcs and circles
 * widen the box; polygons and texts do not, nor do items on an absent layer or in another graphic.
 */
#include "library/CellExtents.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lorventa {
namespace {

// One cell "C" with graphic "G": the pad layer and layer 1 are present, layer 2 is not. Pad
// styles: 0 top 1 x 2; 1 top 1 x 2 and bottom 3 x 0.5; 2 shapes without names.
Library Fixture() {
  Library library;
  PadStyle tall;
  tall.shapes[kTopShape] = {"r100d200", 1, 2, "Rect"};
  library.padStyles.push_back(tall);
  PadStyle both = tall;
  both.shapes[kBottomShape] = {"r300d050", 3, 0.5, "Rect"};
  library.padStyles.push_back(both);
  PadStyle unnamed;
  // If a shape with an empty name counted, its 8 x 8 size would give a box from -4 to 4 instead of
  // the empty one.
  unnamed.shapes[kTopShape] = {"", 8, 8, "Rect"};
  library.padStyles.push_back(unnamed);

  Cell cell;
  cell.name = "C";
  CellGraphic graphic;
  graphic.name = "G";
  // Layer 2 has items but no block of its own, so they do not count.
  graphic.AddLayer(kPadLayer, LayerKey::For(0, 0, kPadLayer));
  graphic.AddLayer(1, LayerKey::For(0, 0, 1));
  cell.graphics.push_back(graphic);
  library.cells.push_back(cell);
  return library;
}

void AddPad(Library& library, int style, double x, double y, float rotation) {
  PadInstance pad;
  pad.key = LayerKey::For(0, 0, kPadLayer);
  pad.padStyle = style;
  pad.x = x;
  pad.y = y;
  pad.rotation = rotation;
  library.cellPads.push_back(pad);
}

struct ExtentCase {
  const char* name;
  std::function<void(Library&)> add;
  double minX, minY, maxX, maxY;
};

class CellExtentsTest : public testing::TestWithParam<ExtentCase> {};

TEST_P(CellExtentsTest, BoxesTheCountedItems) {
  Library library = Fixture();
  GetParam().add(library);
  // The items were appended straight to the library's lists, so the indexes are rebuilt before the
  // extents are computed; keep that order.
  RebuildKeyIndexes(library);
  ComputeCellExtents(library);
  const CellGraphic& graphic = library.cells[0].graphics[0];
  EXPECT_DOUBLE_EQ(graphic.minX, GetParam().minX);
  EXPECT_DOUBLE_EQ(graphic.minY, GetParam().minY);
  EXPECT_DOUBLE_EQ(graphic.maxX, GetParam().maxX);
  EXPECT_DOUBLE_EQ(graphic.maxY, GetParam().maxY);
}

// An empty box has kE as its minimum and -kE as its maximum, not zeros.
constexpr double kE = kEmptyExtent;

// A pad extends half its size to each side of its centre: style 0 is 1 x 2, so at (5, 5) turned by
// 90 it spans 4 to 6 by 4.5 to 5.5. Style 1 takes its x range from the bottom shape and its y
// range from the top one.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CellExtentsTest,
    testing::Values(
        ExtentCase{"nothing", [](Library&) {}, kE, kE, -kE, -kE},
        ExtentCase{"polygon_only",
                   [](Library& library) {
                     Poly poly;
                     poly.key = LayerKey::For(0, 0, 1);
                     poly.points = {
                         {0, 0},
                         {5, 0},
                         {5, 5}
                     };
                     library.cellPolys.push_back(poly);
                     Text text;
                     text.key = LayerKey::For(0, 0, 1);
                     text.x = 9;
                     library.cellTexts.push_back(text);
                   },
                   kE, kE, -kE, -kE},
        ExtentCase{"pad_rotated_90_swaps_width_and_height",
                   [](Library& library) { AddPad(library, 0, 5, 5, 90); }, 4, 4.5, 6, 5.5},
        ExtentCase{"pad_rotated_180_keeps_its_axes",
                   [](Library& library) { AddPad(library, 0, 5, 5, 180); }, 4.5, 4, 5.5, 6},
        ExtentCase{"top_and_bottom_shapes_both_count",
                   [](Library& library) { AddPad(library, 1, 0, 0, 0); }, -1.5, -1, 1.5, 1},
        ExtentCase{"unnamed_shapes_do_not_count",
                   [](Library& library) { AddPad(library, 2, 0, 0, 0); }, kE, kE, -kE, -kE},
        ExtentCase{"line_arc_circle",
                   [](Library& library) {
                     const ItemKey key = LayerKey::For(0, 0, 1);
                     // The stroke width is ignored: half of 10 would push the minimum down to -5.
                     library.cellLines.push_back({key, 0, 0, 3, 1, 10});
                     Arc arc;
                     // The arc counts through its stored limits, which supply the -1 and -2.
                     arc.key = key;
                     arc.minX = -1;
                     arc.maxX = 2;
                     arc.minY = -2;
                     arc.maxY = 0.5;
                     library.cellArcs.push_back(arc);
                     // The circle reaches 10 + 1 = 11, without half of its 0.2 width.
                     library.cellCircles.push_back({key, 10, 10, 1, 0.2});
                   },
                   -1, -2, 11, 11},
        ExtentCase{"layer_not_present_is_ignored",
                   [](Library& library) {
                     library.cellLines.push_back({LayerKey::For(0, 0, 2), 0, 0, 3, 1, 0});
                   },
                   kE, kE, -kE, -kE},
        ExtentCase{"items_of_another_graphic_are_ignored",
                   [](Library& library) {
                     library.cellLines.push_back({LayerKey::For(0, 1, 1), 0, 0, 3, 1, 0});
                   },
                   kE, kE, -kE, -kE}),
    test::CaseName());

}  // namespace
}  // namespace lorventa
