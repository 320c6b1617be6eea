// The .d file: one PCB decal per named graphic of every checked cell, with attribute values,
// labels, pieces and texts layer by layer, terminals in pad order and the pad stacks.
#include "export/pads/PadsTestSupport.h"
#include "export/pads/PcbDecals.h"
#include "library/PcadLayer.h"
#include "support/CaseName.h"

#include <random>
#include <sstream>
#include <vector>

namespace lorventa::pads {
namespace {

// Fills the top, bottom and inner shapes alike, so a test that needs layers to differ overwrites
// single slots afterwards. The hole defaults to 0, which appears as the last field of the PAD
// line.
PadStyle Style(std::string name, std::string type, double w, double h, double hole = 0) {
  PadStyle style;
  style.name = std::move(name);
  for (const int slot : {kTopShape, kBottomShape, kInnerShape}) {
    style.shapes[static_cast<std::size_t>(slot)] = {"s", w, h, type};
  }
  style.holeDiam = hole;
  return style;
}

class PcbDecalsTest : public PadsExportTest {
 protected:
  // The styles are added in the constructor so their indexes exist before a test creates
  // attributes. The italic one sets each value a label prints, while the plain one keeps the
  // defaults, seen in the file as font "Regular " with an empty face after the blank.
  PcbDecalsTest() {
    TextStyle italic;
    italic.ttFontFace = "Arial";
    italic.ttFontHeight = 1.5;
    italic.ttStrokeWidth = 0.15;
    italic.italic = true;
    kItalic = AddTextStyle(italic);
    kPlain = AddTextStyle({});
  }

  // Attributes start with the italic style, and the returned reference lets a test adjust the few
  // fields it cares about.
  Attr& AddAttr(ItemKey key, std::string name, std::string value, double x, double y) {
    Attr& attr = library.cellAttrs.emplace_back();
    attr.key = key;
    attr.name = std::move(name);
    attr.value = std::move(value);
    attr.x = x;
    attr.y = y;
    attr.textStyle = kItalic;
    return attr;
  }

  int kItalic = 0;
  int kPlain = 0;
};

TEST(PadsLayerTest, MapsThePcadLayers) {
  // Position is the P-CAD layer less one, so the table needs an entry for each layer from kTop to
  // kFirstUser and has to grow with that range.
  const int expected[] = {1, 2, 0, 21, 28, 26, 29, 24, 22, 27, 30, 25};
  for (int layer = PcadLayer::kTop; layer <= PcadLayer::kFirstUser; ++layer) {
    EXPECT_EQ(PadsLayer(layer), expected[layer - 1]) << layer;
  }
  EXPECT_EQ(PadsLayer(PcadLayer::kLast), 25);
}

TEST_F(PcbDecalsTest, WritesEveryRecordOfAGraphicInItsOrder) {
  settings.SetFlag(FlagSetting::PS_OnLineSilkDef, true);
  // The setting uses a decimal comma. It replaces the silkscreen widths 0.1 and 0.05 by 0.2, while
  // the copper line keeps its 0.3 and the labels on the same layer keep 0.15.
  settings.SetRealText(RealSetting::PS_LineSilkDef, "0,2");
  settings.SetFlag(FlagSetting::PS_OnCellAttrUp, true);
  library.padStyles = {Style("ROUND", "Ellipse", 1, 1, 0.6), Style("RECT", "Rect", 2, 1, 1),
                       Style("ODD", "Rect", 1, 2, 0.5)};
  // The mark "n" turns the hole into a non-plated one, written as N. The "v" of the next style
  // leaves it plated, as P.
  library.padStyles[1].kindMark = "n";
  library.padStyles[2].kindMark = "v";
  // Style ODD now differs on each layer. Its stack shows a turned rectangle on top, a round pad of
  // size 0 inside for the shape without a counterpart, and a 1.5 round hole shape at the bottom.
  library.padStyles[2].shapes[kInnerShape] = {"t", 1, 1, "Thrm"};
  library.padStyles[2].shapes[kBottomShape] = {"m", 1.5, 1.5, "MtHole"};

  // Graphics after the first one without a name are not the cell's.
  const int cell = AddCell("SO 8:X", {"Top", "B", "", "After"});
  const ItemKey pads = Slot(cell, 0, kPadLayer);
  const ItemKey top = Slot(cell, 0, PcadLayer::kTop);
  const ItemKey silk = Slot(cell, 0, PcadLayer::kTopSilk);
  const ItemKey assy = Slot(cell, 0, PcadLayer::kTopAssy);
  // A layer above the named ones is written as layer 25, as the text placed here shows.
  const ItemKey user = Slot(cell, 0, 20);
  const ItemKey bottomSilk = Slot(cell, 1, PcadLayer::kBottomSilk);
  // Its line of width 1 must not appear in the file, which shows that the graphics end at the
  // empty name and that the empty one is not merely skipped.
  const ItemKey after = Slot(cell, 3, PcadLayer::kTop);

  // Collection order differs from pad order; two pads share number 2, number 4 to 6 are gaps.
  AddPad(pads, 3, 1, 0, 0);
  AddPad(pads, 1, 0, 1, 0).rotation = 45;  // round: turned like the unturned pad 2
  AddPad(pads, 2, 0, 2, 0);
  // Both pads numbered 2 are kept, in collection order, as terminals 2 and 3. Terminals are
  // renumbered without gaps, so pad 3 becomes terminal 4 and pad 7 terminal 5.
  AddPad(pads, 2, 2, 3, 1);
  PadInstance& turned = AddPad(pads, 7, 1, -1, -1);
  // A half turn does not change the shape, so 200 becomes 20, and flipping mirrors that to 180 -
  // 20 = 160, the angle in the last stack.
  turned.rotation = 200;
  turned.flipped = true;

  library.cellLines.push_back({top, 0, 0, 1, 0, 0.3});
  library.cellLines.push_back({silk, 0, 0, 1, 1, 0.1});
  // A quarter circle about the origin from (1, 0) to (0, 1). Its record gives the start point,
  // start angle 0, sweep 90 and then the box of the whole circle, -1 -1 to 1 1, followed by the
  // end point.
  CellArc arc;
  arc.key = silk;
  arc.startX = 1;
  arc.endY = 1;
  arc.radius = 1;
  arc.sweepAngle = 90;
  arc.width = 0.1;
  library.cellArcs.push_back(arc);
  // A circle is written as the two ends of its horizontal diameter: centre 0.5 and radius 0.25
  // give x 0.75 and 0.25.
  library.cellCircles.push_back({silk, 0.5, 0.5, 0.25, 0.05});
  // Three points make a record of four, because the first is repeated to close the outline.
  library.cellPolys.push_back({
      assy, {{0, 0}, {1, 0}, {1, 1}},
       0, true
  });
  // RefDes and Type have empty values here and appear only as the labels REF-DES and PART-TYPE.
  // Value gives both a label and an attribute record, so the header counts 1 attribute and 3
  // labels.
  AddAttr(silk, "RefDes", "", 0, 2).visible = true;
  Attr& value = AddAttr(silk, "Value", "10\xEA", 1, 2);  // 10к
  value.rotation = 90;
  value.flipped = true;
  value.justify = Justification::Center;
  AddAttr(silk, "Type", "", 0, -2).justify = Justification::UpperRight;
  Text& text = library.cellTexts.emplace_back();
  text.key = user;
  text.text = "Ref";
  text.x = 0.5;
  text.y = -0.5;
  text.rotation = 30;
  text.flipped = true;
  text.justify = Justification::Right;
  text.textStyle = kPlain;
  // The second graphic has no pads, so its header ends with 0 terminals and 0 stacks. The forced
  // silkscreen width applies on the bottom side as well, turning 0.1 into 0.2.
  library.cellLines.push_back({bottomSilk, 0, 0, 2, 0, 0.1});
  library.cellLines.push_back({after, 0, 0, 9, 9, 1});
  AddCell("OFF", {"Primary"});
  selection.cells = {true, false};

  ASSERT_EQ(Export(), ExportOutcome::Finished);
  // After the origin the header counts attributes, labels, pieces, texts, terminals and pad
  // stacks: 1 3 5 1 5 4. Five terminals need only four stacks because the two equal round pads
  // share the default one, PAD 0.
  EXPECT_EQ(File(".d"),
            "*PADS-LIBRARY-PCB-DECALS-V2007*\r\n"
            "\r\nSO_8_X.Top M 0 0 1 3 5 1 5 4 0\r\nTIMESTAMP "
                + kStamp
                + "\r\n"
                  "\"VALUE\" 10\xCA\r\n"
                  "0 2 0 0 1.5 0.15 26 0 34 \"Italic Arial\"\r\nREF-DES\r\n"
                  "1 2 90 1 1.5 0.15 26 17 1 \"Italic Arial\"\r\nVALUE\r\n"
                  "0 -2 0 0 1.5 0.15 26 34 3 \"Italic Arial\"\r\nPART-TYPE\r\n"
                  "OPEN 2 0.3 1 -1\r\n0 0\r\n1 0\r\n"
                  "OPEN 2 0.2 26 -1\r\n0 0\r\n1 1\r\n"
                  "OPEN 2 0.2 26 -1\r\n1 0 0 90 -1 -1 1 1\r\n0 1\r\n"
                  "CIRCLE 2 0.2 26 -1\r\n0.75 0.5\r\n0.25 0.5\r\n"
                  "COPCLS 4 0 27 -1\r\n0 0\r\n1 0\r\n1 1\r\n0 0\r\n"
                  "0.5 -0.5 30 25 0 0 1 18 0 0 \"Regular \"\r\nRef\r\n"
                  "T1 0 1 0 1\r\nT2 0 2 0 2\r\nT3 1 3 1 3\r\nT0 0 0 0 4\r\nT-1 -1 -1 -1 5\r\n"
                  "PAD 0 3 P 0.6\r\n-2 1 R\r\n-1 1 R\r\n-0 1 R\r\n"
                  "PAD 3 3 P 0.5\r\n-2 1 RF 90 2 0\r\n-1 0 R\r\n-0 1.5 O\r\n"
                  "PAD 4 3 N 1\r\n-2 1 RF 0 2 0\r\n-1 1 RF 0 2 0\r\n-0 1 RF 0 2 0\r\n"
                  "PAD 5 3 N 1\r\n-2 1 RF 160 2 0\r\n-1 1 RF 160 2 0\r\n-0 1 RF 160 2 0\r\n"
                  "\r\nSO_8_X.B M 0 0 0 0 1 0 0 0 0\r\nTIMESTAMP "
                + kStamp
                + "\r\n"
                  "OPEN 2 0.2 29 -1\r\n0 0\r\n2 0\r\n"
                  "\r\n*END*\r\n");
  // The message about the style comes before the line of the decal that uses it, and a renamed
  // decal is reported just ahead of its own line.
  EXPECT_NE(log.MemoryText().find(Utf8ToCp1251(
                "\r\n\tКорпуса:\r\n"
                "1:\tУ стиля КП \"ODD\" форма \"Thrm\" не имеет соответствия в PADS, вместо неё "
                "записана круглая площадка размера 0.\r\n"
                "2:\tИмя корпуса \"SO 8:X.Top\" записано как \"SO_8_X.Top\": поля записей PADS "
                "разделяются пробелами, а корпуса компонента - двоеточиями.\r\n"
                "3:\t1:\tSO 8:X.Top\r\n"
                "4:\tИмя корпуса \"SO 8:X.B\" записано как \"SO_8_X.B\": поля записей PADS "
                "разделяются пробелами, а корпуса компонента - двоеточиями.\r\n"
                "5:\t2:\tSO 8:X.B\r\n")),
            std::string::npos)
      << Cp1251ToUtf8(log.MemoryText());
  EXPECT_EQ(library.cellAttrs[1].name, "Value") << "the library keeps its case";
}

// One pad style and placement with the stack lines it must give. topLine has to begin with "-2",
// since the test swaps that prefix for the other layers.
struct ShapeCase {
  const char* name;
  const char* type;
  double width;
  double height;
  float rotation;
  bool flipped;
  const char* kindMark;
  const char* padLine;
  const char* topLine;  // the inner and bottom lines are the same with -1 and -0
};

class PadShapeTest : public PcbDecalsTest, public testing::WithParamInterface<ShapeCase> {};

TEST_P(PadShapeTest, WritesThePadStackOfOnePad) {
  const ShapeCase& c = GetParam();
  library.padStyles = {Style("P", c.type, c.width, c.height)};
  library.padStyles[0].kindMark = c.kindMark;
  const int cell = AddCell("C", {"G"});
  PadInstance& pad = AddPad(Slot(cell, 0, kPadLayer), 1, 0, 0, 0);
  pad.rotation = c.rotation;
  pad.flipped = c.flipped;
  ASSERT_EQ(Export(), ExportOutcome::Finished);
  std::string lines = std::string(c.padLine) + "\r\n";
  for (const char* layer : {"-2", "-1", "-0"}) {
    // Dropping two characters removes "-2" but keeps the blank after it, so the rest fits behind
    // any layer number.
    lines += layer + std::string(c.topLine).substr(2) + "\r\n";
  }
  // Matching from the terminal record to the end of the file leaves no room for extra stacks. A
  // lone pad has no equal, so its stack is numbered 1 and there is no default stack 0.
  EXPECT_TRUE(EndsWith(File(".d"), "T0 0 0 0 1\r\n" + lines + "\r\n*END*\r\n")) << File(".d");
}

// An oblong pad is written with its short side first and its angle along the long side, within 0
// to 180. A 1 by 2 pad at 120 degrees gives 120 + 90 = 210, less 180 is 30. A rotation of -90
// becomes 90. Square and round pads carry no angle, and an unknown or empty shape becomes a round
// pad of size 0.
INSTANTIATE_TEST_SUITE_P(
    Shapes,
    PadShapeTest,
    testing::Values(
        ShapeCase{"rect_wide", "Rect", 2, 1, 0, false, "", "PAD 1 3 P 0", "-2 1 RF 0 2 0"},
        ShapeCase{"rect_wide_turned", "Rect", 2, 1, 90, false, "", "PAD 1 3 P 0", "-2 1 RF 90 2 0"},
        ShapeCase{"rect_tall", "Rect", 1, 2, 0, false, "", "PAD 1 3 P 0", "-2 1 RF 90 2 0"},
        ShapeCase{"rect_square", "Rect", 1, 1, 30, false, "", "PAD 1 3 P 0", "-2 1 S"},
        ShapeCase{"oval_wide", "Oval", 2, 1, 30, false, "", "PAD 1 3 P 0", "-2 1 OF 30 2 0"},
        ShapeCase{"rndrect_tall_turned", "RndRect", 1, 2, 120, false, "", "PAD 1 3 P 0",
                  "-2 1 OF 30 2 0"},
        ShapeCase{"ellipse_round", "Ellipse", 1, 1, 45, false, "", "PAD 1 3 P 0", "-2 1 R"},
        ShapeCase{"ellipse_at_200", "Ellipse", 2, 1, 200, false, "", "PAD 1 3 P 0",
                  "-2 1 OF 20 2 0"},
        ShapeCase{"ellipse_at_200_flipped", "Ellipse", 2, 1, 200, true, "", "PAD 1 3 P 0",
                  "-2 1 OF 160 2 0"},
        ShapeCase{"negative_rotation", "Rect", 2, 1, -90, false, "", "PAD 1 3 P 0",
                  "-2 1 RF 90 2 0"},
        ShapeCase{"mounting_hole", "MtHole", 2, 1, 0, false, "", "PAD 1 3 P 0", "-2 2 O"},
        ShapeCase{"word_outside_the_table", "Polygon", 1, 1, 0, false, "", "PAD 1 3 P 0", "-2 0 R"},
        ShapeCase{"absent_shape", "", 0, 0, 0, false, "", "PAD 1 3 P 0", "-2 0 R"},
        ShapeCase{"non_plated_hole", "Rect", 1, 1, 0, false, "n", "PAD 1 3 N 0", "-2 1 S"},
        ShapeCase{"via_is_plated", "Ellipse", 1, 1, 0, false, "v", "PAD 1 3 P 0", "-2 1 R"}),
    test::CaseName{});

TEST_F(PcbDecalsTest, AStyleWithoutAPadsShapeIsLoggedOnce) {
  library.padStyles = {Style("P", "Polygon", 1, 1), Style("Q", "Rect", 1, 1)};
  // Emptying just the inner shape shows that one unmatched layer is enough for a message, while
  // style P fails on all three layers and still gets a single one.
  library.padStyles[1].shapes[kInnerShape] = {};
  const int cell = AddCell("C", {"G", "H"});
  // Both graphics use both styles, so each style is met twice in the run. The messages come once,
  // before the line of the first decal.
  for (int graphic = 0; graphic < 2; ++graphic) {
    const ItemKey key = Slot(cell, graphic, kPadLayer);
    AddPad(key, 1, 0, 0, 0);
    AddPad(key, 2, 1, 0, 0);
  }
  ASSERT_EQ(Export(), ExportOutcome::Finished);
  EXPECT_NE(log.MemoryText().find(Utf8ToCp1251(
                "\r\n\tКорпуса:\r\n"
                "1:\tУ стиля КП \"P\" форма \"Polygon\" не имеет соответствия в PADS, вместо неё "
                "записана круглая площадка размера 0.\r\n"
                "2:\tУ стиля КП \"Q\" форма \"\" не имеет соответствия в PADS, вместо неё записана "
                "круглая площадка размера 0.\r\n"
                "3:\t1:\tC.G\r\n4:\t2:\tC.H\r\n")),
            std::string::npos)
      << Cp1251ToUtf8(log.MemoryText());
}

// The same graphic in one unit, with the records that must occur somewhere in the file.
struct UnitCase {
  const char* name;
  int units;
  std::vector<std::string> records;
};

class PcbUnitsTest : public PcbDecalsTest, public testing::WithParamInterface<UnitCase> {};

TEST_P(PcbUnitsTest, ScalesEveryLength) {
  settings.SetChoice(ChoiceSetting::PS_Units, GetParam().units);
  settings.SetFlag(FlagSetting::PS_OnLineSilkDef, true);
  // This width is in millimetres whatever the output unit: 0.2 / 0.0254 gives the 7.87402 expected
  // in mils.
  settings.SetRealText(RealSetting::PS_LineSilkDef, "0,2");
  settings.SetFlag(FlagSetting::PS_OnLineAssyDef, true);
  // Text that is not a number makes the assembly width fall back to 0.025, not to 0 or to the
  // line's own 0.254. In mils that is 0.984252.
  settings.SetRealText(RealSetting::PS_LineAssyDef, "no number");
  // The sizes are chosen to give whole mils: 2.54 becomes 100, 1.27 becomes 50 and the hole of
  // 0.762 becomes 30.
  library.padStyles = {Style("P", "Rect", 2.54, 1.27, 0.762)};
  const int cell = AddCell("C", {"G"});
  AddPad(Slot(cell, 0, kPadLayer), 1, 0, 2.54, 0);
  library.cellLines.push_back({Slot(cell, 0, PcadLayer::kTop), 0, 0, 2.54, 0, 0.254});
  library.cellLines.push_back({Slot(cell, 0, PcadLayer::kTopSilk), 0, 0, 0, 2.54, 0.254});
  library.cellLines.push_back({Slot(cell, 0, PcadLayer::kBottomAssy), 0, 0, 0, 2.54, 0.254});
  ASSERT_EQ(Export(), ExportOutcome::Finished);
  const std::string d = File(".d");
  for (const std::string& record : GetParam().records) {
    EXPECT_NE(d.find(record), std::string::npos) << record << "\n" << d;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Units,
    PcbUnitsTest,
    testing::Values(
        UnitCase{
            "millimetres",
            0,
            {"\r\nC.G M 0 0 0 0 3 0 1 1 0\r\n", "\r\nOPEN 2 0.254 1 -1\r\n0 0\r\n2.54 0\r\n",
              "\r\nOPEN 2 0.2 26 -1\r\n", "\r\nOPEN 2 0.025 30 -1\r\n", "\r\nT2.54 0 2.54 0 1\r\n",
              "\r\nPAD 1 3 P 0.762\r\n-2 1.27 RF 0 2.54 0\r\n"}
},
        UnitCase{"mils",
                 1,
                 {"\r\nC.G I 0 0 0 0 3 0 1 1 0\r\n", "\r\nOPEN 2 10 1 -1\r\n0 0\r\n100 0\r\n",
                  "\r\nOPEN 2 7.87402 26 -1\r\n", "\r\nOPEN 2 0.984252 30 -1\r\n",
                  "\r\nT100 0 100 0 1\r\n", "\r\nPAD 1 3 P 30\r\n-2 50 RF 0 100 0\r\n"}}),
    test::CaseName{});

// The default stack and the stack count against the pairwise count the format is defined by,
// on random graphics of round pads (turned freely) and oblong ones.
TEST_F(PcbDecalsTest, DefaultStackIsThatOfThePairwiseCount) {
  library.padStyles = {Style("ROUND", "Ellipse", 1, 1), Style("OBLONG", "Rect", 2, 1)};
  // What makes two pads share a stack in this test: the style, the angle reduced to a half turn,
  // and the flip. Two round pads, one of them flipped, therefore count as different.
  struct Entry {
    int style;
    double rotation;
    bool flipped;
    bool operator==(const Entry&) const = default;
  };
  // The fixed seed yields the same graphics on each run, so a graphic number in a failure can be
  // looked up again.
  std::mt19937 random(7);
  const float rotations[] = {0, 45, 90, 180, 270, 360, -90};
  std::vector<std::vector<Entry>> graphics;
  for (int cell = 0; cell < 300; ++cell) {
    const ItemKey key = Slot(AddCell(Sprintf("C%i", cell), {"G"}), 0, kPadLayer);
    std::vector<Entry>& entries = graphics.emplace_back();
    // 0 to 11 pads, so graphics without any pad and with a single one are covered too.
    const int n = static_cast<int>(random() % 12);
    for (int k = 1; k <= n; ++k) {
      // Pads are numbered in the order they are added, so position k - 1 in entries is terminal k
      // in the file.
      PadInstance& pad = AddPad(key, k, static_cast<int>(random() % 2), k, 0);
      pad.rotation = rotations[random() % 7];
      pad.flipped = random() % 4 == 0;
      // Turning a round pad changes nothing, so its angle counts as 0. Otherwise the loops below
      // bring it into 0 to 180: 270 and -90 both become 90, and 360 becomes 0.
      double r = pad.padStyle == 0 ? 0 : pad.rotation;
      while (r < 0) {
        r += 180;
      }
      while (r >= 180) {
        r -= 180;
      }
      entries.push_back({pad.padStyle, pad.flipped ? 180 - r : r, pad.flipped});
    }
  }
  ASSERT_EQ(Export(), ExportOutcome::Finished);
  std::istringstream d(File(".d"));
  std::string line;
  std::size_t graphic = 0;
  std::vector<int> written;
  int stackCount = -1;
  // Works on the graphic whose header was read last, so it may run only after all of that
  // graphic's PAD lines have been collected.
  const auto check = [&] {
    const std::vector<Entry>& entries = graphics[graphic - 1];
    const int n = static_cast<int>(entries.size());
    // Each pad counts itself, so a group has to reach 2 before it can supply a default stack.
    std::vector<int> count(entries.size(), 1);
    int largest = 1;
    int chosen = -1;
    for (int i = 0; i + 1 < n; ++i) {
      for (int j = i + 1; j < n; ++j) {
        // The count grows only when the pads are equal. The strict comparison keeps the earliest
        // of equally large groups: with pads A B A B the first A reaches 2 and the first B, also
        // reaching 2, does not replace it.
        if (entries[j] == entries[i] && ++count[i] > largest) {
          largest = count[i];
          chosen = i;
        }
      }
    }
    std::vector<int> expected;
    // The chosen pad's stack is written as 0 in its own place, its equals are left out, and the
    // others keep their terminal number. A B A B gives 0 2 4; when no two pads are equal, each has
    // its own number and there is no 0.
    for (int k = 0; k < n; ++k) {
      if (k == chosen) {
        expected.push_back(0);
      } else if (chosen < 0 || !(entries[k] == entries[chosen])) {
        expected.push_back(k + 1);
      }
    }
    EXPECT_EQ(written, expected) << "graphic " << graphic;
    EXPECT_EQ(stackCount, static_cast<int>(expected.size())) << "graphic " << graphic;
  };
  while (std::getline(d, line)) {
    // Header lines are recognised by the C that starts each cell name here. Circles and closed
    // copper begin with the same letter, so this test must not add pieces to its graphics.
    if (line.rfind("C", 0) == 0) {
      if (graphic > 0) {
        // A new header is the sign that the previous graphic is complete; for the first header
        // there is nothing to check yet.
        check();
      }
      ++graphic;
      written.clear();
      std::istringstream header(line);
      std::string field;
      // The tenth field of the header is the number of pad stacks, after the name, the unit, the
      // origin and five other counts.
      for (int i = 0; i < 10; ++i) {
        header >> field;
      }
      stackCount = std::stoi(field);
    } else if (line.rfind("PAD ", 0) == 0) {
      // Skips "PAD " and reads the number up to the next blank, the hole and plating fields being
      // of no interest here.
      written.push_back(std::stoi(line.substr(4)));
    }
  }
  // No header follows the last graphic, so it has to be checked after the loop.
  check();
  // Catches graphics missing at the end of the file, which the comparisons above would not notice.
  EXPECT_EQ(graphic, graphics.size());
}

}  // namespace
}  // namespace lorventa::pads
