/*
 * Feeds small pattern records to ReadCell and checks what arrives in the library or why reading
 * stopped. A test builds a fixture whose pad and text styles are registered first, wraps the
 * pattern text with Record, and passes it to ReadCell together with the fixture's context.
 * Accepted items land in flat vectors shared by the cells of the library, and a numeric key ties
 * an item back to its cell, graphic and layer. For refused records the tests compare the status
 * code, the record line where reading stopped, and the library's sizes before and after.
 */
#include "core/Cp1251.h"
#include "library/CellReader.h"
#include "library/ReaderTestSupport.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace lorventa {
namespace {

using test::ReaderFixture;
using test::Record;

// Pad styles P (0) and Q (1), text styles "(Default)" (0) and Big (1).
std::unique_ptr<ReaderFixture> MakeFixture(FileUnits units = FileUnits::MM) {
  auto fixture = std::make_unique<ReaderFixture>(units);
  // Styles have to exist before a record is read, because pads, attributes and texts are stored
  // with the index of their style. The lookup is by exact name: the error cases use "p" and "big"
  // and expect an unknown style.
  fixture->AddPadStyle("P");
  fixture->AddPadStyle("Q");
  fixture->AddTextStyle("(Default)");
  fixture->AddTextStyle("Big");
  return fixture;
}

// A cell whose only graphic has one pad (line 5) and the given items on layer 6 (line 7 on).
std::string CellWith(std::string_view items,
                     std::string_view pad = "(pad (padNum 1) (padStyleRef \"P\") (pt 0 0))") {
  return R"lia((patternDefExtended "C_1"
  (originalName "C")
  (patternGraphicsDef
    (patternGraphicsNameDef "Primary")
    (multiLayer )lia"
         + std::string(pad) + R"lia()
    (layerContents (layerNumRef 6)
      )lia"
         + std::string(items) + R"lia(
    )
  )
))lia";
}

std::string GraphicsOnLayer(int count, std::string_view layer = "6") {
  std::string text = "(patternDefExtended \"Many\"";
  for (int g = 0; g < count; ++g) {
    text += "\n (patternGraphicsDef (patternGraphicsNameDef \"G" + std::to_string(g)
            + "\") (layerContents (layerNumRef " + std::string(layer)
            + ") (line (pt 0 0) (pt 1 1) (width 0.1))))";
  }
  return text + ")";
}

// Layer 6 is split into two blocks with layer 10 between them, to show that blocks of one layer
// merge. The patternGraphicsNameRef ahead of the definitions is not counted as a graphic, and
// pickpoint and gluepoint produce no items.
TEST(ReadCellTest, ReadsGraphicsLayersPadsAndItems) {
  auto fixture = MakeFixture();
  // The raw string needs its own delimiter because the record contains a parenthesis followed by a
  // quote, as in "(Default)", which would end a plain raw string early.
  const std::string record = Record(R"lia((patternDefExtended "DIP2_1"
  (originalName "DIP2")
  (patternGraphicsNameRef "Primary")

  (patternGraphicsDef
    (patternGraphicsNameDef "Primary")
    (multiLayer
      (pad (padNum 1) (padStyleRef "Q") (pt 0.0 0.0) (rotation 90.0) (isFlipped True) (defaultPinDes "A1") )
      (pad (padNum 7) (padStyleRef "P") (pt 2.54 -1.27) )
      (pickpoint (pt 0.0 0.0) )
      (gluepoint (pt 0.0 0.0) )
    )
    (layerContents  (layerNumRef  6)
      (line (pt 0 1) (pt 2 3) (width 0.25) )
      (attr "RefDes" "" (pt 1 2) (isVisible True) (justify LowerCenter) (textStyleRef "Big") )
      (attr "Type" "DIP" (textStyleRef "(Default)") )
      (text (pt 3 4) "Hello" (textStyleRef "(Default)") )
      (text (pt 5 6) "Hidden" (isVisible False) (isFlipped True) (justify UpperRight) (rotation 45.0) (textStyleRef "Big") )
    )
    (layerContents (layerNumRef 10)
      (pcbPoly (pt 0 0) (pt 1 0) (pt 1 1) )
    )
    (layerContents (layerNumRef 6)
      (line (pt 5 5) (pt 6 6) (width 0.1) )
    )
  )
  (patternGraphicsDef
    (patternGraphicsNameDef "Second")
    (layerContents (layerNumRef 255)
      (triplePointArc (pt 0 0) (pt 1 0) (pt 0 1) (width 0.2) )
    )
  )
))lia");
  const ReadStatus status = ReadCell(record, fixture->context);
  ASSERT_TRUE(status.Ok()) << status.code << " on line " << test::StopLine(record, status);
  const Library& library = fixture->library;
  // A fatal check, since cells[0] on an empty vector would be undefined behaviour. The other size
  // assertions ahead of an index serve the same purpose.
  ASSERT_EQ(library.cells.size(), 1u);
  const Cell& cell = library.cells[0];
  EXPECT_EQ(cell.name, "DIP2_1");
  EXPECT_EQ(cell.originalName, "DIP2");
  // Names and original names are two separate indexes over the same cells. "DIP2" is only the
  // original name here, so searching for it among the cell names has to give kNoIndex.
  EXPECT_EQ(library.cellNames.Find("DIP2_1"), 0);
  EXPECT_EQ(library.cellOriginalNames.Find("DIP2"), 0);
  EXPECT_EQ(library.cellNames.Find("DIP2"), kNoIndex);
  ASSERT_EQ(cell.graphics.size(), 2u);
  const CellGraphic& primary = cell.graphics[0];
  EXPECT_EQ(primary.name, "Primary");
  ASSERT_TRUE(primary.HasLayer(kPadLayer));
  // The arguments of LayerKey::For are cell index, graphic index and layer. Pads of the multiLayer
  // block are keyed as layer 0, a number that a layerContents block may not use (see the layer_0
  // error case).
  EXPECT_EQ(primary.FindLayer(kPadLayer)->key, LayerKey::For(0, 0, 0));
  ASSERT_TRUE(primary.HasLayer(6));
  EXPECT_EQ(primary.FindLayer(6)->key, LayerKey::For(0, 0, 6));
  EXPECT_TRUE(primary.HasLayer(10));
  EXPECT_FALSE(primary.HasLayer(1));
  EXPECT_EQ(primary.layers.size(), 3u) << "only the layers present are stored";
  const CellGraphic& second = cell.graphics[1];
  EXPECT_EQ(second.name, "Second");
  EXPECT_FALSE(second.HasLayer(kPadLayer));
  ASSERT_TRUE(second.HasLayer(255));
  // Graphic 1 adds 256 to the key, so this is 0 * 8192 + 1 * 256 + 255 = 511.
  EXPECT_EQ(second.FindLayer(255)->key, LayerKey::For(0, 1, 255));

  // Pads are kept in one vector of the library and not inside the cell, so the key is what says
  // which graphic they belong to.
  ASSERT_EQ(library.cellPads.size(), 2u);
  const PadInstance& first = library.cellPads[0];
  EXPECT_EQ(first.padNum, 1);
  // The record says "Q", and the pad keeps the position of that style in the fixture: 1. The
  // second pad's "P" becomes 0.
  EXPECT_EQ(first.padStyle, 1);
  EXPECT_EQ(first.key, LayerKey::For(0, 0, 0));
  // Exact comparison is fine here, since 90 has an exact float representation.
  EXPECT_EQ(first.rotation, 90.0f);
  EXPECT_TRUE(first.flipped);
  EXPECT_EQ(first.pinDes, "A1");
  const PadInstance& seventh = library.cellPads[1];
  EXPECT_EQ(seventh.padStyle, 0);
  EXPECT_DOUBLE_EQ(seventh.x, 2.54);
  EXPECT_DOUBLE_EQ(seventh.y, -1.27);
  EXPECT_EQ(seventh.rotation, 0.0f);
  EXPECT_FALSE(seventh.flipped);
  // Without a defaultPinDes the designator falls back to the pad number written as text, so padNum
  // 7 gives "7". Rotation and flipping fall back to 0 and false.
  EXPECT_EQ(seventh.pinDes, "7");

  // Both blocks of layer 6 give it their items, in file order.
  ASSERT_EQ(library.cellLines.size(), 2u);
  EXPECT_EQ(library.cellLines[0].key, LayerKey::For(0, 0, 6));
  EXPECT_EQ(library.cellLines[1].key, LayerKey::For(0, 0, 6));
  EXPECT_DOUBLE_EQ(library.cellLines[0].x2, 2);
  EXPECT_DOUBLE_EQ(library.cellLines[0].y2, 3);
  EXPECT_DOUBLE_EQ(library.cellLines[0].width, 0.25);
  EXPECT_DOUBLE_EQ(library.cellLines[1].x1, 5);

  ASSERT_EQ(library.cellAttrs.size(), 2u);
  const Attr& refDes = library.cellAttrs[0];
  EXPECT_EQ(refDes.name, "RefDes");
  // An empty quoted value is a valid value. It differs from an absent one, which fails with
  // kCellAttrValueNotQuoted.
  EXPECT_EQ(refDes.value, "");
  EXPECT_TRUE(refDes.visible);
  EXPECT_EQ(refDes.justify, Justification::LowerCenter);
  EXPECT_EQ(refDes.textStyle, 1);
  EXPECT_DOUBLE_EQ(refDes.x, 1);
  const Attr& type = library.cellAttrs[1];
  EXPECT_EQ(type.value, "DIP");
  EXPECT_FALSE(type.visible) << "a pattern attribute without isVisible is hidden";
  // The "Type" attribute has neither a point nor a justification, so it gets LowerLeft at 0, 0.
  // The style reference has no such default: leaving it out is an error.
  EXPECT_EQ(type.justify, Justification::LowerLeft);
  EXPECT_EQ(type.x, 0);
  EXPECT_EQ(type.y, 0);
  EXPECT_EQ(type.textStyle, 0);

  ASSERT_EQ(library.cellTexts.size(), 2u);
  const Text& hello = library.cellTexts[0];
  EXPECT_EQ(hello.text, "Hello");
  // This default is the opposite of the attribute's above, so giving both kinds one common default
  // would break one of the two checks.
  EXPECT_TRUE(hello.visible) << "a pattern text without isVisible is shown";
  EXPECT_FALSE(hello.flipped);
  const Text& hidden = library.cellTexts[1];
  EXPECT_FALSE(hidden.visible);
  EXPECT_TRUE(hidden.flipped);
  EXPECT_EQ(hidden.justify, Justification::UpperRight);
  EXPECT_DOUBLE_EQ(hidden.rotation, 45);
  EXPECT_EQ(hidden.textStyle, 1);

  ASSERT_EQ(library.cellPolys.size(), 1u);
  EXPECT_EQ(library.cellPolys[0].key, LayerKey::For(0, 0, 10));
  EXPECT_EQ(library.cellPolys[0].points.size(), 3u);
  // A pcbPoly carries only points in the file; the reader itself marks it as filled and gives it
  // zero width.
  EXPECT_TRUE(library.cellPolys[0].filled);
  EXPECT_EQ(library.cellPolys[0].width, 0);

  ASSERT_EQ(library.cellArcs.size(), 1u);
  EXPECT_EQ(library.cellArcs[0].key, LayerKey::For(0, 1, 255));
}

// A key is cell * 8192 + graphic * 256 + layer. Layer 255 is the last slot of a graphic: in cell
// 1, graphic 0 it gives 8447, and graphic 1 begins right behind it at 8448. A smaller factor than
// 256 would make the two overlap.
TEST(ReadCellTest, KeysCarryTheCellIndexAndLayer255NeverReachesTheNextGraphic) {
  auto fixture = MakeFixture();
  const std::string first = Record(GraphicsOnLayer(1));
  const std::string second = Record(GraphicsOnLayer(2, "255"));
  ASSERT_TRUE(ReadCell(first, fixture->context).Ok());
  // Both records call their cell "Many". The repeated name is no error: the second cell is stored
  // at index 1, while the name lookup keeps pointing at index 0.
  ASSERT_TRUE(ReadCell(second, fixture->context).Ok());
  const Cell& cell = fixture->library.cells.at(1);
  EXPECT_EQ(cell.graphics[0].FindLayer(255)->key, 8192 + 255);
  EXPECT_EQ(cell.graphics[1].FindLayer(255)->key, 8192 + 256 + 255);
  // Taking the key apart again: 8703 / 8192 is 1 with 511 left, and 511 / 256 is 1 with 255 left,
  // giving cell 1, graphic 1, layer 255.
  EXPECT_EQ(LayerKey::Cell(cell.graphics[1].FindLayer(255)->key), 1);
  EXPECT_EQ(LayerKey::Graphic(cell.graphics[1].FindLayer(255)->key), 1);
  EXPECT_EQ(LayerKey::Layer(cell.graphics[1].FindLayer(255)->key), 255);
  EXPECT_EQ(fixture->library.cellLines.back().key, 8192 + 256 + 255);
  EXPECT_EQ(fixture->library.cellNames.Find("Many"), 0) << "the first cell of a name is found";
}

// The limit follows from the key layout: 32 graphics of 256 layers fill the 8192 keys of a cell. A
// graphic with index 32 would start at 32 * 256 = 8192, the first key of the next cell.
TEST(ReadCellTest, ThirtyTwoGraphicsFitAndTheThirtyThirdFails) {
  auto fixture = MakeFixture();
  const std::string full = Record(GraphicsOnLayer(32));
  ASSERT_TRUE(ReadCell(full, fixture->context).Ok());
  EXPECT_EQ(fixture->library.cells.at(0).graphics.size(), 32u);
  const std::string tooMany = Record(GraphicsOnLayer(33));
  const ReadStatus status = ReadCell(tooMany, fixture->context);
  EXPECT_EQ(status.code, kCellTooManyGraphics);
  EXPECT_EQ(test::StopLine(tooMany, status), 34);
  // The refused record leaves nothing behind, although its first 32 graphics were within the
  // limit. The one cell and the 32 lines are those of the record accepted before it.
  EXPECT_EQ(fixture->library.cells.size(), 1u);
  EXPECT_EQ(fixture->library.cellLines.size(), 32u);
}

TEST(ReadCellTest, ViasInTheMultiLayerAreSkippedAndCountedPerGraphic) {
  auto fixture = MakeFixture();
  // The log has to be opened before the record is read, since the warnings are written during
  // reading and MemoryText() returns them at the end.
  fixture->log.CreateInMemory();
  const std::string record = Record(R"lia((patternDefExtended "PWR_1"
  (patternGraphicsDef (patternGraphicsNameDef "Primary")
    (multiLayer
      (pad (padNum 1) (padStyleRef "P") (pt 0 0))
      (via (viaStyleRef "V15") (pt 5.04 mm 0.0))
      (via (viaStyleRef "V15") (pt 6.04 mm 0.0))
      (pad (padNum 2) (padStyleRef "Q") (pt 2 0)))
    (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 1) (width 0.1))))
  (patternGraphicsDef (patternGraphicsNameDef "Plain")
    (multiLayer (pad (padNum 1) (padStyleRef "P") (pt 0 0))))
  (patternGraphicsDef (patternGraphicsNameDef "Thermal")
    (multiLayer (via (viaStyleRef "V15") (pt 0 0)))
    (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 1) (width 0.1))))
))lia");
  ASSERT_TRUE(ReadCell(record, fixture->context).Ok());
  const Library& library = fixture->library;
  ASSERT_EQ(library.cells.size(), 1u);
  ASSERT_EQ(library.cells[0].graphics.size(), 3u);
  // Two pads from "Primary" and one from "Plain". A pad that follows the skipped vias is still
  // read, so a via does not end the multiLayer block.
  EXPECT_EQ(library.cellPads.size(), 3u);
  EXPECT_EQ(library.cellLines.size(), 2u);
  // The multiLayer block of "Thermal" holds nothing but a via. A pad layer is therefore recorded
  // only when there are pads, not whenever the block is present.
  EXPECT_FALSE(library.cells[0].graphics[2].HasLayer(kPadLayer)) << "vias are no pads";
  // One message is written per graphic that had vias, with their number: 2 for "Primary", 1 for
  // "Thermal", and none for "Plain". The log text is in code page 1251 with CR LF line ends, so
  // the UTF-8 literal is converted before comparing.
  EXPECT_EQ(fixture->log.MemoryText(),
            Utf8ToCp1251("1:\tВ корпусе \"PWR_1\" (графика \"Primary\") пропущены переходные "
                         "отверстия: 2.\r\n"
                         "2:\tВ корпусе \"PWR_1\" (графика \"Thermal\") пропущены переходные "
                         "отверстия: 1.\r\n"));
}

// An empty graphic name ends the list quietly: the read succeeds and the well-formed "Third"
// behind it is ignored. This is different from a graphic with no patternGraphicsNameDef at all,
// which fails with kCellGraphicNameMissing.
TEST(ReadCellTest, TheGraphicsEndAtTheFirstUnnamedGraphic) {
  auto fixture = MakeFixture();
  const std::string record = Record(R"lia((patternDefExtended "C_1"
  (patternGraphicsDef (patternGraphicsNameDef "Primary")
    (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 1) (width 0.1))))
  (patternGraphicsDef (patternGraphicsNameDef "")
    (layerContents (layerNumRef 6) (line (pt 0 0) (pt 2 2) (width 0.1))))
  (patternGraphicsDef (patternGraphicsNameDef "Third")
    (multiLayer (pad (padNum 1) (padStyleRef "P") (pt 0 0))))
))lia");
  ASSERT_TRUE(ReadCell(record, fixture->context).Ok());
  const Library& library = fixture->library;
  ASSERT_EQ(library.cells.size(), 1u);
  ASSERT_EQ(library.cells[0].graphics.size(), 1u);
  EXPECT_EQ(library.cells[0].graphics[0].name, "Primary");
  EXPECT_EQ(library.cellLines.size(), 1u) << "nothing of the graphics after the list's end";
  EXPECT_TRUE(library.cellPads.empty());
}

// Forms of hand-edited files that read like P-CAD's own: any blank between keywords and numbers,
// "rotation" without its parenthesis.
struct FormCase {
  const char* name;
  std::string item;  // on layer 6, or a pad when it starts with "(pad "
  // Called only after a successful read. The checks use at(), so an item that was dropped raises
  // an exception and fails the test instead of being read out of bounds.
  std::function<void(const Library&)> check;
};

class CellFormTest : public testing::TestWithParam<FormCase> {};

// Reads one item in an otherwise valid cell and leaves the judgement to the case's own check. A
// failed status stops the test before that check runs, because the vectors it looks at could be
// empty.
TEST_P(CellFormTest, Reads) {
  auto fixture = MakeFixture();
  const std::string& item = GetParam().item;
  // A pad replaces the default pad of CellWith, so it is the cell's only pad and sits at index 0.
  // Other items go to layer 6 beside the default pad. The blank in "(pad " is part of the test, so
  // only that whole keyword selects the pad slot.
  const std::string record =
      Record(item.starts_with("(pad ") ? CellWith("", item) : CellWith(item));
  const ReadStatus status = ReadCell(record, fixture->context);
  ASSERT_TRUE(status.Ok()) << status.code;
  GetParam().check(fixture->library);
}

// These are ordinary string literals, so \t and \n reach the reader as a real tab and a real line
// break. In the two cases without a parenthesis, the word rotation stands directly inside the
// item, among its other fields.
INSTANTIATE_TEST_SUITE_P(
    Forms,
    CellFormTest,
    testing::Values(
        FormCase{"tab_between_point_numbers", "(pad (padNum 1) (padStyleRef \"P\") (pt 1\t2))",
                 [](const Library& library) {
                   EXPECT_DOUBLE_EQ(library.cellPads.at(0).x, 1);
                   EXPECT_DOUBLE_EQ(library.cellPads.at(0).y, 2);
                 }},
        FormCase{"line_break_in_is_flipped",
                 "(pad (padNum 1) (padStyleRef \"P\") (pt 1 2) (isFlipped\nTrue))",
                 [](const Library& library) { EXPECT_TRUE(library.cellPads.at(0).flipped); }},
        FormCase{"line_break_between_line_points", "(line (pt 0\n1) (pt 2\t3) (width 0.1))",
                 [](const Library& library) {
                   // y1 and y2 are the numbers behind the line break and the tab. They would be
                   // wrong or missing if only a plain space were taken as a separator.
                   EXPECT_DOUBLE_EQ(library.cellLines.at(0).y1, 1);
                   EXPECT_DOUBLE_EQ(library.cellLines.at(0).y2, 3);
                 }},
        FormCase{
            "text_rotation_without_parenthesis",
            "(text (pt 0 0) \"x\" rotation 90 (textStyleRef \"Big\"))",
            [](const Library& library) { EXPECT_DOUBLE_EQ(library.cellTexts.at(0).rotation, 90); }},
        FormCase{"attr_rotation_without_parenthesis",
                 "(attr \"Type\" \"x\" (textStyleRef \"Big\") rotation 270)",
                 [](const Library& library) {
                   // The number is the last thing in the item, so the parenthesis behind 270
                   // closes the attr and not the rotation.
                   EXPECT_DOUBLE_EQ(library.cellAttrs.at(0).rotation, 270);
                 }}),
    test::CaseName());

TEST(ReadCellTest, InchLibraryConvertsLengthsButNotAngles) {
  auto fixture = MakeFixture(FileUnits::Inch);
  const std::string record =
      Record(CellWith("(arc (pt 1 0) (radius 0.5) (startAngle 90) (sweepAngle 90) (width 10 mil) )",
                      "(pad (padNum 3) (padStyleRef \"P\") (pt 0.1 -0.2) (rotation 45) )"));
  ASSERT_TRUE(ReadCell(record, fixture->context).Ok());
  const PadInstance& pad = fixture->library.cellPads.at(0);
  EXPECT_DOUBLE_EQ(pad.x, 2.54);
  EXPECT_DOUBLE_EQ(pad.y, -5.08);
  EXPECT_EQ(pad.rotation, 45.0f);
  const Arc& arc = fixture->library.cellArcs.at(0);
  EXPECT_DOUBLE_EQ(arc.centerX, 25.4);
  EXPECT_DOUBLE_EQ(arc.radius, 12.7);
  EXPECT_DOUBLE_EQ(arc.startAngle, 90);
  // A unit written behind a number takes precedence over the unit of the file: 10 mil is 0.01
  // inch, or 0.254 mm. Read as inches it would have been 254 mm.
  EXPECT_DOUBLE_EQ(arc.width, 0.254);
}

// ---- Arcs completed

struct ArcCase {
  const char* name;
  const char* item;
  // Points expected on the arc, in counter-clockwise order from start to end. The mid point lies
  // at half the sweep, so a start of 0 and a sweep of 180 put it at 90 degrees.
  double startX, startY, midX, midY, endX, endY;
  // Degrees, already brought into the range from 0 up to but not including 360.
  double startAngle, sweepAngle;
  // Bounding box of the swept part only, not of the full circle, and without the line width. For
  // the half turn from 0 around (10, 20) with radius 5, y runs from 20 to 25, although the width
  // is 0.1.
  double minX, maxX, minY, maxY;
};

class CellArcTest : public testing::TestWithParam<ArcCase> {};

// Checks that either way of writing an arc ends in the same complete description. From centre,
// radius and angles the points are derived; from three points the angles are. The box is computed
// in both cases.
TEST_P(CellArcTest, CompletesPointsAnglesAndBox) {
  const ArcCase& c = GetParam();
  auto fixture = MakeFixture();
  const std::string record = Record(CellWith(c.item));
  const ReadStatus status = ReadCell(record, fixture->context);
  ASSERT_TRUE(status.Ok()) << status.code;
  ASSERT_EQ(fixture->library.cellArcs.size(), 1u);
  EXPECT_TRUE(fixture->library.cellCircles.empty());
  const Arc& arc = fixture->library.cellArcs[0];
  // The derived values pass through trigonometric functions, so they are compared with a small
  // tolerance rather than exactly.
  constexpr double kTolerance = 1e-9;
  EXPECT_NEAR(arc.startX, c.startX, kTolerance);
  EXPECT_NEAR(arc.startY, c.startY, kTolerance);
  EXPECT_NEAR(arc.midX, c.midX, kTolerance);
  EXPECT_NEAR(arc.midY, c.midY, kTolerance);
  EXPECT_NEAR(arc.endX, c.endX, kTolerance);
  EXPECT_NEAR(arc.endY, c.endY, kTolerance);
  EXPECT_NEAR(arc.startAngle, c.startAngle, kTolerance);
  EXPECT_NEAR(arc.sweepAngle, c.sweepAngle, kTolerance);
  EXPECT_NEAR(arc.minX, c.minX, kTolerance);
  EXPECT_NEAR(arc.maxX, c.maxX, kTolerance);
  EXPECT_NEAR(arc.minY, c.minY, kTolerance);
  EXPECT_NEAR(arc.maxY, c.maxY, kTolerance);
  // The range is tested apart from the values because the tolerance alone would let a bad result
  // through: a start of -1e-10 is near enough to 0 but lies outside the range.
  EXPECT_GE(arc.startAngle, 0);
  EXPECT_LT(arc.startAngle, 360);
  EXPECT_GE(arc.sweepAngle, 0);
  EXPECT_LT(arc.sweepAngle, 360);
  // Both arc forms in this table leave startR and endR at zero.
  EXPECT_EQ(arc.startR, 0);
  EXPECT_EQ(arc.endR, 0);
}

// Sine and cosine of 45 degrees, the size of both coordinates wherever a unit arc starts, ends or
// has its middle on a diagonal.
constexpr double kHalfRoot2 = 0.70710678118654752;

// A start of -90 becomes 270; sweeping 180 from there passes angle 0, so the box reaches centre x
// plus radius, 10 + 5 = 15. A sweep of -90 becomes 270 and runs the long way round, which makes
// the box the full circle. A sweep of 720 is reduced to 0 and stays an arc. In a triplePointArc
// the first point is the centre, followed by start and end. With unequal distances the end point
// stays as written, here (0, 1), while the middle lies on the larger radius, at 15 degrees on
// radius 2.
INSTANTIATE_TEST_SUITE_P(
    Arcs,
    CellArcTest,
    testing::Values(
        ArcCase{"negative_start_is_270_and_reaches_centre_x_plus_radius",
                "(arc (pt 10 20) (radius 5) (startAngle -90) (sweepAngle 180) (width 0.1) )", 10,
                15, 15, 20, 10, 25, 270, 180, 10, 15, 15, 25},
        ArcCase{"half_turn_from_zero_reaches_the_top",
                "(arc (pt 10 20) (radius 5) (startAngle 0) (sweepAngle 180) (width 0.1) )", 15, 20,
                10, 25, 5, 20, 0, 180, 5, 15, 20, 25},
        ArcCase{"sweep_720_is_a_zero_length_arc",
                "(arc (pt 0 0) (radius 2) (startAngle 30) (sweepAngle 720) (width 0.1) )",
                std::sqrt(3.0), 1, std::sqrt(3.0), 1, std::sqrt(3.0), 1, 30, 0, std::sqrt(3.0),
                std::sqrt(3.0), 1, 1},
        ArcCase{"start_above_one_turn",
                "(arc (pt 0 0) (radius 1) (startAngle 450) (sweepAngle 90) (width 0.1) )", 0, 1,
                -kHalfRoot2, kHalfRoot2, -1, 0, 90, 90, -1, 0, 0, 1},
        ArcCase{"passes_270",
                "(arc (pt 0 0) (radius 1) (startAngle 180) (sweepAngle 180) (width 0.1) )", -1, 0,
                0, -1, 1, 0, 180, 180, -1, 1, -1, 0},
        ArcCase{"passes_zero",
                "(arc (pt 0 0) (radius 1) (startAngle 315) (sweepAngle 90) (width 0.1) )",
                kHalfRoot2, -kHalfRoot2, 1, 0, kHalfRoot2, kHalfRoot2, 315, 90, kHalfRoot2, 1,
                -kHalfRoot2, kHalfRoot2},
        ArcCase{"negative_sweep_is_brought_into_one_turn",
                "(arc (pt 0 0) (radius 1) (startAngle 0) (sweepAngle -90) (width 0.1) )", 1, 0,
                -kHalfRoot2, kHalfRoot2, 0, -1, 0, 270, -1, 1, -1, 1},
        ArcCase{"three_points_quarter", "(triplePointArc (pt 0 0) (pt 1 0) (pt 0 1) (width 0.2) )",
                1, 0, kHalfRoot2, kHalfRoot2, 0, 1, 0, 90, 0, 1, 0, 1},
        ArcCase{"three_points_half_below",
                "(triplePointArc (pt 0 0) (pt -1 0) (pt 1 0) (width 0.2) )", -1, 0, 0, -1, 1, 0,
                180, 180, -1, 1, -1, 0},
        ArcCase{"three_points_three_quarters",
                "(triplePointArc (pt 0 0) (pt 0 1) (pt 1 0) (width 0.2) )", 0, 1, -kHalfRoot2,
                -kHalfRoot2, 1, 0, 90, 270, -1, 1, -1, 1},
        // The angle of the nearer point is taken on the larger radius: asin(1 / 2) is 30 degrees.
        ArcCase{"three_points_radius_is_the_larger_distance",
                "(triplePointArc (pt 0 0) (pt 2 0) (pt 0 1) (width 0.2) )", 2, 0,
                2 * std::cos(15 / 57.29577951308232), 2 * std::sin(15 / 57.29577951308232), 0, 1, 0,
                30, 0, 2, 0, 1}),
    test::CaseName());

// In floating point the cosine of 90 degrees and the sine of 180 degrees come out near 1e-16
// instead of 0. The exact comparisons show that such remainders are replaced by zero, while the
// radius and width given in the file stay untouched.
TEST(CellArcTest, TinyCoordinatesOfComputedPointsAreZero) {
  auto fixture = MakeFixture();
  const std::string record =
      Record(CellWith("(arc (pt 0 0) (radius 1) (startAngle 90) (sweepAngle 90) (width 0.1) )"));
  ASSERT_TRUE(ReadCell(record, fixture->context).Ok());
  const Arc& arc = fixture->library.cellArcs.at(0);
  EXPECT_EQ(arc.startX, 0.0);
  EXPECT_EQ(arc.endY, 0.0);
  EXPECT_EQ(arc.radius, 1.0);
  EXPECT_EQ(arc.width, 0.1);
}

// A sweep of exactly 360 has to be recognised before it is brought into one turn; afterwards it
// would be 0 and look like the zero-length arc that 720 gives. The item is then stored only as a
// circle, and the start angle of 45 has no influence on it.
TEST(CellArcTest, FullSweepIsACircle) {
  auto fixture = MakeFixture();
  const std::string record =
      Record(CellWith("(arc (pt 1 2) (radius 3) (startAngle 45) (sweepAngle 360) (width 0.2) )"));
  ASSERT_TRUE(ReadCell(record, fixture->context).Ok());
  EXPECT_TRUE(fixture->library.cellArcs.empty());
  ASSERT_EQ(fixture->library.cellCircles.size(), 1u);
  const Circle& circle = fixture->library.cellCircles[0];
  EXPECT_EQ(circle.key, LayerKey::For(0, 0, 6));
  EXPECT_DOUBLE_EQ(circle.centerX, 1);
  EXPECT_DOUBLE_EQ(circle.centerY, 2);
  EXPECT_DOUBLE_EQ(circle.radius, 3);
  EXPECT_DOUBLE_EQ(circle.width, 0.2);
}

// Start and end differ by 0.0005 in both coordinates, which counts as the same point and closes
// the circle. Without that allowance the result would be an arc of about 0.03 degrees. The radius
// is the larger of the two distances from the centre, about 1.0005 rather than 1.
TEST(CellArcTest, CoincidentThreePointsAreACircleOfTheLargerRadius) {
  auto fixture = MakeFixture();
  const std::string record =
      Record(CellWith("(triplePointArc (pt 0 0) (pt 1 0) (pt 1.0005 0.0005) (width 0.2) )"));
  ASSERT_TRUE(ReadCell(record, fixture->context).Ok());
  EXPECT_TRUE(fixture->library.cellArcs.empty());
  ASSERT_EQ(fixture->library.cellCircles.size(), 1u);
  EXPECT_DOUBLE_EQ(fixture->library.cellCircles[0].radius, std::hypot(1.0005, 0.0005));
}

// ---- Polygons

std::string PolyWithPoints(int count) {
  // Produces the points (i, i mod 7). As x grows with i, no two points coincide, and a lost or
  // swapped point shows in its coordinates.
  std::string poly = "(pcbPoly";
  for (int i = 0; i < count; ++i) {
    poly += " (pt " + std::to_string(i) + " " + std::to_string(i % 7) + ")";
  }
  return poly + " )";
}

TEST(CellPolyTest, TwoHundredFiftyFivePointsFitAndOneMoreFails) {
  auto fixture = MakeFixture();
  const std::string full = Record(CellWith(PolyWithPoints(kMaxPolyPoints)));
  ASSERT_TRUE(ReadCell(full, fixture->context).Ok());
  ASSERT_EQ(fixture->library.cellPolys.size(), 1u);
  EXPECT_EQ(fixture->library.cellPolys[0].points.size(), 255u);
  // The last point is compared as well as the count, to show that the list is filled up to its
  // limit: index 254 has to hold (254, 2), as 254 = 36 * 7 + 2.
  EXPECT_EQ(fixture->library.cellPolys[0].points[254], (Point{254, 254 % 7}));
  const std::string tooMany = Record(CellWith(PolyWithPoints(kMaxPolyPoints + 1)));
  EXPECT_EQ(ReadCell(tooMany, fixture->context).code, kCellPolyTooManyPoints);
  // The polygon that exceeded the limit is not kept in shortened form; the one counted here
  // belongs to the accepted record.
  EXPECT_EQ(fixture->library.cellPolys.size(), 1u);
}

// ---- Errors

using test::ErrorCase;

class CellErrorTest : public testing::TestWithParam<ErrorCase> {};

// A failed read must return the library to the state it had before the record, not to an empty
// one. That is why another cell is accepted first: clearing the vectors instead of cutting them
// back would change the sizes recorded after it.
TEST_P(CellErrorTest, FailsWithItsCodeAndLeavesTheLibrary) {
  const ErrorCase& c = GetParam();
  auto fixture = MakeFixture();
  // An accepted cell before it, whose items must stay.
  const std::string good = Record(GraphicsOnLayer(1));
  ASSERT_TRUE(ReadCell(good, fixture->context).Ok());
  // Taken after the good cell and before the bad record, so that the comparison below covers only
  // what the bad one did.
  const auto before = test::Sizes(fixture->library);
  const std::string record = Record(c.text);
  const ReadStatus status = ReadCell(record, fixture->context);
  EXPECT_EQ(status.code, c.code);
  // Where reading stopped is checked along with the code, since the same code can arise at
  // different places, such as kCellNameNotQuoted for the cell name and for a graphic's name.
  EXPECT_EQ(test::StopLine(record, status), c.line);
  EXPECT_EQ(test::Sizes(fixture->library), before);
  // The name index has to be left alone too; an entry remaining here would give the index of a
  // cell that was never stored. The accepted cell is called "Many", so it cannot satisfy this
  // lookup.
  EXPECT_EQ(fixture->library.cellNames.Find("C_1"), kNoIndex);
}

ErrorCase Item(const char* name, std::string_view item, int code) {
  return {name, CellWith(item), code, 7};
}
ErrorCase Pad(const char* name, std::string_view pad, int code) {
  return {name, CellWith("(line (pt 0 0) (pt 1 1) (width 0.1))", pad), code, 5};
}

INSTANTIATE_TEST_SUITE_P(
    Codes,
    CellErrorTest,
    testing::Values(
        ErrorCase{"no_name",
                  "(patternDefExtended C (patternGraphicsDef (patternGraphicsNameDef G) "
                  "(multiLayer)))",
                  kCellNameNotQuoted, 1},
        ErrorCase{"graphic_name_not_quoted", R"lia((patternDefExtended "C_1"
  (originalName "C")
  (patternGraphicsDef
    (patternGraphicsNameDef Primary)
    (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 1) (width 0.1)))
  )
))lia",
                  kCellNameNotQuoted, 6},
        ErrorCase{"name_not_closed", "(patternDefExtended \"C_1\n (patternGraphicsDef))",
                  kCellNameUnclosed, 1},
        // Something absent is looked for up to the end of its text, where reading stops.
        ErrorCase{"no_graphics", "(patternDefExtended \"C_1\"\n (originalName \"C\"))",
                  kCellGraphicsMissing, 2},
        ErrorCase{"graphic_cut_off",
                  "(patternDefExtended \"C_1\"\n (patternGraphicsDef\n (patternGraphicsNameDef "
                  "\"G\") (multiLayer",
                  kCellGraphicRunsPastRecord, 2},
        ErrorCase{"graphic_without_name",
                  "(patternDefExtended \"C_1\"\n (patternGraphicsDef\n (multiLayer)))",
                  kCellGraphicNameMissing, 3},
        ErrorCase{"graphic_without_layer_blocks",
                  "(patternDefExtended \"C_1\"\n (patternGraphicsDef (patternGraphicsNameDef "
                  "\"G\")\n (other 1)))",
                  kCellLayerBlockMissing, 3},
        ErrorCase{"layer_0", R"lia((patternDefExtended "C_1"
  (patternGraphicsDef (patternGraphicsNameDef "G")
    (layerContents (layerNumRef 0) (line (pt 0 0) (pt 1 1) (width 0.1)))))
)lia",
                  kCellLayerOutOfRange, 3},
        ErrorCase{"layer_256", R"lia((patternDefExtended "C_1"
  (patternGraphicsDef (patternGraphicsNameDef "G")
    (layerContents (layerNumRef 256) (line (pt 0 0) (pt 1 1) (width 0.1)))))
)lia",
                  kCellLayerOutOfRange, 3},
        ErrorCase{"layer_without_number", R"lia((patternDefExtended "C_1"
  (patternGraphicsDef (patternGraphicsNameDef "G")
    (layerContents (line (pt 0 0) (pt 1 1) (width 0.1)))))
)lia",
                  kCellLayerOutOfRange, 3},
        Pad("multi_layer_item_not_a_pad", "(line (pt 0 0) (pt 1 1))", kCellMultiLayerItemNotPad),
        Pad("pad_style_not_quoted",
            "(pad (padNum 1) (padStyleRef P) (pt 0 0))",
            kCellPadValueRunsToEnd),
        Pad("pad_without_number", "(pad (padStyleRef \"P\") (pt 0 0))", kCellPadNumMissing),
        Pad("pad_style_unknown",
            "(pad (padNum 1) (padStyleRef \"p\") (pt 0 0))",
            kCellPadStyleUnknown),
        Pad("pad_without_style", "(pad (padNum 1) (pt 0 0))", kCellPadStyleRefMissing),
        Pad("pad_without_point", "(pad (padNum 1) (padStyleRef \"P\"))", kCellPadPointMissing),
        Pad("pad_point_malformed",
            "(pad (padNum 1) (padStyleRef \"P\") (pt 0))",
            kCellPadPointMalformed),
        Pad("pad_pin_des_not_quoted",
            "(pad (padNum 1) (padStyleRef \"P\") (pt 0 0) (defaultPinDes 1))",
            kCellPadPinDesNotQuoted),
        Item("item_of_another_kind", "(dimension (pt 0 0))", kCellItemKindUnknown),
        Item("keyword_must_be_whole",
             "(lineStyle (pt 0 0) (pt 1 1) (width 1))",
             kCellItemKindUnknown),
        Item("symbol_polygon_in_a_pattern",
             "(poly (pt 0 0) (pt 1 1) (pt 1 0))",
             kCellItemKindUnknown),
        Item("line_without_points", "(line (width 1))", kCellLineFirstPointMissing),
        Item("line_first_point_malformed",
             "(line (pt 1) (pt 2 3) (width 1))",
             kCellLineFirstPointMalformed),
        Item("line_without_second_point", "(line (pt 0 0) (width 1))", kCellLineSecondPointMissing),
        Item("line_second_point_malformed",
             "(line (pt 0 0) (pt 1) (width 1))",
             kCellLineSecondPointMalformed),
        Item("line_without_width", "(line (pt 0 0) (pt 1 1))", kCellLineWidthMissing),
        Item("arc_without_centre",
             "(arc (radius 1) (startAngle 0) (sweepAngle 90) (width 1))",
             kCellArcCenterMissing),
        Item("arc_centre_malformed",
             "(arc (pt 0) (radius 1) (startAngle 0) (sweepAngle 90) (width 1))",
             kCellArcCenterMalformed),
        Item("arc_without_radius",
             "(arc (pt 0 0) (startAngle 0) (sweepAngle 90) (width 1))",
             kCellArcRadiusMissing),
        Item("arc_without_start",
             "(arc (pt 0 0) (radius 1) (sweepAngle 90) (width 1))",
             kCellArcStartAngleMissing),
        Item("arc_without_sweep",
             "(arc (pt 0 0) (radius 1) (startAngle 0) (width 1))",
             kCellArcSweepAngleMissing),
        Item("arc_without_width",
             "(arc (pt 0 0) (radius 1) (startAngle 0) (sweepAngle 90))",
             kCellArcWidthMissing),
        Item("poly_without_points", "(pcbPoly )", kCellPolyPointMissing),
        Item("poly_point_malformed", "(pcbPoly (pt 0 0) (pt 1))", kCellPolyPointMalformed),
        Item("attr_not_quoted", "(attr RefDes (textStyleRef Big))", kCellAttrNameNotQuoted),
        Item("attr_without_value", "(attr \"RefDes\" (textStyleRef Big))", kCellAttrValueNotQuoted),
        Item("attr_point_malformed",
             "(attr \"RefDes\" \"\" (pt 1) (textStyleRef \"Big\"))",
             kCellAttrPointMalformed),
        Item("attr_justify_unknown",
             "(attr \"RefDes\" \"\" (justify Middle) (textStyleRef \"Big\"))",
             kCellAttrJustifyUnknown),
        Item("attr_without_style", "(attr \"RefDes\" \"\" (pt 0 0))", kCellAttrStyleMissing),
        Item("attr_style_not_quoted",
             "(attr \"RefDes\" \"\" (textStyleRef Big))",
             kCellAttrStyleMalformed),
        Item("attr_style_unknown",
             "(attr \"RefDes\" \"\" (textStyleRef \"big\"))",
             kCellAttrStyleUnknown),
        Item("text_point_malformed",
             "(text (pt 1) \"x\" (textStyleRef \"Big\"))",
             kCellTextPointMalformed),
        Item("text_without_string", "(text (pt 0 0) (justify Left))", kCellTextNotQuoted),
        Item("text_justify_unknown",
             "(text (pt 0 0) \"x\" (justify Middle) (textStyleRef \"Big\"))",
             kCellTextJustifyUnknown),
        Item("text_without_style", "(text (pt 0 0) \"x\")", kCellTextStyleMissing),
        Item("text_style_not_quoted",
             "(text (pt 0 0) \"x\" (textStyleRef Big))",
             kCellTextStyleMalformed),
        Item("text_style_unknown",
             "(text (pt 0 0) \"x\" (textStyleRef \"Nope\"))",
             kCellTextStyleUnknown),
        Item("three_points_without_centre",
             "(triplePointArc (width 1))",
             kCellTriplePointArcFirstPointMissing),
        Item("three_points_centre_malformed",
             "(triplePointArc (pt 0) (pt 1 0) (pt 0 1) (width 1))",
             kCellTriplePointArcFirstPointMalformed),
        Item("three_points_without_first_point",
             "(triplePointArc (pt 0 0) (width 1))",
             kTriplePointArcSecondPointMissing),
        Item("three_points_first_point_malformed",
             "(triplePointArc (pt 0 0) (pt 1) (pt 0 1) (width 1))",
             kTriplePointArcSecondPointMalformed),
        Item("three_points_without_second_point",
             "(triplePointArc (pt 0 0) (pt 1 0) (width 1))",
             kTriplePointArcThirdPointMissing),
        Item("three_points_second_point_malformed",
             "(triplePointArc (pt 0 0) (pt 1 0) (pt 0) (width 1))",
             kTriplePointArcThirdPointMalformed),
        Item("three_points_without_width",
             "(triplePointArc (pt 0 0) (pt 1 0) (pt 0 1))",
             kTriplePointArcWidthMissing)),
    test::CaseName());

// ---- Every prefix of a record

TEST(CellReaderPrefixTest, EveryPrefixOfAPattern) {
  // Mixes the item kinds with strings that are awkward to cut: parentheses inside names, escaped
  // quotes in the value of "RefDes", and a text reading "(pt 9 9)", which must stay a string and
  // not be taken for a point.
  const std::string record = Record(R"lia((patternDefExtended "P(1)_1"
  (originalName "P(1)")
  (patternGraphicsDef
    (patternGraphicsNameDef "Primary")
    (multiLayer
      (pad (padNum 1) (padStyleRef "Q") (pt 0.0 0.0) (rotation 90.0) (isFlipped True) (defaultPinDes "A1") )
      (pad (padNum 2) (padStyleRef "P") (pt 2.54 0.0) )
      (pickpoint (pt 0 0) )
    )
    (layerContents (layerNumRef 6)
      (line (pt 0 1) (pt 2 3) (width 0.25) )
      (arc (pt 0 0) (radius 1) (startAngle -90) (sweepAngle 180) (width 0.1) )
      (arc (pt 0 0) (radius 1) (startAngle 0) (sweepAngle 360) (width 0.1) )
      (triplePointArc (pt 0 0) (pt 1 0) (pt 0 1) (width 0.2) )
      (pcbPoly (pt 0 0) (pt 1 0) (pt 1 1) )
      (attr "RefDes" "R\"1\"" (pt 1 2) (isVisible True) (justify LowerCenter) (textStyleRef "Big") (rotation 90) )
      (text (pt 3 4) "(pt 9 9)" (isFlipped True) (justify Right) (textStyleRef "(Default)") )
    )
  )
  (patternGraphicsDef
    (patternGraphicsNameDef "Second")
    (layerContents (layerNumRef 255) (line (pt 0 0) (pt 1 1) (width 0.1)))
  )
))lia");
  // The complete record has to be readable first, otherwise its prefixes might fail for an
  // unrelated reason. The temporary fixture lives until the end of the full expression, so its
  // context is valid during the call.
  ASSERT_TRUE(ReadCell(record, MakeFixture()->context).Ok());
  // The lambda supplies the default unit, which a plain pointer to MakeFixture could not do, and
  // gives the helper a new fixture with an empty library whenever it is called.
  test::ReadEveryPrefix(record, ReadCell, [] { return MakeFixture(); });
}

}  // namespace
}  // namespace lorventa
