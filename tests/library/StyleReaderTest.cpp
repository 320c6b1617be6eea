/*
 * Checks that pad, via and text style records are read into a library in millimetres, and that
 * copper shapes get the right generated names. GenerateShapeName is tested by itself first,
 * because the names expected from pad and via records follow the same rules. A typical reading
 * test prepares its text with Record, passes it to a reader with the fixture's context, then looks
 * at the stored style and at the index kept under its name. Failure tests compare the code and the
 * line where reading stopped, and require that nothing was stored. The last tests feed shortened
 * records to each of the three readers.
 */
#include "library/ReaderTestSupport.h"
#include "library/StyleReader.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace lorventa {
namespace {

using test::ReaderFixture;
using test::Record;

// ---- Generated shape names

struct ShapeNameCase {
  // Must be unique within its suite and use only letters, digits and underscores, since gtest
  // demands that of the names of parameterized tests.
  const char* name;
  // The shape word as a style record spells it, matched with case: "Rect" gives the code r, while
  // "rect" is an unknown word and gives "(No Pad)".
  const char* shapeType;
  // Millimetres, like the height and the hole. A zero width means there is no copper, whatever the
  // shape word says.
  double width;
  double height;
  // Zero means a surface pad: the name then has neither the d part nor a mark.
  double holeDiam;
  // Empty for a plated hole, "n" for a non-plated one, "v" for a via. Of these only "n" shows up
  // in a name, and only when there is a hole.
  const char* kindMark;
  const char* expected;
};

// Adds nothing of its own; TEST_P needs a fixture class that carries the case type.
class GenerateShapeNameTest : public testing::TestWithParam<ShapeNameCase> {};

TEST_P(GenerateShapeNameTest, EncodesShapeSizeAndHole) {
  const ShapeNameCase& c = GetParam();
  PadShape shape;
  shape.width = c.width;
  shape.height = c.height;
  shape.shapeType = c.shapeType;
  EXPECT_EQ(GenerateShapeName(shape, c.holeDiam, c.kindMark), c.expected);
}

// Sizes are written in hundredths of a millimetre, rounded and padded to three digits: 1.016 is
// 101.6 and gives 102, a hole of 0.4572 is 45.72 and gives 046, while 12.5 gives 1250 because
// longer numbers are not cut. Equal width and height are written once, so 1.0 by 1.0 is r100 but
// 1.0 by 2.0 is r100200. A shape without a code, or with zero width, becomes "(No Pad)", yet its
// hole is still appended, as in "(No Pad)d080".
INSTANTIATE_TEST_SUITE_P(
    Shapes,
    GenerateShapeNameTest,
    testing::Values(
        ShapeNameCase{"ellipse_with_plated_hole", "Ellipse", 1.524, 1.524, 0.9, "", "e152d090"},
        ShapeNameCase{"rect_surface_pad", "Rect", 1.0, 2.0, 0, "", "r100200"},
        ShapeNameCase{"non_plated_mounting_hole", "MtHole", 2.0, 2.0, 2.0, "n", "mh200d200n"},
        ShapeNameCase{"polygon_has_no_code", "Polygon", 0.8, 0.8, 0.8, "", "(No Pad)d080"},
        ShapeNameCase{"non_plated_ellipse", "Ellipse", 1.6, 1.6, 0.9, "n", "e160d090n"},
        ShapeNameCase{"four_digit_size", "Rect", 12.5, 12.5, 0, "", "r1250"},
        ShapeNameCase{"zero_width_is_no_pad", "Ellipse", 0, 1.6, 0.9, "", "(No Pad)d090"},
        ShapeNameCase{"surface_pad_never_marked", "Rect", 1.0, 1.0, 0, "n", "r100"},
        ShapeNameCase{"rounded_rect", "RndRect", 1.5, 2.0, 0, "", "rr150200"},
        ShapeNameCase{"oval", "Oval", 1.0, 1.0, 0.5, "", "o100d050"},
        ShapeNameCase{"shape_word_is_case_sensitive", "rect", 1.0, 1.0, 0, "", "(No Pad)"},
        ShapeNameCase{"via_mark_names_like_plated", "Ellipse", 1.016, 1.016, 0.4572, "v",
                      "e102d046"}),
    test::CaseName());

// ---- Pad and via styles that read

constexpr const char* kCopperShapes = R"lia(
  (padShape (layerNumRef 1) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
  (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
  (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
  (padShape (layerType Plane) (padShapeType Thrm4_45) (outsideDiam 2.1) (insideDiam 1.5) )
  (padShape (layerType NonSignal) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) ))lia";

struct PadCase {
  const char* name;
  // Held as a std::string because several cases take it from PadText, whose result is a temporary;
  // a plain pointer into it would dangle by the time the test runs.
  std::string text;  // the whole list, LF line ends
  // The unit for numbers that carry no unit word of their own; "1.524 mm" or "50 mil" in the text
  // overrides it.
  FileUnits units;
  const char* styleName;
  // The mark stored with the style. It can be "n" even where the shape names lack it, as for a
  // non-plated style whose hole is zero.
  const char* kindMark;
  // Expected in millimetres whatever the units of the text are.
  double holeDiam;
  // Generated name of the shape listed with layerNumRef 1.
  const char* top;
  // Generated name of the shape listed with layerNumRef 2.
  const char* bottom;
  // Generated name of the shape listed with layerType Signal, which stands for the inner layers.
  const char* inner;
};

class ReadPadStyleTest : public testing::TestWithParam<PadCase> {};

// One successful read is checked through all its results: the style's own fields, its four shape
// slots and the index under its name.
TEST_P(ReadPadStyleTest, ReadsNameHoleAndCopperShapes) {
  const PadCase& c = GetParam();
  ReaderFixture fixture(c.units);
  const std::string record = Record(c.text);
  const ReadStatus status = ReadPadStyle(record, fixture.context);
  // Stops here on failure, printing the code and the line, since the checks below index into a
  // style that would not exist.
  ASSERT_TRUE(status.Ok()) << status.code << " on line " << test::StopLine(record, status);
  ASSERT_EQ(fixture.library.padStyles.size(), 1u);
  const PadStyle& style = fixture.library.padStyles[0];
  EXPECT_EQ(style.name, c.styleName);
  EXPECT_EQ(style.kindMark, c.kindMark);
  // A tolerance is used because mil input goes through a conversion: 35 mil times 0.0254 need not
  // come out as exactly the double 0.889.
  EXPECT_NEAR(style.holeDiam, c.holeDiam, 1e-12);
  EXPECT_EQ(style.shapes[kTopShape].shapeName, c.top);
  EXPECT_EQ(style.shapes[kBottomShape].shapeName, c.bottom);
  EXPECT_EQ(style.shapes[kInnerShape].shapeName, c.inner);
  // The fourth slot must stay blank even when the record lists Plane, NonSignal or further
  // numbered layers, so an ignored shape cannot slip in there.
  EXPECT_EQ(style.shapes[kUnusedShape].shapeName, "");
  EXPECT_EQ(style.shapes[kUnusedShape].shapeType, "");
  // The index is the style's position in padStyles, so the first style read is found at 0.
  EXPECT_EQ(fixture.library.padStyleNames.Find(c.styleName), 0);
}

std::string PadText(std::string_view middle, std::string_view shapes = kCopperShapes) {
  return "(padStyleDef \"P1\"\n  (holeDiam 0.9)" + std::string(middle) + std::string(shapes)
         + "\n)";
}

// Shapes written as bare lines, without their own lists, end at the line break.
std::string BareShapeLines(std::string_view lineEnd) {
  // The zero hole keeps the d part out of the names, so each 1.0 by 1.0 Rect is plainly r100.
  std::string text = "(padStyleDef \"B\" (holeDiam 0)";
  text += lineEnd;
  // These three selectors fill the top, bottom and inner slots, which a pad style needs before it
  // reads successfully.
  for (const char* layer : {"(layerNumRef 1)", "(layerNumRef 2)", "(layerType Signal)"}) {
    text += "  padShape ";
    text += layer;
    text += " (padShapeType Rect) (shapeWidth 1.0) (shapeHeight 1.0)";
    text += lineEnd;
  }
  return text + ")";
}

INSTANTIATE_TEST_SUITE_P(
    Styles,
    ReadPadStyleTest,
    testing::Values(PadCase{"plated_when_not_said", PadText(""), FileUnits::MM, "P1", "", 0.9,
                            "e160d090", "e160d090", "e160d090"},
                    PadCase{"plated_true", PadText("\n  (isHolePlated True)"), FileUnits::MM, "P1",
                            "", 0.9, "e160d090", "e160d090", "e160d090"},
                    PadCase{"not_plated", PadText("\n  (isHolePlated False)"), FileUnits::MM, "P1",
                            "n", 0.9, "e160d090n", "e160d090n", "e160d090n"},
                    PadCase{"not_plated_any_case", PadText("\n  (isHolePlated FALSE)"),
                            FileUnits::MM, "P1", "n", 0.9, "e160d090n", "e160d090n", "e160d090n"},
                    PadCase{"surface_pad_without_hole_part",
                            R"lia((padStyleDef "SMD"
  (holeDiam 0.0)
  (isHolePlated False)
  (padShape (layerNumRef 1) (padShapeType Rect) (shapeWidth 1.0) (shapeHeight 2.0) )
  (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) )
  (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) )
))lia",
                            FileUnits::MM, "SMD", "n", 0, "r100200", "(No Pad)", "(No Pad)"},
                    PadCase{"plane_non_signal_and_layer_12_ignored",
                            R"lia((padStyleDef "P1"
  (holeDiam 0.9)
  (padShape (layerNumRef 1) (padShapeType Rect) (shapeWidth 1.0) (shapeHeight 1.0) )
  (padShape (layerNumRef 12) (padShapeType Rect) (shapeWidth 5.0) (shapeHeight 5.0) )
  (padShape (layerNumRef 2) (padShapeType Oval) (shapeWidth 1.0) (shapeHeight 1.0) )
  (padShape (layerType Signal) (padShapeType RndRect) (shapeWidth 1.0) (shapeHeight 1.0) )
  (padShape (layerType Plane) (padShapeType Rect) (shapeWidth 9.0) (shapeHeight 9.0) )
  (padShape (layerType NonSignal) (padShapeType Rect) (shapeWidth 8.0) (shapeHeight 8.0) )
))lia",
                            FileUnits::MM, "P1", "", 0.9, "r100d090", "o100d090", "rr100d090"},
                    PadCase{"shape_lists_over_several_lines",
                            R"lia((padStyleDef "ML"
  (holeDiam 0.9)
  (padShape
    (layerNumRef 1)
    (padShapeType Oval)
    (shapeWidth 1.2)
    (shapeHeight 2.4)
  )
  (padShape
    (layerNumRef 2)
    (padShapeType Oval)
    (shapeWidth 1.2)
    (shapeHeight 2.4)
  )
  (padShape (layerType Signal)
    (padShapeType Ellipse) (shapeWidth 1.2)
    (shapeHeight 1.2) )
))lia",
                            FileUnits::MM, "ML", "", 0.9, "o120240d090", "o120240d090", "e120d090"},
                    PadCase{"mil_library_and_unit_words",
                            R"lia((padStyleDef "M"
  (holeDiam 35.0)
  (padShape (layerNumRef 1) (padShapeType Ellipse) (shapeWidth 60.0) (shapeHeight 60.0) )
  (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 1.524 mm) (shapeHeight 1.524 mm) )
  (padShape (layerType Signal) (padShapeType Rect) (shapeWidth 0.1 inch) (shapeHeight 50 mil) )
))lia",
                            FileUnits::Mil, "M", "", 0.889, "e152d089", "e152d089", "r254127d089"},
                    PadCase{"name_that_looks_like_keywords",
                            R"lia((padStyleDef "holeDiam 5) padShape"
  (holeDiam 0.9)
  (padShape (layerNumRef 1) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
  (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
  (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
))lia",
                            FileUnits::MM, "holeDiam 5) padShape", "", 0.9, "e160d090", "e160d090",
                            "e160d090"}),
    test::CaseName());

// CR LF, a lone CR and a lone LF each end a shape line.
struct LineEndCase {
  const char* name;
  // Used after the head of the record and after each shape line, so one text never mixes two kinds
  // of line end.
  const char* lineEnd;
};

class PadShapeLineEndTest : public testing::TestWithParam<LineEndCase> {};

// The three shapes have no parentheses around them, so the line end is the only thing that
// separates one from the next. Each must still land in its own slot.
TEST_P(PadShapeLineEndTest, EachLineIsOneShape) {
  ReaderFixture fixture;
  std::string record = BareShapeLines(GetParam().lineEnd);
  // Drops the closing parenthesis that BareShapeLines adds, so the text ends with the last line
  // end. Record is not used here, which leaves the line ends exactly as the case gives them.
  record.pop_back();
  const ReadStatus status = ReadPadStyle(record, fixture.context);
  ASSERT_TRUE(status.Ok()) << status.code;
  const PadStyle& style = fixture.library.padStyles.at(0);
  for (const PadShapeSlot slot : {kTopShape, kBottomShape, kInnerShape}) {
    EXPECT_EQ(style.shapes[slot].shapeName, "r100");
  }
}

INSTANTIATE_TEST_SUITE_P(LineEnds,
                         PadShapeLineEndTest,
                         testing::Values(LineEndCase{"crlf", "\r\n"},
                                         LineEndCase{"cr", "\r"},
                                         LineEndCase{"lf", "\n"}),
                         test::CaseName());

// A shape without a name code still keeps its word and both sizes, so "(No Pad)" in the name loses
// no data from the style. The offset is two numbers in one list, x then y, and may be negative. As
// a plain TEST this runs under ReadPadStyleTest, while the parameterized cases run under
// Styles/ReadPadStyleTest, which matters for test filters.
TEST(ReadPadStyleTest, KeepsShapeWordsSizesAndHoleOffset) {
  ReaderFixture fixture;
  const std::string record = Record(R"lia((padStyleDef "O"
  (holeDiam 1.0)
  (holeOffset 0.25 -0.5)
  (padShape (layerNumRef 1) (padShapeType Polygon) (shapeWidth 2.0) (shapeHeight 3.0) )
  (padShape (layerNumRef 2) (padShapeType MtHole) (shapeWidth 2.0) (shapeHeight 2.0) )
  (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 2.0) (shapeHeight 2.0) )
))lia");
  ASSERT_TRUE(ReadPadStyle(record, fixture.context).Ok());
  const PadStyle& style = fixture.library.padStyles.at(0);
  EXPECT_DOUBLE_EQ(style.holeOffsetX, 0.25);
  EXPECT_DOUBLE_EQ(style.holeOffsetY, -0.5);
  EXPECT_EQ(style.shapes[kTopShape].shapeType, "Polygon");
  EXPECT_EQ(style.shapes[kTopShape].shapeName, "(No Pad)d100");
  EXPECT_DOUBLE_EQ(style.shapes[kTopShape].width, 2.0);
  EXPECT_DOUBLE_EQ(style.shapes[kTopShape].height, 3.0);
  EXPECT_EQ(style.shapes[kBottomShape].shapeName, "mh200d100");
}

// The via name "(Default)" is replaced while reading. The Plane shape here has outsideDiam and
// insideDiam but no shapeWidth, and the read must still succeed, so the size checks may not be
// applied to ignored shapes.
TEST(ReadViaStyleTest, DefaultViaBecomesViaDefWithViaMark) {
  ReaderFixture fixture;
  const std::string record = Record(R"lia((viaStyleDef "(Default)"
    (holeDiam 0.4572)
    (StartRange 1)
    (EndRange 2)
    (viaShape (layerNumRef 1) (viaShapeType Ellipse) (shapeWidth 1.016) (shapeHeight 1.016) )
    (viaShape (layerNumRef 2) (viaShapeType Ellipse) (shapeWidth 1.016) (shapeHeight 1.016) )
    (viaShape (layerType Signal) (viaShapeType Ellipse) (shapeWidth 1.016) (shapeHeight 1.016) )
    (viaShape (layerType Plane) (viaShapeType Thrm4_45) (outsideDiam 1.6256) (insideDiam 1.016) )
    (viaShape (layerType NonSignal) (viaShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) )
))lia");
  ASSERT_TRUE(ReadViaStyle(record, fixture.context).Ok());
  const PadStyle& style = fixture.library.padStyles.at(0);
  EXPECT_EQ(style.name, "VIA_Def");
  EXPECT_EQ(style.kindMark, "v");
  EXPECT_EQ(style.shapes[kTopShape].shapeName, "e102d046");
  EXPECT_EQ(style.shapes[kInnerShape].shapeName, "e102d046");
  EXPECT_EQ(fixture.library.padStyleNames.Find("VIA_Def"), 0);
  // Only the new name is indexed; a lookup by the name written in the record finds nothing.
  EXPECT_EQ(fixture.library.padStyleNames.Find("(Default)"), kNoIndex);
}

// The stored mark and the shape names part ways here. The style is marked "v" because it is a via,
// but the names end in "n" because isHolePlated is False. Making the names from the stored mark
// would break this, since "v" adds no letter and the result would be e100d050.
TEST(ReadViaStyleTest, OtherViaKeepsItsNameAndItsPadRuleShapeNames) {
  ReaderFixture fixture;
  const std::string record = Record(R"lia((viaStyleDef "minvia"
    (holeDiam 0.5)
    (isHolePlated False)
    (viaShape (layerNumRef 1) (viaShapeType Ellipse) (shapeWidth 1.0) (shapeHeight 1.0) )
    (viaShape (layerNumRef 2) (viaShapeType Ellipse) (shapeWidth 1.0) (shapeHeight 1.0) )
    (viaShape (layerType Signal) (viaShapeType Ellipse) (shapeWidth 1.0) (shapeHeight 1.0) )
))lia");
  ASSERT_TRUE(ReadViaStyle(record, fixture.context).Ok());
  const PadStyle& style = fixture.library.padStyles.at(0);
  EXPECT_EQ(style.name, "minvia");
  EXPECT_EQ(style.kindMark, "v");
  EXPECT_EQ(style.shapes[kTopShape].shapeName, "e100d050n");
}

// A repeated name is no error. Both styles are appended, so positions stay in reading order, but
// the name keeps pointing at the first one; the second can be reached only by its position.
TEST(ReadPadStyleTest, FirstStyleOfANameIsTheOneFound) {
  ReaderFixture fixture;
  const std::string first = Record(PadText(""));
  const std::string second = Record(PadText("\n  (isHolePlated False)"));
  ASSERT_TRUE(ReadPadStyle(first, fixture.context).Ok());
  ASSERT_TRUE(ReadPadStyle(second, fixture.context).Ok());
  EXPECT_EQ(fixture.library.padStyles.size(), 2u);
  EXPECT_EQ(fixture.library.padStyleNames.Find("P1"), 0);
}

// ---- Pad and via style errors

using test::ErrorCase;

class PadStyleErrorTest : public testing::TestWithParam<ErrorCase> {};

// Checks the code together with the stop line, so a failure found for the right reason but at the
// wrong place is caught too.
TEST_P(PadStyleErrorTest, FailsWithItsCodeAndLeavesTheLibrary) {
  const ErrorCase& c = GetParam();
  ReaderFixture fixture;
  const std::string record = Record(c.text);
  const ReadStatus status = ReadPadStyle(record, fixture.context);
  EXPECT_EQ(status.code, c.code);
  EXPECT_EQ(test::StopLine(record, status), c.line);
  // A failed read must leave neither a style nor a name behind, so nothing may be added before the
  // whole record has been read.
  EXPECT_TRUE(fixture.library.padStyles.empty());
  EXPECT_EQ(fixture.library.padStyleNames.Size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Codes,
    PadStyleErrorTest,
    testing::Values(
        // Something absent is looked for up to the end of its text, where reading stops.
        ErrorCase{"no_name", "(padStyleDef P1\n (holeDiam 0.9))", kPadNameNotQuoted, 2},
        ErrorCase{"value_runs_to_end", "(padStyleDef \"P1\"\n (holeDiam 0.9", kPadValueRunsToEnd,
                  2},
        ErrorCase{"name_not_closed", "(padStyleDef \"P1\n (holeDiam 0.9))", kPadNameUnclosed, 1},
        ErrorCase{"no_hole_diameter", "(padStyleDef \"P1\"" + std::string(kCopperShapes) + ")",
                  kPadHoleDiamMissing, 6},
        ErrorCase{"no_shapes", "(padStyleDef \"P1\"\n (holeDiam 0.9)\n (StartRange 1))",
                  kPadShapeMissing, 3},
        ErrorCase{"shape_without_type", PadText("", R"lia(
  (padShape (layerNumRef 1) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
  (padShape (layerNumRef 2) (shapeWidth 1.6) (shapeHeight 1.6) ))lia"),
                  kPadShapeTypeMissing, 4},
        ErrorCase{"multi_line_shape_without_type", PadText("", R"lia(
  (padShape
    (layerNumRef 1)
    (shapeWidth 1.6)
    (shapeHeight 1.6)
  ))lia"),
                  kPadShapeTypeMissing, 7},
        ErrorCase{"shape_without_width", PadText("", R"lia(
  (padShape (layerType Signal) (padShapeType Rect) (shapeHeight 1.6) ))lia"),
                  kPadShapeWidthMissing, 3},
        ErrorCase{"shape_without_height", PadText("", R"lia(
  (padShape (layerNumRef 1) (padShapeType Rect) (shapeWidth 1.6) ))lia"),
                  kPadShapeHeightMissing, 3},
        ErrorCase{"no_inner_shape", PadText("", R"lia(
  (padShape (layerNumRef 1) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
  (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
  (padShape (layerType Plane) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) ))lia"),
                  kPadLayerShapeMissing, 6}),
    test::CaseName());

// ---- Text styles

TEST(ReadTextStyleTest, OneFontBlockLeavesTheTrueTypeFieldsEmpty) {
  ReaderFixture fixture(FileUnits::Mil);
  const std::string record = Record(R"lia((textStyleDef "(Default)"
    (font
      (fontType Stroke)
      (fontFamily SanSerif)
      (fontFace "QUALITY")
      (fontHeight 100.0)
      (strokeWidth 10.0)
    )
    (textStyleAllowTType False)
    (textStyleDisplayTType False)
))lia");
  ASSERT_TRUE(ReadTextStyle(record, fixture.context).Ok());
  const TextStyle& style = fixture.library.textStyles.at(0);
  EXPECT_EQ(style.name, "(Default)");
  EXPECT_EQ(style.strokeFontFace, "QUALITY");
  EXPECT_DOUBLE_EQ(style.strokeFontHeight, 2.54);
  EXPECT_DOUBLE_EQ(style.strokeWidth, 0.254);
  EXPECT_EQ(style.ttFontFace, "");
  EXPECT_EQ(style.ttFontHeight, 0);
  EXPECT_EQ(style.ttStrokeWidth, 0);
  EXPECT_FALSE(style.italic);
  EXPECT_FALSE(style.bold);
  EXPECT_FALSE(style.underline);
  EXPECT_FALSE(style.allowTrueType);
  EXPECT_EQ(fixture.library.textStyleNames.Find("(Default)"), 0);
}

// Both blocks use the same keywords, so each value must be searched for inside its own block;
// otherwise the first height, 2.54, would also turn up as the TrueType height. Underline is False
// while its two neighbours are True, so a flag taken from the wrong keyword shows.
TEST(ReadTextStyleTest, SecondFontBlockIsTheTrueTypeFont) {
  ReaderFixture fixture;
  const std::string record = Record(R"lia((textStyleDef "(DefaultTTF)"
    (font
      (fontType Stroke)
      (fontFace "QUALITY")
      (fontHeight 2.54)
      (strokeWidth 0.254)
    )
    (font
      (fontType TrueType)
      (fontFamily Modern)
      (fontFace "Arial Cyr")
      (fontHeight 3.175)
      (strokeWidth 0.19843)
      (fontWeight 400)
      (fontItalic True)
      (fontBold True)
      (fontUnderline False)
    )
    (textStyleAllowTType True)
    (textStyleDisplayTType True)
))lia");
  ASSERT_TRUE(ReadTextStyle(record, fixture.context).Ok());
  const TextStyle& style = fixture.library.textStyles.at(0);
  EXPECT_EQ(style.strokeFontFace, "QUALITY");
  EXPECT_DOUBLE_EQ(style.strokeFontHeight, 2.54);
  EXPECT_EQ(style.ttFontFace, "Arial Cyr");
  EXPECT_DOUBLE_EQ(style.ttFontHeight, 3.175);
  EXPECT_DOUBLE_EQ(style.ttStrokeWidth, 0.19843);
  EXPECT_TRUE(style.italic);
  EXPECT_TRUE(style.bold);
  EXPECT_FALSE(style.underline);
  EXPECT_TRUE(style.allowTrueType);
}

// Tab, LF and CR LF all stand between a keyword and its value, for quoted text, numbers and flags
// alike. Neither block has a fontType, so it is the order of the blocks, not that word, that makes
// the second one the TrueType font.
TEST(ReadTextStyleTest, AnyBlankSeparatesTheKeywordsFromTheirValues) {
  ReaderFixture fixture;
  const std::string record = Record(
      "(textStyleDef \"T\"\n (font\n  (fontFace\t\"QUALITY\")\n  (fontHeight\n2.54)\n  "
      "(strokeWidth\t0.254))\n (font (fontFace\r\n\"Arial\") (fontHeight 3) (strokeWidth 0.2) "
      "(fontBold\tTrue))\n (textStyleAllowTType\nTrue))");
  const ReadStatus status = ReadTextStyle(record, fixture.context);
  ASSERT_TRUE(status.Ok()) << status.code;
  const TextStyle& style = fixture.library.textStyles.at(0);
  EXPECT_EQ(style.strokeFontFace, "QUALITY");
  EXPECT_DOUBLE_EQ(style.strokeFontHeight, 2.54);
  EXPECT_DOUBLE_EQ(style.strokeWidth, 0.254);
  EXPECT_EQ(style.ttFontFace, "Arial");
  EXPECT_TRUE(style.bold);
  EXPECT_TRUE(style.allowTrueType);
}

// The allow flag comes first here, so that a face left unclosed cannot hide it.
std::string TextStyleText(std::string_view fonts, bool withAllow = true) {
  return std::string("(textStyleDef \"T\"") + (withAllow ? " (textStyleAllowTType False)" : "")
         + std::string(fonts) + ")";
}

// A complete first block, so that cases which append a second one fail in that second block and
// not before it.
constexpr const char* kStrokeFont =
    "\n (font (fontFace \"QUALITY\") (fontHeight 2.54) (strokeWidth 0.254))";

class TextStyleErrorTest : public testing::TestWithParam<ErrorCase> {};

// The same contract as for pad styles: the expected code, the expected stop line, and no style or
// name stored.
TEST_P(TextStyleErrorTest, FailsWithItsCodeAndLeavesTheLibrary) {
  const ErrorCase& c = GetParam();
  ReaderFixture fixture;
  const std::string record = Record(c.text);
  const ReadStatus status = ReadTextStyle(record, fixture.context);
  EXPECT_EQ(status.code, c.code);
  EXPECT_EQ(test::StopLine(record, status), c.line);
  EXPECT_TRUE(fixture.library.textStyles.empty());
  EXPECT_EQ(fixture.library.textStyleNames.Size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Codes,
    TextStyleErrorTest,
    testing::Values(ErrorCase{"no_name", "(textStyleDef T\n (textStyleAllowTType False))",
                              kTextStyleNameNotQuoted, 2},
                    ErrorCase{"value_runs_to_end",
                              "(textStyleDef \"T\"\n (textStyleAllowTType False",
                              kTextStyleValueRunsToEnd, 2},
                    ErrorCase{"name_not_closed", "(textStyleDef \"T\n (textStyleAllowTType False))",
                              kTextStyleNameUnclosed, 1},
                    ErrorCase{"no_font", TextStyleText(""), kTextStyleFontMissing, 1},
                    ErrorCase{"no_first_face",
                              TextStyleText("\n (font (fontHeight 2.54) (strokeWidth 0.254))"),
                              kStrokeFontFaceMissing, 2},
                    ErrorCase{"first_face_not_closed",
                              TextStyleText("\n (font (fontFace \"QUALITY) (fontHeight 2.54))"),
                              kStrokeFontFaceUnclosed, 2},
                    ErrorCase{"no_first_height",
                              TextStyleText("\n (font (fontFace \"QUALITY\") (strokeWidth 0.254))"),
                              kStrokeFontHeightMissing, 2},
                    ErrorCase{"no_first_stroke_width",
                              TextStyleText("\n (font (fontFace \"QUALITY\") (fontHeight 2.54))"),
                              kStrokeWidthMissing, 2},
                    ErrorCase{"no_second_face",
                              TextStyleText(std::string(kStrokeFont)
                                            + "\n (font (fontHeight 3.0) (strokeWidth 0.2))"),
                              kTrueTypeFontFaceMissing, 3},
                    ErrorCase{"second_face_not_closed",
                              TextStyleText(std::string(kStrokeFont)
                                            + "\n (font (fontFace \"Arial) (fontHeight 3.0))"),
                              kTrueTypeFontFaceUnclosed, 3},
                    ErrorCase{"no_second_height",
                              TextStyleText(std::string(kStrokeFont)
                                            + "\n (font (fontFace \"Arial\") (strokeWidth 0.2))"),
                              kTrueTypeFontHeightMissing, 3},
                    ErrorCase{"no_second_stroke_width",
                              TextStyleText(std::string(kStrokeFont)
                                            + "\n (font (fontFace \"Arial\") (fontHeight 3.0))"),
                              kTrueTypeStrokeWidthMissing, 3},
                    ErrorCase{"no_allow_true_type", TextStyleText(kStrokeFont, false),
                              kAllowTrueTypeMissing, 2}),
    test::CaseName());

// ---- Every prefix of a record

constexpr const char* kFullPadStyle = R"lia((padStyleDef "P(1)"
  (holeDiam 0.9)
  (isHolePlated False)
  (holeOffset 0.1 0.2)
  (padShape
    (layerNumRef 1) (padShapeType Rect) (shapeWidth 1.0) (shapeHeight 2.0) )
  (padShape (layerNumRef 2) (padShapeType Rect) (shapeWidth 1.0) (shapeHeight 2.0) )
  (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 1.0) (shapeHeight 1.0) )
  (padShape (layerType Plane) (padShapeType Thrm4_45) (outsideDiam 2.1) (insideDiam 1.5) )
))lia";

// The record has parentheses inside its quoted name, a shape list broken over two lines, an offset
// and a Plane shape, so the cuts fall inside many different constructs.
TEST(StyleReaderPrefixTest, EveryPrefixOfAPadStyle) {
  const std::string record = Record(kFullPadStyle);
  // The full record has to read first, so that the prefixes are known to come from a valid one.
  // The temporary fixture lives until the end of the full expression, which is long enough for the
  // call to use its context.
  ASSERT_TRUE(ReadPadStyle(record, std::make_unique<ReaderFixture>()->context).Ok());
  // The lambda builds a new fixture on each call, so styles read from one prefix need not pile up
  // in the library used for another.
  test::ReadEveryPrefix(record, ReadPadStyle, [] { return std::make_unique<ReaderFixture>(); });
}

TEST(StyleReaderPrefixTest, EveryPrefixOfAViaStyle) {
  std::string record = Record(kFullPadStyle);
  // Turns the pad record into a via record by swapping the opening word, which must therefore
  // stand at position 0. The inner words stay padShape and padShapeType, so the check below also
  // requires ReadViaStyle to accept them.
  record.replace(0, std::string_view("(padStyleDef").size(), "(viaStyleDef");
  ASSERT_TRUE(ReadViaStyle(record, std::make_unique<ReaderFixture>()->context).Ok());
  test::ReadEveryPrefix(record, ReadViaStyle, [] { return std::make_unique<ReaderFixture>(); });
}

// Two font blocks and an allow flag after them, so the prefixes include texts cut within either
// block and texts that end before the required flag.
TEST(StyleReaderPrefixTest, EveryPrefixOfATextStyle) {
  const std::string record = Record(R"lia((textStyleDef "T"
    (font (fontFace "QUALITY") (fontHeight 2.54) (strokeWidth 0.254))
    (font (fontFace "Arial") (fontHeight 3.0) (strokeWidth 0.2) (fontItalic True))
    (textStyleAllowTType True)
))lia");
  ASSERT_TRUE(ReadTextStyle(record, std::make_unique<ReaderFixture>()->context).Ok());
  test::ReadEveryPrefix(record, ReadTextStyle, [] { return std::make_unique<ReaderFixture>(); });
}

}  // namespace
}  // namespace lorventa
