// The symbol picture as drawing calls. With a fixed 10 px/mm and the box (0, −5)–(20, 5) in the
// 200 × 250 window the drawing is centred: originX = (200 − 200) ÷ 2 = 0 and baseY =
// (100 + 250) ÷ 2 = 175, so (x, y) lands at column 10x and row 125 − 10y.
#include "preview/RenderFixture.h"
#include "preview/SymbolRenderer.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lorventa {
namespace {

using test::FixedScaleSettings;
using test::RecordingCanvas;
using Calls = std::vector<std::string>;

// Holds one symbol "S", at index 0, with its box set by hand to 20 × 10 mm. The items added here
// carry key 0, which ties them to that symbol.
struct SymbolFixture {
  SymbolFixture() {
    Symbol symbol;
    symbol.index = 0;
    symbol.name = "S";
    symbol.minX = 0;
    symbol.minY = -5;
    symbol.maxX = 20;
    symbol.maxY = 5;
    library.symbols.push_back(symbol);
  }
  // The reference points into library.symbolPins, so adding another pin may move the vector and
  // leave it dangling. Set the remaining fields of one pin before adding the next.
  SymbolPin& AddPin(double x, double y, float rotation, double length) {
    SymbolPin pin;
    pin.key = 0;
    pin.x = x;
    pin.y = y;
    pin.rotation = rotation;
    pin.pinLength = length;
    library.symbolPins.push_back(pin);
    return library.symbolPins.back();
  }
  void AddText(const std::string& text, double x, double y, bool visible) {
    Text item;
    item.key = 0;
    item.text = text;
    item.x = x;
    item.y = y;
    item.visible = visible;
    library.symbolTexts.push_back(item);
  }
  // Only the centre, radius and angles are filled in. The symbol keeps the box from the
  // constructor, so an arc added here does not widen it.
  void AddArc(double cx, double cy, double r, double start, double sweep) {
    Arc arc;
    arc.key = 0;
    arc.centerX = cx;
    arc.centerY = cy;
    arc.radius = r;
    arc.startAngle = start;
    arc.sweepAngle = sweep;
    library.symbolArcs.push_back(arc);
  }
  // Call this after the last item is added, and again after items are removed, since the key
  // indexes describe the vectors as they were when built. Extents are not computed, as the box is
  // given by hand.
  const Library& Done() {
    RebuildKeyIndexes(library);
    return library;
  }
  Library library;
};

// Layout and drawing get the same library and settings, so the scale worked out in the first is
// the one whose pixels the second records.
RecordingCanvas Draw(const Library& library,
                     const Settings& settings,
                     RenderMode mode = RenderMode::File) {
  RecordingCanvas canvas;
  DrawSymbol(canvas, library, settings, LayOutSymbol(library, settings, 0, mode, 96));
  return canvas;
}

// Matches only the start of a call, so a test can say that no arc or no pen of a colour was used,
// whatever the coordinates or width.
bool HasCallStarting(const RecordingCanvas& canvas, std::string_view prefix) {
  return std::any_of(canvas.calls.begin(), canvas.calls.end(),
                     [&](const std::string& call) { return call.starts_with(prefix); });
}

TEST(SymbolLayoutTest, TwoHundredByTwoHundredFiftyAndNeverWidenedForItsCaption) {
  SymbolFixture symbol;
  // A caption of 100 characters is far wider than a 200-pixel window, so any widening would show
  // in ImageWidth.
  symbol.library.symbols[0].name = std::string(100, 'N');
  const Library& library = symbol.Done();
  Settings settings;
  for (const bool widthFix : {true, false}) {
    settings.SetFlag(FlagSetting::SymbolHintWidthFix, widthFix);
    for (const RenderMode mode : {RenderMode::File, RenderMode::Preview}) {
      const SymbolPicture picture = LayOutSymbol(library, settings, 0, mode, 96);
      EXPECT_EQ(picture.ImageWidth(), 200);
      EXPECT_EQ(picture.ImageHeight(), 250);
      EXPECT_EQ(picture.caption, std::string(100, 'N'));
    }
  }
  // 20 × 10 mm in 200 × 250 with a margin of 19: sx = 162 / 20.001 < sy = 212 / 10.001.
  const SymbolPicture picture = LayOutSymbol(library, Settings{}, 0, RenderMode::File, 96);
  // The margin is taken on both sides: 200 − 2 × 19 = 162 and 250 − 2 × 19 = 212. The smaller
  // scale, about 8.1 against 21.2, is used so that both directions fit.
  EXPECT_DOUBLE_EQ(picture.geometry.scale, 162 / 20.001);
  // At about 8.1 px/mm a step of 5 mm is some 40 pixels. At 10 px/mm the grid test below gets 2.5
  // mm, so the step depends on the scale.
  EXPECT_EQ(picture.geometry.gridStep, 5);
}

TEST(SymbolDrawingTest, APinRunsBackFromItsFarEndWithItsLabels) {
  // Far end (10, 0), rotation 180, 2.54 mm: the line goes to (12.54, 0).
  SymbolFixture symbol;
  // With rotation 180 the line runs towards larger x; with rotation 0, as in the next test, it
  // runs towards smaller x.
  SymbolPin& pin = symbol.AddPin(10, 0, 180, 2.54);
  pin.desText = "1";
  pin.desX = 11;
  pin.desY = 1;
  pin.dispPinName = true;
  pin.pinName = "A";
  pin.nameX = 8;
  pin.nameY = 0;
  pin.nameJustify = Justification::Left;
  const RecordingCanvas canvas = Draw(symbol.Done(), FixedScaleSettings(10));
  // Labels without a style take the caption line, 15: LowerLeft 15 above, Left 7 above.
  EXPECT_EQ(canvas.From("pen 0xFF0000 2", "font MS Sans Serif px13"),
            (Calls{"pen 0xFF0000 2", "line 100,125 125,125", "font  line15 w600",
                   "textcolour 0x000000", "text 110,100 0 \"1\"", "font  line15 w600",
                   "textcolour 0xFF0000", "text 80,118 0 \"A\""}));

  Settings hidden = FixedScaleSettings(10);
  hidden.SetFlag(FlagSetting::ShowSymbolPinNum, false);
  hidden.SetFlag(FlagSetting::ShowSymbolPinName, false);
  // The library was indexed by Done() above and has not changed since, so it can be drawn again
  // with other settings.
  const RecordingCanvas bare = Draw(symbol.library, hidden);
  EXPECT_TRUE(bare.Has("line 100,125 125,125"));
  EXPECT_FALSE(bare.Has("text 110,100 0 \"1\""));
  EXPECT_FALSE(bare.Has("text 80,118 0 \"A\""));
}

TEST(SymbolDrawingTest, LinesArcsCirclesPinsThenPolygonsThenTexts) {
  SymbolFixture symbol;
  // Each kind of item has its own vector, so the order of adding does not matter. The pin's number
  // is switched off because a label's font call would end the compared stretch before the polygon.
  symbol.AddPin(10, 0, 0, 1).dispPinDes = false;
  Poly poly;
  poly.key = 0;
  poly.points = {
      {0, 0},
      {1, 0},
      {0, 1}
  };
  symbol.library.symbolPolys.push_back(poly);
  // A circle of width 0 is drawn with the 2-pixel pen, like the arc, whose width is left unset.
  symbol.library.symbolCircles.push_back({0, 10, 0, 1, 0});
  symbol.AddArc(5, 0, 2, 0, 90);
  symbol.library.symbolLines.push_back({0, 0, 0, 20, 0, 0.5});
  symbol.AddText("T", 0, 0, true);
  const RecordingCanvas canvas = Draw(symbol.Done(), FixedScaleSettings(10));
  // 0.5 mm at 10 px/mm is 5 pixels; the arc's box is (3, 2)–(7, −2).
  EXPECT_EQ(canvas.From("brush none", "font"),
            (Calls{"brush none", "pen 0xFF0000 5", "line 0,125 200,125", "pen 0xFF0000 2",
                   "arc 30,105 70,145 0 90", "pen 0xFF0000 2", "ellipse 90,115 110,135",
                   "pen 0xFF0000 2", "line 100,125 90,125", "pen 0xFF0000 2", "brush 0xFF0000",
                   "polygon 0,125 10,125 0,115"}));
  EXPECT_TRUE(canvas.Has("textcolour 0xFF0000"));
  EXPECT_TRUE(canvas.Has("text 0,110 0 \"T\""));
}

TEST(SymbolDrawingTest, AnArcOfNoSweepDrawsNothing) {
  SymbolFixture symbol;
  // The radius and start angle are ordinary, so the sweep of 0 alone keeps the arc from being
  // drawn.
  symbol.AddArc(5, 0, 2, 45, 0);
  EXPECT_FALSE(HasCallStarting(Draw(symbol.Done(), FixedScaleSettings(10)), "arc"));
}

TEST(SymbolDrawingTest, ShowSymbolLineOffHidesGraphicsAndPinsButNotTexts) {
  SymbolFixture symbol;
  SymbolPin& pin = symbol.AddPin(10, 0, 180, 2.54);
  pin.desText = "1";
  symbol.library.symbolLines.push_back({0, 0, 0, 20, 0, 0.5});
  symbol.AddArc(5, 0, 2, 0, 90);
  symbol.AddText("SHOWN", 1, 1, true);
  // Both texts stand at (1, 1), that is column 10 and row 115 − 15 = 100, so only the visible flag
  // tells them apart.
  symbol.AddText("HIDDEN", 1, 1, false);
  Settings settings = FixedScaleSettings(10);
  settings.SetFlag(FlagSetting::ShowSymbolLine, false);
  const RecordingCanvas canvas = Draw(symbol.Done(), settings);
  EXPECT_FALSE(HasCallStarting(canvas, "pen 0xFF0000"));
  EXPECT_FALSE(HasCallStarting(canvas, "arc"));
  EXPECT_FALSE(canvas.Has("text 110,100 0 \"1\""));
  EXPECT_TRUE(canvas.Has("text 10,100 0 \"SHOWN\""));
  EXPECT_FALSE(canvas.Has("text 10,100 0 \"HIDDEN\""));

  settings.SetFlag(FlagSetting::ShowSymbolText, false);
  EXPECT_FALSE(Draw(symbol.library, settings).Has("text 10,100 0 \"SHOWN\""));
}

TEST(SymbolDrawingTest, GridFrameAndCaption) {
  SymbolFixture symbol;
  const Library& library = symbol.Done();
  const RecordingCanvas preview = Draw(library, FixedScaleSettings(10), RenderMode::Preview);
  EXPECT_TRUE(preview.Has("rect 0,0 200,250"));
  // Step 2.5 mm = 25 pixels; the axis y = 0 is row 125 and x = 0 column 0.
  EXPECT_EQ(preview.From("pen 0x808000 1", "pen 0xC0DCC0"),
            (Calls{"pen 0x808000 1", "line 0,125 200,125", "line 0,0 0,250"}));
  // "Шаг сетки 2.5мм" is 90 pixels: centred at (200 − 90) ÷ 2, its top 250 − 15 − 4.
  EXPECT_TRUE(preview.Has("text 55,231 0 \"Шаг сетки 2.5мм\""));
  EXPECT_FALSE(Draw(library, FixedScaleSettings(10), RenderMode::File).Has("rect 0,0 200,250"));
}

TEST(SymbolMendsTest, ASymbolOfTextsIsFittedToThem) {
  SymbolFixture symbol;
  Symbol& record = symbol.library.symbols[0];
  // Minimum and maximum start at opposite ends, the state of a box that no graphic has set, so the
  // layout has to find a box elsewhere.
  record.minX = kSymbolBoxStart;
  record.minY = kSymbolBoxStart;
  record.maxX = -kSymbolBoxStart;
  record.maxY = -kSymbolBoxStart;
  symbol.AddText("A", 2, 3, true);
  symbol.AddText("B", 6, 5, true);
  // Were the hidden text counted, the box would reach 100 instead of ending at 6 and 5.
  symbol.AddText("hidden", 100, 100, false);
  const Library& library = symbol.Done();
  const SymbolPicture picture = LayOutSymbol(library, Settings{}, 0, RenderMode::File, 96);
  EXPECT_EQ(picture.geometry.box.minX, 2);
  EXPECT_EQ(picture.geometry.box.maxX, 6);
  EXPECT_EQ(picture.geometry.box.minY, 3);
  EXPECT_EQ(picture.geometry.box.maxY, 5);
  RecordingCanvas canvas;
  DrawSymbol(canvas, library, Settings{}, picture);
  EXPECT_TRUE(canvas.Has("textcolour 0xFF0000"));

  // Only an attribute, which is never drawn: 2 × 2 mm about the origin.
  symbol.library.symbolTexts.clear();
  symbol.library.symbolAttrs.push_back({0, "RefDes", "", 50, 50});
  // The indexes still describe the texts just cleared, so they are rebuilt before the next layout.
  symbol.Done();
  const SymbolPicture empty = LayOutSymbol(symbol.library, Settings{}, 0, RenderMode::File, 96);
  EXPECT_EQ(empty.geometry.box.minX, -1);
  EXPECT_EQ(empty.geometry.box.maxX, 1);
  // The attribute at (50, 50) does not move the box, and the 2 mm size gives the scale something
  // to divide by.
  EXPECT_GT(empty.geometry.scale, 0);
}

TEST(SymbolMendsTest, AnIndexOutsideTheLibraryDrawsNothing) {
  SymbolFixture symbol;
  const Library& library = symbol.Done();
  // The library holds index 0 only. Preview mode would otherwise draw at least a frame, so an
  // empty call list shows that nothing at all is drawn.
  const SymbolPicture picture = LayOutSymbol(library, Settings{}, 3, RenderMode::Preview, 96);
  EXPECT_FALSE(picture.hasSymbol);
  RecordingCanvas canvas;
  DrawSymbol(canvas, library, Settings{}, picture);
  EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
}  // namespace lorventa
