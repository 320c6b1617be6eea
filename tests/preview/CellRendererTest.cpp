// The cell picture as drawing calls. Expected coordinates come from the renderer's formulas worked
// out by hand: with a fixed scale k and the box ±5 mm in the 300 × 300 window, the drawing is
// centred, so (x, y) lands at column 150 + k·x and row 150 − k·y (truncated). With the default
// settings the caption line s is 96 × 10 ÷ 72 + 2 = 15 pixels and the margin the band, 19.
#include "preview/CellRenderer.h"
#include "preview/RenderFixture.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace lorventa {
namespace {

using test::CellFixture;
using test::FixedScaleSettings;
using test::RecordingCanvas;
using test::RecordingImageWriter;
using Calls = std::vector<std::string>;

// Text is measured by the recording writer, not by real fonts, so widths are the same on every
// machine: the expectations below count 6 pixels a character. Both modes use the file resolution
// here, so a difference between them comes from the mode itself.
CellPicture LayOut(const Library& library,
                   const Settings& settings,
                   RenderMode mode = RenderMode::File,
                   int graphic = 0,
                   std::size_t cell = 0) {
  RecordingImageWriter measure;
  return LayOutCell(library, settings, cell, graphic, mode, kFilePixelsPerInch, measure);
}

// Lays the cell out and records the drawing as lines of text. The tests cut a stretch out of that
// record with From: the list begins with the first call named and stops before the second, which
// is often the legend's "fill".
RecordingCanvas Draw(const Library& library,
                     const Settings& settings,
                     RenderMode mode = RenderMode::File,
                     int graphic = 0) {
  RecordingCanvas canvas;
  DrawCell(canvas, library, settings, LayOut(library, settings, mode, graphic));
  return canvas;
}

// ---- sizes

struct SizeCase {
  const char* name;
  int padStyles;
  int height;
};

class CellImageSizeTest : public testing::TestWithParam<SizeCase> {};

// 300 wide, 300 for the drawing plus the legend: 15 per pad style (at most 8) and 6.
TEST_P(CellImageSizeTest, DefaultsGiveThreeHundredWideAndALegendLinePerStyle) {
  // Every pad gets a style of its own, so the number of pads is also the number of styles the
  // legend has to list.
  CellFixture cell;
  for (int i = 0; i < GetParam().padStyles; ++i) {
    cell.Pad(cell.Style("S" + std::to_string(i), "Ellipse", 1, 1), i, 0);
  }
  // Gives the cell an extent even when the case has no pads.
  cell.Box(-1, -1, 10, 1);
  const Library& library = cell.Done();
  for (const RenderMode mode : {RenderMode::File, RenderMode::Preview}) {
    const CellPicture picture = LayOut(library, Settings{}, mode);
    EXPECT_EQ(picture.ImageWidth(), 300);
    EXPECT_EQ(picture.ImageHeight(), GetParam().height);
    // The cell's name, a dot and the graphic's name.
    EXPECT_EQ(picture.caption, "C.G");
  }
}

// Three styles give 300 + 3 × 15 + 6 = 351. The 6 pixels are there even without pads, hence 306,
// and the ninth style adds nothing: 300 + 8 × 15 + 6 = 426 both times.
INSTANTIATE_TEST_SUITE_P(Legend,
                         CellImageSizeTest,
                         testing::Values(SizeCase{"no_pads", 0, 306},
                                         SizeCase{"one_style", 1, 321},
                                         SizeCase{"three_styles", 3, 351},
                                         SizeCase{"eight_styles", 8, 426},
                                         SizeCase{"nine_styles_list_eight", 9, 426}),
                         test::CaseName{});

TEST(CellLayoutTest, FitsTheWiderSideBetweenTheMargins) {
  // A 10 × 5 mm box in 300 × 300: sx = 262 / 10.001 < sy = 262 / 5.001, so scale = sx, the
  // drawing starts at the margin and is centred vertically: baseY = (5 sx + 300) / 2.
  CellFixture cell;
  // The box follows the end points alone; the 0.2 mm line width does not widen it, or the side
  // below would not be 10.
  cell.AddLine(PcadLayer::kTopSilk, -5, -2.5, 5, 2.5, 0.2);
  const Library& library = cell.Done();
  const CellPicture picture = LayOut(library, Settings{});
  // 262 is the window's 300 less two margins of 19. The extra 0.001 mm on each side keeps a side
  // of length zero from dividing by zero.
  const double sx = 262 / 10.001;
  EXPECT_DOUBLE_EQ(picture.geometry.scale, sx);
  EXPECT_DOUBLE_EQ(picture.geometry.originX, 19);
  // baseY is the row of the box's lower edge: with sx about 26.197 it is (130.99 + 300) / 2 =
  // 215.49.
  EXPECT_DOUBLE_EQ(picture.geometry.baseY, (5 * sx + 300) / 2);
  EXPECT_EQ(picture.geometry.gridStep, 1);
  // 0.2 mm at 26.2 px/mm is 5 pixels, wider than the minimum of 2.
  const RecordingCanvas canvas = Draw(library, Settings{});
  // The left end is at the margin, 19, and row 215.49, cut to 215. The right end is 261.97 pixels
  // further, 280.97, cut to 280, and 130.99 higher, 84.5, cut to 84.
  EXPECT_EQ(canvas.From("pen 0xC0C0C0 5", "fill"), (Calls{"pen 0xC0C0C0 5", "line 19,215 280,84"}));
}

TEST(CellLayoutTest, AWiderWindowCentresHorizontally) {
  // 2 × 10 mm: sx = 262 / 2.001 > sy = 262 / 10.001, so scale = sy, originX = (300 − 2 sy) / 2,
  // and the drawing stands on the bottom margin.
  CellFixture cell;
  cell.Box(0, 0, 2, 10);
  const CellPicture picture = LayOut(cell.Done(), Settings{});
  // About 26.197, so the drawing is 52.4 pixels wide and starts at (300 − 52.4) / 2 = 123.8.
  const double sy = 262 / 10.001;
  EXPECT_DOUBLE_EQ(picture.geometry.scale, sy);
  EXPECT_DOUBLE_EQ(picture.geometry.originX, (300 - 2 * sy) / 2);
  EXPECT_DOUBLE_EQ(picture.geometry.baseY, 300 - 19);
}

TEST(CellLayoutTest, WithoutAFixedWidthTheWindowIsAsWideAsItsCaptionUpToFiveHundred) {
  Settings settings;
  settings.SetFlag(FlagSetting::CellHintWidthFix, false);
  CellFixture cell;
  cell.library.cells[0].name = std::string(60, 'N');  // "NNN….G": 62 characters of 6 pixels
  cell.Box(-1, -1, 1, 1);
  // 62 × 6 = 372 lies between the set width of 300 and the limit of 500, so the caption alone
  // decides.
  EXPECT_EQ(LayOut(cell.Done(), settings).ImageWidth(), 372);
  cell.library.cells[0].name = std::string(100, 'N');
  // 102 characters would need 612 pixels and are cut to 500. Only the name has changed since
  // Done(), so the same library is laid out again.
  EXPECT_EQ(LayOut(cell.library, settings).ImageWidth(), 500);
  cell.library.cells[0].name = "N";
  // "N.G" needs 18 pixels; the set width is the least the window gets.
  EXPECT_EQ(LayOut(cell.library, settings).ImageWidth(), 300);
}

TEST(CellLayoutTest, AProportionalWindowTakesItsHeightFromItsWidth) {
  // The caption makes the window 372 wide; 300 × 372 ÷ 300 keeps the ratio of the set size.
  Settings settings;
  settings.SetFlag(FlagSetting::CellHintWidthFix, false);
  settings.SetFlag(FlagSetting::CellHintProporc, true);
  // A height other than the width makes the ratio visible: with the default of 300 by 300 an
  // exchange of the two would go unnoticed.
  settings.SetIntegerText(IntegerSetting::CellHintHeight, "200");
  CellFixture cell;
  cell.library.cells[0].name = std::string(60, 'N');
  cell.Box(-1, -1, 1, 1);
  const CellPicture picture = LayOut(cell.Done(), settings);
  EXPECT_EQ(picture.ImageWidth(), 372);
  // 200 × 372 / 300 = 248.
  EXPECT_EQ(picture.geometry.height, 200 * 372 / 300);
}

TEST(CellLayoutTest, AFixedScaleGrowsTheFileImageButLimitsThePreview) {
  // 30 px/mm on a 20 mm cell: needW = 20.001 × 30 + 38 − 300, truncated, is 338 more pixels.
  Settings settings = FixedScaleSettings(30);
  // With a fixed width the picture could not grow to hold the fixed scale.
  settings.SetFlag(FlagSetting::CellHintWidthFix, false);
  CellFixture cell;
  // The box has no height, so the scale asks for no more rows and the height stays at 300 while
  // the width grows.
  cell.Box(-10, 0, 10, 0);
  const Library& library = cell.Done();

  const CellPicture file = LayOut(library, settings, RenderMode::File);
  // 300 + 338 = 638, which is the 20 mm at 30 pixels plus both margins.
  EXPECT_EQ(file.ImageWidth(), 600 + 2 * 19);
  EXPECT_EQ(file.geometry.height, 300);
  EXPECT_EQ(file.geometry.scale, 30);
  EXPECT_FALSE(file.geometry.limited);
  EXPECT_FALSE(Draw(library, settings, RenderMode::File).Has("pen 0x800000 3"));

  const CellPicture preview = LayOut(library, settings, RenderMode::Preview);
  // The preview stops at 400 pixels. Its scale falls from 30 to 362 / 20.001, about 18.1, and
  // limited records that the asked scale was not kept.
  EXPECT_EQ(preview.ImageWidth(), 400);
  EXPECT_DOUBLE_EQ(preview.geometry.scale, (400 - 2 * 19) / 20.001);
  EXPECT_TRUE(preview.geometry.limited);
  // The frame is how the preview shows that it was limited: a 3-pixel pen around the drawing area,
  // without the legend, and no brush so that the drawing stays visible.
  EXPECT_EQ(Draw(library, settings, RenderMode::Preview).From("pen 0x800000 3", "fill"),
            (Calls{"pen 0x800000 3", "brush none", "rect 0,0 400,300"}));
}

TEST(CellLayoutTest, AFixedWindowShowsItsFrameInPreviewOnly) {
  CellFixture cell;
  cell.Box(-5, -5, 5, 5);
  const Library& library = cell.Done();
  // Here the default settings hold the width fixed, and the same frame appears although no scale
  // was asked for. The rectangle covers the 300 × 300 drawing area.
  EXPECT_EQ(Draw(library, Settings{}, RenderMode::Preview).From("pen 0x800000 3", "fill"),
            (Calls{"pen 0x800000 3", "brush none", "rect 0,0 300,300"}));
  EXPECT_FALSE(Draw(library, Settings{}, RenderMode::File).Has("pen 0x800000 3"));
}

// ---- pads

struct PadCase {
  const char* name;
  const char* type;
  float rotation;
  Calls drawn;  // after the top pads' brush
};

class CellPadTest : public testing::TestWithParam<PadCase> {};

// A 2 × 1 mm shape at (1, 2), 10 px/mm: centre (160, 130), half sizes 10 and 5 pixels.
TEST_P(CellPadTest, DrawsTheTopShapeInItsBox) {
  const PadCase& param = GetParam();
  CellFixture cell;
  cell.Pad(cell.Style("P", param.type, 2, 1), 1, 2, param.rotation);
  // Sets the extents to ±5 mm so that the origin lands at 150, 150. The box adds no calls of its
  // own to the expected lists.
  cell.Box(-5, -5, 5, 5);
  Settings settings = FixedScaleSettings(10);
  // Without the bottom pads the first red pen belongs to the top pads, where the comparison
  // starts.
  settings.SetFlag(FlagSetting::ShowPadBottom, false);
  const RecordingCanvas canvas = Draw(cell.Done(), settings);
  // Pen and brush are set once before the pads, whatever their shape, so even the unknown shape is
  // expected to leave these two calls.
  Calls expected{"pen 0x0000FF 1", "brush 0x0000FF"};
  expected.insert(expected.end(), param.drawn.begin(), param.drawn.end());
  EXPECT_EQ(canvas.From("pen 0x0000FF 1", "fill"), expected);
}

// No shape is drawn at an angle: its box either stays 20 × 10 pixels or becomes 10 × 20. That is
// why 45 degrees gives the same box as 90, while 180 gives the same as 0.
INSTANTIATE_TEST_SUITE_P(
    Shapes,
    CellPadTest,
    testing::Values(
        PadCase{
            "rect", "Rect", 0, {"rect 150,125 170,135"}
},
        PadCase{"rect_turned_90_exchanges", "Rect", 90, {"rect 155,120 165,140"}},
        PadCase{"rect_turned_45_exchanges_too", "Rect", 45, {"rect 155,120 165,140"}},
        PadCase{"rect_turned_180_keeps", "Rect", 180, {"rect 150,125 170,135"}},
        PadCase{"ellipse", "Ellipse", 0, {"ellipse 150,125 170,135"}},
        PadCase{"ellipse_turned_270", "Ellipse", 270, {"ellipse 155,120 165,140"}},
        // Corners: 10 × 1 × 0.5 pixels across for RndRect, 10 × 1 for Oval.
        PadCase{"rounded_rect", "RndRect", 0, {"roundrect 150,125 170,135 5,5"}},
        PadCase{"oval_turned_90", "Oval", 90, {"roundrect 155,120 165,140 10,10"}},
        // A mounting hole is hollow with a cross, never exchanged, and the fill comes back.
        PadCase{"mounting_hole_turned_90",
                "MtHole",
                90,
                {"pen 0x0000FF 1", "brush none", "ellipse 150,125 170,135", "line 150,130 170,130",
                 "line 160,125 160,135", "brush 0x0000FF"}},
        PadCase{"unknown_shape_draws_nothing", "Thrm4", 0, {}}),
    test::CaseName{});

TEST(CellPadsTest, BottomPadsFirstThenTopPadsOverThem) {
  CellFixture cell;
  const int style = cell.Style("P", "Rect", 2, 1);
  // The bottom shape is made larger than the top one and of another kind, so the two cannot be
  // mistaken for each other in the calls: 4 × 2 mm is 40 × 20 pixels about 150, 150.
  cell.library.padStyles[static_cast<std::size_t>(style)].shapes[kBottomShape] = {"b", 4, 2,
                                                                                  "Ellipse"};
  // This style's bottom shape has no name, so its pad appears among the red top calls only.
  const int unnamedBottom = cell.Style("Q", "Rect", 1, 1);
  cell.Pad(style, 0, 0);
  cell.Pad(unnamedBottom, -3, 0);
  cell.Box(-5, -5, 5, 5);
  const RecordingCanvas canvas = Draw(cell.Done(), FixedScaleSettings(10));
  // The order matters because later calls paint over earlier ones: the green bottom group must be
  // complete before the first red top pad. The second pad's centre is at column 150 − 30 = 120, so
  // its box is 115 to 125.
  EXPECT_EQ(canvas.From("pen 0x00FF00 1", "fill"),
            (Calls{"pen 0x00FF00 1", "brush 0x00FF00", "ellipse 130,140 170,160", "pen 0x0000FF 1",
                   "brush 0x0000FF", "rect 140,145 160,155", "rect 115,145 125,155"}));
}

// ---- lines, arcs, circles, polygons of the named layers

TEST(CellItemsTest, LineWidthIsTheMinimumWhenFixedOrWiderThanTheLine) {
  // 5 px/mm: a 0.1 mm line is 0.5 pixels, under the minimum 2; a 1 mm line is 5 pixels.
  CellFixture cell;
  cell.AddLine(PcadLayer::kTopSilk, -4, 0, 4, 0, 0.1);
  cell.AddLine(PcadLayer::kTopSilk, -4, 1, 4, 1, 1);
  cell.Box(-5, -5, 5, 5);
  const Library& library = cell.Done();
  Settings settings = FixedScaleSettings(5);
  // Columns are 150 ± 4 × 5 and the second line lies 5 pixels higher, at row 145. The pen is set
  // anew for each line because the width belongs to the item.
  EXPECT_EQ(
      Draw(library, settings).From("pen 0xC0C0C0 2", "fill"),
      (Calls{"pen 0xC0C0C0 2", "line 130,150 170,150", "pen 0xC0C0C0 5", "line 130,145 170,145"}));
  // Now the 1 mm line also gets 2 pixels; the coordinates do not change.
  settings.SetFlag(FlagSetting::CellLineWidthFix, true);
  EXPECT_EQ(
      Draw(library, settings).From("pen 0xC0C0C0 2", "fill"),
      (Calls{"pen 0xC0C0C0 2", "line 130,150 170,150", "pen 0xC0C0C0 2", "line 130,145 170,145"}));
}

// Each line has its own y, so the row tells which one was drawn: rows 150, 140 and 110 remain,
// while 130 (switched off) and 120 (not a named layer) must be missing. Zero width gives the
// minimum pen of 2.
TEST(CellItemsTest, ItemsOfTheNamedLayersComeInCollectionOrderInTheirLayersColours) {
  CellFixture cell;
  cell.AddLine(PcadLayer::kTopAssy, 0, 0, 1, 0, 0);
  cell.AddLine(PcadLayer::kTopSilk, 0, 1, 1, 1, 0);
  cell.AddLine(PcadLayer::kBottomAssy, 0, 2, 1, 2, 0);
  cell.AddLine(PcadLayer::kTopPaste, 0, 3, 1, 3, 0);  // not a named layer
  cell.AddLine(PcadLayer::kBoard, 0, 4, 1, 4, 0);
  cell.Box(-5, -5, 5, 5);
  Settings settings = FixedScaleSettings(10);
  settings.SetFlag(FlagSetting::ShowBottomAssy, false);
  EXPECT_EQ(Draw(cell.Done(), settings).From("pen 0xFF00FF 2", "fill"),
            (Calls{"pen 0xFF00FF 2", "line 150,150 160,150", "pen 0xC0C0C0 2",
                   "line 150,140 160,140", "pen 0xFF0000 2", "line 150,110 160,110"}));
}

TEST(CellItemsTest, ArcsCirclesAndPolygons) {
  CellFixture cell;
  // Starts at 90 degrees, the point (0, 2), and sweeps 180 degrees to (0, −2); the last number is
  // the sweep and not the end angle.
  cell.AddArc(PcadLayer::kTop, 0, 0, 2, 90, 180, {0, 2}, {0, -2});
  // Ends half a pixel apart: not drawn (it would come out a whole circle).
  cell.AddArc(PcadLayer::kTop, 0, 0, 2, 2, 358, {2, 0}, {2, 0.05});
  cell.AddCircle(PcadLayer::kBottom, 1, 1, 1);
  cell.AddPoly(PcadLayer::kTopAssy, {
                                        {0, 0},
                                        {1, 0},
                                        {0, 1}
  });
  cell.Box(-5, -5, 5, 5);
  const RecordingCanvas canvas = Draw(cell.Done(), FixedScaleSettings(10));
  // Kinds come in a fixed order, polygons, arcs, circles, not in the order they were added. The
  // polygon needs a brush, which is taken away again so that the arc and the circle stay hollow.
  // The circle of radius 1 about (1, 1) has its centre at 160, 140.
  EXPECT_EQ(canvas.From("pen 0xFF00FF 2", "fill"),
            (Calls{"pen 0xFF00FF 2", "brush 0xFF00FF", "polygon 150,150 160,150 150,140",
                   "brush none", "pen 0x0000FF 2", "arc 130,130 170,170 90 180", "pen 0x00FF00 2",
                   "ellipse 150,130 170,150"}));
}

TEST(CellItemsTest, CellTextsAreDrawnWhateverTheirVisibleFlag) {
  CellFixture cell;
  cell.AddText(PcadLayer::kTopSilk, "AB", 0, 0);
  // The flag belongs to the text added just before.
  cell.library.cellTexts.back().visible = false;
  cell.Box(-5, -5, 5, 5);
  // No style: the caption line height, 15; LowerLeft puts the top 15 pixels above the anchor.
  EXPECT_TRUE(Draw(cell.Done(), FixedScaleSettings(10)).Has("text 150,135 0 \"AB\""));
}

// ---- grid

TEST(CellGridTest, LinesInsideThePictureAxesFirst) {
  // 10 px/mm: step 2.5 mm, 25 pixels. Rows at 150 − 25k, columns at 150 + 25k.
  CellFixture cell;
  cell.Box(-5, -5, 5, 5);
  const RecordingCanvas canvas = Draw(cell.Done(), FixedScaleSettings(10));
  Calls expected{"pen 0x808000 1", "line 0,150 300,150", "line 150,0 150,300", "pen 0xC0DCC0 1"};
  // The rows run from the bottom up, as y rises. 150 is left out because the axis already covers
  // it, and row 300 because it lies just outside a picture of rows 0 to 299.
  for (const int row : {275, 250, 225, 200, 175, 125, 100, 75, 50, 25, 0}) {
    expected.push_back("line 0," + std::to_string(row) + " 300," + std::to_string(row));
  }
  // Columns run from the left, again without the axis at 150 and without 300.
  for (const int column : {0, 25, 50, 75, 100, 125, 175, 200, 225, 250, 275}) {
    expected.push_back("line " + std::to_string(column) + ",0 " + std::to_string(column) + ",300");
  }
  EXPECT_EQ(canvas.From("pen 0x808000 1", "fill"), expected);
  // The caption is centred on the bottom band: 15 characters of 6 pixels are 90, (300 − 90) / 2 =
  // 105, and the row is 300 − 19 = 281.
  EXPECT_TRUE(canvas.Has("text 105,281 0 \"Шаг сетки 2.5мм\""));
}

struct GridCase {
  const char* name;
  int scale;
  const char* caption;
  int firstRow;  // the row of y = +1 step: 150 − step × scale
};

class CellGridStepTest : public testing::TestWithParam<GridCase> {};

// Finds the neighbours of the axes by their coordinates, so the test holds whatever number of
// lines the step gives. For 2.5 mm at 12 pixels per millimetre the distance is 30: row 120 and
// column 180.
TEST_P(CellGridStepTest, EachStepWithItsCaption) {
  CellFixture cell;
  cell.Box(-5, -5, 5, 5);
  const RecordingCanvas canvas = Draw(cell.Done(), FixedScaleSettings(GetParam().scale));
  const std::string row = std::to_string(GetParam().firstRow);
  const std::vector<std::string> grid = canvas.From("pen 0xC0DCC0 1", "fill");
  EXPECT_NE(std::find(grid.begin(), grid.end(), "line 0," + row + " 300," + row), grid.end());
  // Columns mirror the rows: x = +1 step is at 150 + step × scale.
  const std::string column = std::to_string(300 - GetParam().firstRow);
  EXPECT_NE(std::find(grid.begin(), grid.end(), "line " + column + ",0 " + column + ",300"),
            grid.end());
  const auto caption = std::find_if(
      canvas.calls.begin(), canvas.calls.end(),
      [](const std::string& call) { return call.find("Шаг сетки") != std::string::npos; });
  ASSERT_NE(caption, canvas.calls.end());
  // Only the end of the call is compared: the caption is centred, so its starting column moves
  // with its length. The opening quote in the pattern makes sure the whole caption matches.
  EXPECT_TRUE(caption->ends_with(std::string("\"") + GetParam().caption + "\"")) << *caption;
}

INSTANTIATE_TEST_SUITE_P(Steps,
                         CellGridStepTest,
                         testing::Values(GridCase{"one_mm_at_25", 25, "Шаг сетки 1мм", 125},
                                         GridCase{"two_and_a_half_mm_at_12", 12, "Шаг сетки 2.5мм",
                                                  120},
                                         GridCase{"five_mm_at_7", 7, "Шаг сетки 5мм", 115},
                                         GridCase{"ten_mm_at_3", 3, "Шаг сетки 10мм", 120}),
                         test::CaseName{});

TEST(CellGridTest, SwitchesOfTheGridAndItsCaption) {
  CellFixture cell;
  cell.Box(-5, -5, 5, 5);
  const Library& library = cell.Done();
  Settings settings = FixedScaleSettings(10);
  settings.SetFlag(FlagSetting::ShowGrid0, false);
  // Without the special axes the line through the origin is not lost: it becomes an ordinary grid
  // line and, being first in the order, follows directly after the grid's pen.
  EXPECT_EQ(Draw(library, settings).From("pen 0xC0DCC0 1").at(1), "line 0,150 300,150");
  EXPECT_FALSE(Draw(library, settings).Has("pen 0x808000 1"));

  settings.SetFlag(FlagSetting::SS_UnShowGrid, true);
  settings.SetFlag(FlagSetting::SS_UnShowStepGrid, true);
  // ShowGrid is still on here, so it is the image-set switches alone that remove the grid and its
  // caption from the file.
  const RecordingCanvas file = Draw(library, settings, RenderMode::File);
  EXPECT_FALSE(file.Has("pen 0xC0DCC0 1"));
  EXPECT_FALSE(file.Has("text 105,281 0 \"Шаг сетки 2.5мм\""));
  // The image-set switches leave previews alone.
  const RecordingCanvas preview = Draw(library, settings, RenderMode::Preview);
  EXPECT_TRUE(preview.Has("pen 0xC0DCC0 1"));
  EXPECT_TRUE(preview.Has("text 105,281 0 \"Шаг сетки 2.5мм\""));

  // The general switch does reach the preview.
  settings.SetFlag(FlagSetting::ShowGrid, false);
  EXPECT_FALSE(Draw(library, settings, RenderMode::Preview).Has("pen 0xC0DCC0 1"));
}

TEST(CellGridTest, OffOriginDrawingsStillGetTheirGridAndHugeOnesNone) {
  // Far from the origin the lines are those that fall inside, not counted from 0.
  CellFixture cell;
  // The centre of this box, 1000 mm, is 400 steps of 2.5 mm, so a grid line must run through the
  // middle of the picture.
  cell.Box(995, 995, 1005, 1005);
  const RecordingCanvas far = Draw(cell.Done(), FixedScaleSettings(10));
  EXPECT_TRUE(far.Has("line 0,150 300,150"));  // y = 1000 mm
  EXPECT_TRUE(far.Has("line 150,0 150,300"));  // x = 1000 mm
  EXPECT_FALSE(far.Has("pen 0x808000 1"));     // the axes are far outside

  // A kilometre-wide cell: a 10 mm step is far under 2 pixels, so there is no grid at all.
  CellFixture huge;
  huge.Box(-500000, -1, 500000, 1);
  const RecordingCanvas none = Draw(huge.Done(), Settings{});
  EXPECT_FALSE(none.Has("pen 0xC0DCC0 1"));
  // The layout still names the largest step; leaving the lines out is decided when drawing.
  EXPECT_EQ(LayOut(huge.library, Settings{}).geometry.gridStep, 10);
}

struct StepCase {
  const char* name;
  double scale;
  double step;
};

class GridStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(GridStepTest, ByScale) {
  EXPECT_EQ(GridStepFor(GetParam().scale), GetParam().step);
}

// The limits 20, 10 and 5 belong to the finer step, and a value just below takes the next coarser
// one. Down to 5 pixels per millimetre this keeps the lines at least 20 pixels apart, for example
// 1 mm at 20 or 2.5 mm at 10; below that the step stays at 10 mm.
INSTANTIATE_TEST_SUITE_P(Scales,
                         GridStepTest,
                         testing::Values(StepCase{"s25", 25, 1},
                                         StepCase{"s20", 20, 1},
                                         StepCase{"s19_99", 19.99, 2.5},
                                         StepCase{"s12", 12, 2.5},
                                         StepCase{"s10", 10, 2.5},
                                         StepCase{"s9_99", 9.99, 5},
                                         StepCase{"s5", 5, 5},
                                         StepCase{"s4_99", 4.99, 10},
                                         StepCase{"s0_1", 0.1, 10}),
                         test::CaseName{});

// ---- legend and captions

TEST(CellLegendTest, TheFirstEightStylesWithTheirShapesAndNames) {
  // k = (15 − 2) ÷ 1 = 13: a 13-pixel shape centred on column 11 and row 300 + 3 + 7 + 15 i.
  CellFixture cell;
  // Nine styles, one more than the legend lists. The pads are half a millimetre apart, from −2 to
  // 2, so that they fit in the box.
  for (int i = 0; i < 9; ++i) {
    cell.Pad(cell.Style("S" + std::to_string(i), "Ellipse", 1, 1), i * 0.5 - 2, 0);
  }
  cell.Box(-5, -5, 5, 5);
  const Library& library = cell.Done();
  const CellPicture picture = LayOut(library, FixedScaleSettings(10));
  // 126 pixels, which take the picture from 300 to 426.
  EXPECT_EQ(picture.legendHeight, 15 * 8 + 6);
  RecordingCanvas canvas;
  // Drawn from the picture laid out above, with the same settings: the layout and the drawing must
  // agree on the legend's height.
  DrawCell(canvas, library, FixedScaleSettings(10), picture);
  Calls expected{"fill 0,301 300,426 0xC0DCC0"};
  for (int i = 0; i < 8; ++i) {
    // The shape reaches 6.5 pixels to each side of its centre: 11 ± 6.5 is cut to columns 4 and
    // 17, and 310 ± 6.5 to rows 303 and 316. Each further style lies 15 rows lower.
    const std::string top = std::to_string(303 + 15 * i);
    expected.insert(expected.end(),
                    {"pen 0x0000FF 1", "brush 0x0000FF",
                     "ellipse 4," + top + " 17," + std::to_string(316 + 15 * i),
                     "font MS Sans Serif line15 w700 underline", "textcolour 0x000000",
                     "text 25," + top + " 0 \"S" + std::to_string(i) + "\""});
  }
  // The list ends at the next font, 13 pixels high (96 × 10 / 72, cut), so a ninth entry would
  // show up as extra calls.
  EXPECT_EQ(canvas.From("fill 0,301 300,426 0xC0DCC0", "font MS Sans Serif px13"), expected);
}

// The legend fits a shape by dividing the line height by its size, which a size of zero does not
// allow. The shape is left out together with its pen and brush, but its line and its name stay.
TEST(CellLegendTest, AZeroSizedShapeIsNamedButNotDrawn) {
  CellFixture cell;
  cell.Pad(cell.Style("ZERO", "Rect", 0, 0), 0, 0);
  cell.Box(-5, -5, 5, 5);
  const RecordingCanvas canvas = Draw(cell.Done(), FixedScaleSettings(10));
  EXPECT_EQ(canvas.From("fill 0,301 300,321 0xC0DCC0", "font MS Sans Serif px13"),
            (Calls{"fill 0,301 300,321 0xC0DCC0", "font MS Sans Serif line15 w700 underline",
                   "textcolour 0x000000", "text 25,303 0 \"ZERO\""}));
}

TEST(CellLegendTest, ImageFilesCanLeaveThePadsOut) {
  CellFixture cell;
  cell.Pad(cell.Style("P", "Rect", 1, 1), 0, 0);
  cell.Box(-5, -5, 5, 5);
  const Library& library = cell.Done();
  Settings settings = FixedScaleSettings(10);
  settings.SetFlag(FlagSetting::SS_UnShowPads, true);
  // The legend goes altogether, its 6 pixels of border too: 300 and not the 306 of a cell that
  // merely has no pads.
  EXPECT_EQ(LayOut(library, settings, RenderMode::File).ImageHeight(), 300);
  EXPECT_FALSE(Draw(library, settings, RenderMode::File).Has("text 25,303 0 \"P\""));
  // The switch is for image files, so the preview keeps its one legend line: 300 + 15 + 6 = 321.
  EXPECT_EQ(LayOut(library, settings, RenderMode::Preview).ImageHeight(), 321);
  EXPECT_TRUE(Draw(library, settings, RenderMode::Preview).Has("text 25,303 0 \"P\""));
}

TEST(CellCaptionTest, ThePreviewCountsTheGraphicsOfACellWithSeveral) {
  CellFixture cell;
  cell.Box(-5, -5, 5, 5);
  cell.AddGraphic("H");
  cell.Box(-5, -5, 5, 5);
  const Library& library = cell.Done();
  // "2/2" is 18 pixels wide and ends 4 pixels from the right edge.
  EXPECT_TRUE(Draw(library, Settings{}, RenderMode::Preview, 1).Has("text 278,0 0 \"2/2\""));
  EXPECT_FALSE(Draw(library, Settings{}, RenderMode::File, 1).Has("text 278,0 0 \"2/2\""));
  // The file names the graphic in its caption instead of counting it.
  EXPECT_EQ(LayOut(library, Settings{}, RenderMode::File, 1).caption, "C.H");
}

// ---- hostile libraries and settings

TEST(CellMendsTest, AGraphicWithoutABoxIsFittedToWhatIsDrawn) {
  // Extents leave polygons and texts out: the polygon's points give the box.
  CellFixture polygon;
  // The only item is a polygon, so the extents are empty and the layout has to find a box of its
  // own.
  polygon.AddPoly(PcadLayer::kTopAssy, {
                                           {0, 0},
                                           {4, 0},
                                           {4, 2}
  });
  // The box is 4 × 2 mm, and the wider side decides the scale.
  const CellPicture fitted = LayOut(polygon.Done(), Settings{});
  EXPECT_EQ(fitted.geometry.box.minX, 0);
  EXPECT_EQ(fitted.geometry.box.maxX, 4);
  EXPECT_EQ(fitted.geometry.box.maxY, 2);
  EXPECT_DOUBLE_EQ(fitted.geometry.scale, 262 / 4.001);

  // A text on a hidden layer is not drawn: a 2 × 2 mm box about the origin.
  CellFixture hidden;
  // The anchor is far from the origin, so a box that took the hidden text into account would not
  // come out as −1 to 1.
  hidden.AddText(PcadLayer::kTopSilk, "T", 30, 40);
  Settings settings;
  settings.SetFlag(FlagSetting::ShowTopSilk, false);
  const CellPicture empty = LayOut(hidden.Done(), settings);
  EXPECT_EQ(empty.geometry.box.minX, -1);
  EXPECT_EQ(empty.geometry.box.maxY, 1);
  EXPECT_DOUBLE_EQ(empty.geometry.scale, 262 / 2.001);
  RecordingCanvas canvas;
  // The library is used after Done() was called in the layout above; drawing takes the box from
  // the picture and does not work it out again.
  DrawCell(canvas, hidden.library, settings, empty);  // returns: no endless grid
  EXPECT_FALSE(canvas.calls.empty());
}

TEST(CellMendsTest, APointSizedGraphicIsDrawnAtAThousandPixelsPerMillimetre) {
  CellFixture cell;
  // The pad has no size, so both sides of the box are zero.
  cell.Pad(cell.Style("P", "Ellipse", 0, 0), 2, 3);
  const CellPicture picture = LayOut(cell.Done(), Settings{});
  // Fitting would give 262 / 0.001 = 262000 pixels per millimetre; the scale is held at 1000.
  EXPECT_EQ(picture.geometry.scale, 1000);
  // A drawing without width or height starts at its own centre, so the pad at (2, 3) lands in the
  // middle of the window.
  EXPECT_EQ(picture.geometry.originX, 150);
  EXPECT_EQ(picture.geometry.baseY, 150);
}

TEST(CellMendsTest, ACellWithoutANamedGraphicHasItsCaptionOnly) {
  CellFixture cell;
  // A graphic counts only if it has a name, so clearing it leaves the cell with none, and the
  // caption loses its dot as well.
  cell.library.cells[0].graphics[0].name.clear();
  const Library& library = cell.Done();
  const CellPicture picture = LayOut(library, Settings{}, RenderMode::Preview);
  EXPECT_FALSE(picture.hasGraphic);
  EXPECT_EQ(picture.graphicCount, 0);
  EXPECT_EQ(picture.caption, "C");
  RecordingCanvas canvas;
  DrawCell(canvas, library, Settings{}, picture);
  // DrawCell returns before its first call, without grid or legend.
  EXPECT_TRUE(canvas.calls.empty());
  // An index past the end is answered like a cell without graphics.
  EXPECT_FALSE(LayOut(library, Settings{}, RenderMode::Preview, 5).hasGraphic);
}

TEST(CellMendsTest, ImageFilesStayWithinEightThousandPixelsASide) {
  // 30 px/mm on 300 mm would be 9038 pixels wide; a stray 10^12 mm coordinate far more.
  Settings settings = FixedScaleSettings(30);
  // The width has to be free to grow, or the limit on the side would not be reached.
  settings.SetFlag(FlagSetting::CellHintWidthFix, false);
  for (const double half : {150.0, 1e12}) {
    CellFixture cell;
    cell.Box(-half, -1, half, 1);
    const CellPicture picture = LayOut(cell.Done(), settings);
    EXPECT_EQ(picture.ImageWidth(), 8192) << half;
    // capped tells that the file image did not get the scale asked for.
    EXPECT_TRUE(picture.geometry.capped);
    // 38 is the two margins. For 300 mm the scale drops from 30 to about 27.2; for the stray
    // coordinate it is tiny but still above zero.
    EXPECT_DOUBLE_EQ(picture.geometry.scale, (8192 - 38) / (2 * half + 0.001));
    RecordingCanvas canvas;
    // Nothing is compared afterwards: what counts is that drawing at such a scale comes to an end.
    DrawCell(canvas, cell.library, settings, picture);
  }
  // Items outside the fitted box are drawn at saturated coordinates, never overflowing.
  CellFixture stray;
  stray.Box(-5, -5, 5, 5);
  // The polygon does not widen the ±5 mm box, so its far points stay at 10 pixels per millimetre
  // and would lie at 10^16 pixels.
  stray.AddPoly(PcadLayer::kTopAssy, {
                                         {0,    0    },
                                         {1e15, 0    },
                                         {0,    -1e15}
  });
  const RecordingCanvas canvas = Draw(stray.Done(), FixedScaleSettings(10));
  // Coordinates stop at 4194304, which is 2^22 and fits an int with room to spare. Negative y goes
  // down the picture, so the row saturates upward as well.
  EXPECT_TRUE(canvas.Has("polygon 150,150 4194304,150 150,4194304"));
}

struct SettingsCase {
  const char* name;
  // Changes the default settings, so a case states only what is wrong in its file.
  std::function<void(Settings&)> edit;
};

class HostileSettingsTest : public testing::TestWithParam<SettingsCase> {};

// A hand-edited settings file: sizes, margin, widths, scale and caption within the dialog's
// ranges, so the picture always has a positive finite scale and a sane size.
TEST_P(HostileSettingsTest, KeepThePictureSane) {
  Settings settings;
  GetParam().edit(settings);
  CellFixture cell;
  cell.Pad(cell.Style("P", "Rect", 1, 1), 0, 0);
  cell.AddLine(PcadLayer::kTopSilk, -3, -3, 3, 3, 0.2);
  const Library& library = cell.Done();
  for (const RenderMode mode : {RenderMode::File, RenderMode::Preview}) {
    const CellPicture picture = LayOut(library, settings, mode);
    EXPECT_TRUE(std::isfinite(picture.geometry.scale) && picture.geometry.scale > 0);
    EXPECT_GE(picture.ImageWidth(), 150);
    // The same limit that cuts a long caption to 500.
    EXPECT_LE(picture.ImageWidth(), 500);
    EXPECT_GE(picture.geometry.height, 1);
    // The whole picture, drawing area and legend together.
    EXPECT_LE(picture.ImageHeight(), 2000);
    EXPECT_GE(picture.rules.margin, 1);
    EXPECT_LE(picture.rules.margin, 50);
    RecordingCanvas canvas;
    DrawCell(canvas, library, settings, picture);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files,
    HostileSettingsTest,
    testing::Values(SettingsCase{"zero_width_proportional",
                                 [](Settings& s) {
                                   // A proportional height is divided by the set width, so a zero
                                   // used as it stands would divide by zero.
                                   s.SetIntegerText(IntegerSetting::CellHintWidth, "0");
                                   s.SetFlag(FlagSetting::CellHintWidthFix, false);
                                   s.SetFlag(FlagSetting::CellHintProporc, true);
                                 }},
                    SettingsCase{"margin_wider_than_the_window",
                                 [](Settings& s) {
                                   // Two margins of this size would leave a negative width for the
                                   // drawing. Held to 50 they leave 200 of the 300 pixels.
                                   s.SetIntegerText(IntegerSetting::HintBorderWidth, "9999");
                                 }},
                    SettingsCase{"negative_sizes",
                                 [](Settings& s) {
                                   s.SetIntegerText(IntegerSetting::CellHintWidth, "-300");
                                   s.SetIntegerText(IntegerSetting::CellHintHeight, "-1");
                                 }},
                    SettingsCase{"absurd_fixed_scale",
                                 [](Settings& s) {
                                   s.SetFlag(FlagSetting::CellHintMultFix, true);
                                   // At this scale a single millimetre would be wider than the
                                   // largest image file, 8192 pixels.
                                   s.SetIntegerText(IntegerSetting::CellHintMult, "100000");
                                 }},
                    SettingsCase{"zero_fixed_scale",
                                 [](Settings& s) {
                                   s.SetFlag(FlagSetting::CellHintMultFix, true);
                                   // A scale of zero would put every point on the same pixel and
                                   // make the grid's step zero pixels.
                                   s.SetIntegerText(IntegerSetting::CellHintMult, "0");
                                 }},
                    SettingsCase{
                        "letters_everywhere",
                        [](Settings& s) {
                          for (const IntegerSetting key :
                               {IntegerSetting::CellHintWidth, IntegerSetting::CellHintHeight,
                                IntegerSetting::HintBorderWidth, IntegerSetting::CellLineWidth,
                                IntegerSetting::CellHintMult, IntegerSetting::FontSize}) {
                            s.SetIntegerText(key, "abc");
                          }
                          // Without this flag the unreadable scale would not be used and the case
                          // would not test its fallback.
                          s.SetFlag(FlagSetting::CellHintMultFix, true);
                        }},
                    SettingsCase{"huge_caption_and_line",
                                 [](Settings& s) {
                                   // 5000 points at 96 per inch would make a caption line of 6668
                                   // pixels. The margin is raised to the caption's band, so the
                                   // font size has to be held down for the margin to stay within
                                   // 50.
                                   s.SetIntegerText(IntegerSetting::FontSize, "5000");
                                   s.SetIntegerText(IntegerSetting::CellLineWidth, "5000");
                                 }}),
    test::CaseName{});

// Every key has a fallback of its own for a text that is not a number, and it need not be the
// default: an unreadable width gives 150 and not 300, which is the least width the test above
// allows.
TEST(ViewSettingsTest, FallbacksAndRanges) {
  Settings settings;
  settings.SetIntegerText(IntegerSetting::HintBorderWidth, "abc");
  settings.SetIntegerText(IntegerSetting::CellLineWidth, "abc");
  settings.SetIntegerText(IntegerSetting::CellHintWidth, "abc");
  settings.SetIntegerText(IntegerSetting::CellHintMult, "abc");
  settings.SetIntegerText(IntegerSetting::FontSize, "");
  const CaptionMetrics caption = CaptionMetricsOf(settings, 96);
  EXPECT_EQ(caption.points, 10);
  EXPECT_EQ(caption.lineHeight, 15);
  EXPECT_EQ(caption.band, 19);
  // The caption is worked out first because the window's margin depends on its band.
  const WindowRules rules = CellWindowRules(settings, caption);
  EXPECT_EQ(rules.margin, 19);  // 15, raised to the band
  EXPECT_EQ(rules.lineMin, 1);
  EXPECT_EQ(rules.width, 150);
  EXPECT_EQ(rules.fixedScale, 2);
  // At 120 pixels per inch a 12-point caption is 120 × 12 ÷ 72 + 2 = 22 pixels high.
  settings.SetIntegerText(IntegerSetting::FontSize, "12");
  EXPECT_EQ(CaptionMetricsOf(settings, 120).lineHeight, 22);
  // The font takes 120 × 12 / 72 = 20 pixels, and the line has the 2 extra pixels on top of that.
  EXPECT_EQ(CaptionMetricsOf(settings, 120).pixelSize, 20);
}

}  // namespace
}  // namespace lorventa
