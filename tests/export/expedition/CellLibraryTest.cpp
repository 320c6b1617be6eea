/*
 * Parses small library fragments, exports only their cells and compares the text of lib_Cell.HKP
 * with the expected records, in places together with the log and the progress counters. ReadCells
 * puts a shared set of pad and text styles before each fragment, so the fragments can refer to
 * those styles by name. Tests that need other settings or a changed library make the change
 * between ReadCells and Export. The export can also write back into the library, which matters
 * where one test exports twice.
 */
#include "export/expedition/ExpeditionFixture.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lorventa::test {
namespace {

// The styles differ in what the tests depend on. "TH" has a hole and "SMD(1)" has none, which
// decides the mount type, and the brackets of "SMD(1)" show the name filter at work. "Stroke"
// forbids TrueType, "TT" allows it and has such a font, and "NoTT" allows it without having one.
constexpr const char* kStyles = R"lia(  (padStyleDef "TH"
    (holeDiam 0.8)
    (padShape (layerNumRef 1) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
    (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
    (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
  )
  (padStyleDef "SMD(1)"
    (holeDiam 0)
    (padShape (layerNumRef 1) (padShapeType Rect) (shapeWidth 1.0) (shapeHeight 2.0) )
    (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) )
    (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) )
  )
  (textStyleDef "Stroke"
    (font (fontType Stroke) (fontFace "Quality") (fontHeight 2.0) (strokeWidth 0.2) )
    (textStyleAllowTType False)
  )
  (textStyleDef "TT"
    (font (fontType Stroke) (fontFace "Quality") (fontHeight 2.0) (strokeWidth 0.2) )
    (font (fontType TrueType) (fontFace "Arial") (fontHeight 1.5) (strokeWidth 0.1) (fontItalic True) (fontBold True) )
    (textStyleAllowTType True)
  )
  (textStyleDef "NoTT"
    (font (fontType Stroke) (fontFace "Quality") (fontHeight 1.0) (strokeWidth 0.1) )
    (textStyleAllowTType True)
  )
)lia";

class CellLibraryTest : public ExpeditionFixture {
 protected:
  // The styles come first, then the cells that use them. Of the four output switches only the
  // second, for cells, is on, so log numbers and progress counts come from cells alone.
  void ReadCells(const std::string& cells) {
    Read(std::string(kStyles) + cells);
    CheckOnly(false, true, false, false);
  }
  // Looks for the millimetre units line, so it serves only exports in that unit; ForcedWidthTest
  // calls Body itself for that reason.
  std::string Cells() const { return Body("lib_Cell.HKP", ".UNITS MM\r\n"); }
};

// Each graphic gives a package cell named pattern, dot, graphic, with brackets turned into
// underscores. A pad without a default designator is named by its number, which is how pin "2" of
// G1 gets its name. A flipped pad gets OPP_SIDE, and a line on layer 2 goes to the opposite side.
TEST_F(CellLibraryTest, OnePackageCellPerGraphicWithItsPinsAndMountType) {
  ReadCells(R"lia(  (patternDefExtended "DIP(2)"
    (patternGraphicsDef
      (patternGraphicsNameDef "G1")
      (multiLayer
        (pad (padNum 1) (padStyleRef "TH") (pt 0 0) (defaultPinDes "1") )
        (pad (padNum 2) (padStyleRef "SMD(1)") (pt 2.54 0) (rotation 90.0) (isFlipped True) )
      )
      (layerContents (layerNumRef 2)
        (line (pt 0 1) (pt 1 1) (width 0.1) )
      )
    )
    (patternGraphicsDef
      (patternGraphicsNameDef "G2")
      (multiLayer
        (pad (padNum 1) (padStyleRef "SMD(1)") (pt -1.2 0) (defaultPinDes "A") )
        (pad (padNum 2) (padStyleRef "TH") (pt 1.2 0) (defaultPinDes "K") )
      )
    )
  )
)lia");
  ASSERT_TRUE(Export());
  // Only the first pad decides the mount type.
  EXPECT_EQ(Cells(), HkpBytes(R"hkp(
.PACKAGE_CELL "DIP_2_.G1"
..PACKAGE_GROUP GENERAL
..MOUNT_TYPE THROUGH
..NUMBER_LAYERS 2
..TIMESTAMP "2026/12/22@09:30:05"
..PIN "1"
...XY (0, 0)
...NETNAME "(Net0)"
...PADSTACK "TH"
...ROTATION 0
...PIN_OPTIONS NONE
..PIN "2"
...XY (2.54, 0)
...NETNAME "(Net0)"
...PADSTACK "SMD_1_"
...ROTATION 90
...PIN_OPTIONS OPP_SIDE
..ASSEMBLY_OUTLINE
...SIDE OPP_SIDE
...POLYLINE_PATH
....WIDTH 0.1
....XY	(0, 1)
	(1, 1)

.PACKAGE_CELL "DIP_2_.G2"
..PACKAGE_GROUP GENERAL
..MOUNT_TYPE SURFACE
..NUMBER_LAYERS 1
..TIMESTAMP "2026/12/22@09:30:05"
..PIN "A"
...XY (-1.2, 0)
...NETNAME "(Net0)"
...PADSTACK "SMD_1_"
...ROTATION 0
...PIN_OPTIONS NONE
..PIN "K"
...XY (1.2, 0)
...NETNAME "(Net0)"
...PADSTACK "TH"
...ROTATION 0
...PIN_OPTIONS NONE
)hkp"));
  // The first number is the running number of the log line, the second the ordinal of the written
  // cell. The log keeps the source spelling "DIP(2)", not the filtered one.
  EXPECT_TRUE(LogHas("\r\n\tКорпуса:\r\n1:\t1:\tDIP(2).G1\r\n2:\t2:\tDIP(2).G2\r\n")) << LogText();
  // Both graphics belong to one pattern, and progress advances by pattern, so two package cells
  // make one step.
  EXPECT_EQ(progress.steps, 1);  // once per cell
  EXPECT_EQ(progress.maximum, 1);
}

// A line joins the current path when it starts at the end of the previous line and has the same
// width. The first three lines therefore give one path of four points, and the jump to (5, 5)
// starts a new one. Layer 3 lines keep their own widths here. Without pins, the cell has no mount
// type, layer count or timestamp.
TEST_F(CellLibraryTest, TouchingLinesOfOneWidthFormOnePath) {
  ReadCells(R"lia(  (patternDefExtended "L"
    (patternGraphicsDef
      (patternGraphicsNameDef "P")
      (layerContents (layerNumRef 3)
        (line (pt 0 0) (pt 1 0) (width 0.1) )
        (line (pt 1 0) (pt 1 1) (width 0.1) )
        (line (pt 1 1) (pt 0 1) (width 0.1) )
        (line (pt 5 5) (pt 6 5) (width 0.1) )
        (line (pt 6 5) (pt 6 6) (width 0.3) )
      )
    )
  )
)lia");
  ASSERT_TRUE(Export());
  // The last line touches its predecessor but is wider: its own path, with its own width.
  EXPECT_EQ(Cells(), HkpBytes(R"hkp(
.PACKAGE_CELL "L.P"
..PACKAGE_GROUP GENERAL
..ASSEMBLY_OUTLINE
...SIDE MNT_SIDE
...POLYLINE_PATH
....WIDTH 0.1
....XY	(0, 0)
	(1, 0)
	(1, 1)
	(0, 1)
..ASSEMBLY_OUTLINE
...SIDE MNT_SIDE
...POLYLINE_PATH
....WIDTH 0.1
....XY	(5, 5)
	(6, 5)
..ASSEMBLY_OUTLINE
...SIDE MNT_SIDE
...POLYLINE_PATH
....WIDTH 0.3
....XY	(6, 5)
	(6, 6)
)hkp"));
}

// An arc is given as centre, start and end. The first runs from (1.27, 0) to (0, 1.27) around the
// origin. The second starts and ends at the same point, which makes it a full circle of radius
// 0.635. Layer 6 carries the silk shapes and layer 11 the assembly circle, so each forced width
// has shapes of its own to act on.
constexpr const char* kWidths = R"lia(  (patternDefExtended "W"
    (patternGraphicsDef
      (patternGraphicsNameDef "G")
      (layerContents (layerNumRef 6)
        (line (pt 0 0) (pt 1.27 0) (width 0.1) )
        (triplePointArc (pt 0 0) (pt 1.27 0) (pt 0 1.27) (width 0.15) )
      )
      (layerContents (layerNumRef 11)
        (triplePointArc (pt 0 0) (pt 0.635 0) (pt 0.635 0) (width 0.05) )
      )
    )
  )
)lia";

// No width setting is touched, so the defaults apply: 0.2 for silk and 0.025 for assembly. An arc
// or circle still records its own width as DISPLAY_WIDTH, while a straight line has no such
// record. In the arc path the middle entry is the centre with its radius, (0, 0, 1.27), and the
// two end points carry radius 0.
TEST_F(CellLibraryTest, SilkAndAssemblyOutlinesWithTheirForcedWidths) {
  ReadCells(kWidths);
  ASSERT_TRUE(Export());
  EXPECT_EQ(Cells(), HkpBytes(R"hkp(
.PACKAGE_CELL "W.G"
..PACKAGE_GROUP GENERAL
..ASSEMBLY_OUTLINE
...SIDE MNT_SIDE
...POLYLINE_PATH
....WIDTH 0.2
....XY	(0, 0)
	(1.27, 0)
..ASSEMBLY_OUTLINE
...SIDE MNT_SIDE
...POLYARC_PATH
....WIDTH 0.2
....XYR	(1.27, 0, 0)
	(0, 0, 1.27)
	(0, 1.27, 0)
...DISPLAY_WIDTH 0.15
..ASSEMBLY_OUTLINE
...SIDE OPP_SIDE
...CIRCLE_PATH
....WIDTH 0.025
....XY (0, 0)
....RADIUS 0.635
...DISPLAY_WIDTH 0.05
)hkp"));
}

// The two widths are kept as typed text, with a decimal comma, so that input which is no number
// can be tested as well. Units 0 stands for millimetres and 2 for TH.
struct WidthCase {
  const char* name;
  int units;
  bool silkOn;
  const char* silk;
  bool assyOn;
  const char* assy;
  // WIDTH of the silk line and arc, the arc's DISPLAY_WIDTH, WIDTH and DISPLAY_WIDTH of the
  // assembly circle.
  std::vector<std::string> widths;
};

class ForcedWidthTest : public CellLibraryTest, public testing::WithParamInterface<WidthCase> {};

// The Silk width is typed in millimetres, the Assy width in the HKP unit beside it; a text that
// is no number stands for the default in millimetres.
TEST_P(ForcedWidthTest, ReplacesTheWidthButNotTheDisplayWidth) {
  const WidthCase& given = GetParam();
  ReadCells(kWidths);
  settings.SetChoice(ChoiceSetting::MG_Units, given.units);
  settings.SetFlag(FlagSetting::MG_OnLineSilkDef, given.silkOn);
  settings.SetRealText(RealSetting::MG_LineSilkDef, given.silk);
  settings.SetFlag(FlagSetting::MG_OnLineAssyDef, given.assyOn);
  settings.SetRealText(RealSetting::MG_LineAssyDef, given.assy);
  ASSERT_TRUE(Export());
  // The units line of the header changes with the case, so Cells, which expects millimetres,
  // cannot be used here.
  std::istringstream lines(
      Cp1251ToUtf8(Body("lib_Cell.HKP", given.units == 2 ? ".UNITS TH\r\n" : ".UNITS MM\r\n")));
  std::vector<std::string> widths;
  for (std::string line; std::getline(lines, line);) {
    for (const char* prefix : {"....WIDTH ", "...DISPLAY_WIDTH "}) {
      // Searching backwards from position 0 can match only at the start of the line, so this is a
      // prefix test. The leading dots are part of the prefix.
      if (line.rfind(prefix, 0) == 0) {
        // std::getline removes the line feed but leaves the carriage return, hence one character
        // less: "....WIDTH 0.2\r" yields "0.2".
        widths.push_back(line.substr(std::string_view(prefix).size(),
                                     line.size() - std::string_view(prefix).size() - 1));
      }
    }
  }
  EXPECT_EQ(widths, given.widths);
}

// One mil is 0.0254 mm, so the silk width 0.2 mm becomes 7.87402 and the arc's own 0.15 mm becomes
// 5.90551. The assembly width "1" is already in mil and stays 1, but when the text is no number
// the default 0.025 mm is converted to 0.984252. With both switches off, every shape shows its own
// width.
INSTANTIATE_TEST_SUITE_P(Settings,
                         ForcedWidthTest,
                         testing::Values(
                             WidthCase{
                                 "defaults_in_mm",
                                 0,
                                 true,
                                 "0,2",
                                 true,
                                 "0,025",
                                 {"0.2", "0.2", "0.15", "0.025", "0.05"}
},
                             WidthCase{"off_keeps_own_widths",
                                       0,
                                       false,
                                       "0,2",
                                       false,
                                       "0,025",
                                       {"0.1", "0.15", "0.15", "0.05", "0.05"}},
                             WidthCase{"mil_silk_in_mm_assy_in_mil",
                                       2,
                                       true,
                                       "0,2",
                                       true,
                                       "1",
                                       {"7.87402", "7.87402", "5.90551", "1", "1.9685"}},
                             WidthCase{"letters_take_the_defaults_in_mm",
                                       0,
                                       true,
                                       "abc",
                                       true,
                                       "x",
                                       {"0.2", "0.2", "0.15", "0.025", "0.05"}},
                             WidthCase{"letters_in_mil",
                                       2,
                                       true,
                                       "abc",
                                       true,
                                       "x",
                                       {"7.87402", "7.87402", "5.90551", "0.984252", "1.9685"}}),
                         CaseName());

// "RefDes" and "Type" become display attributes with fixed names, and "Value" becomes a property
// pair without position or font. Layer 6 maps to the mounting side and layer 7 to the opposite
// side. A justification splits into a horizontal and a vertical part, so UpperRight gives RIGHT
// and TOP. The "TT" style takes height 1.5 and stroke 0.1 from its TrueType font, not from the
// stroke font beside it.
TEST_F(CellLibraryTest, DisplayAttributesAndPropertyPairs) {
  ReadCells(R"lia(  (patternDefExtended "A"
    (patternGraphicsDef
      (patternGraphicsNameDef "G")
      (layerContents (layerNumRef 6)
        (attr "RefDes" "" (pt 1 2) (isVisible True) (isFlipped True) (justify Center) (textStyleRef "TT") )
        (attr "Type" "" (pt -1 0) (rotation 90.0) (isFlipped True) (justify UpperRight) (textStyleRef "Stroke") )
        (attr "RefDes" "" (pt 0 0) (textStyleRef "NoTT") )
        (attr "Value" "10k" (pt 0 0) (textStyleRef "Stroke") )
      )
      (layerContents (layerNumRef 7)
        (attr "Type" "" (pt 0 0) (justify LowerLeft) (textStyleRef "TT") )
      )
    )
  )
)lia");
  // Attributes stand in reading order, so index 2 is the RefDes with style "NoTT". The value 0 is
  // set in the parsed library, and the fragment itself gives no justification for this attribute.
  library.cellAttrs[2].justify = static_cast<Justification>(0);
  ASSERT_TRUE(Export());
  // A stroke style writes no TEXT_OPTIONS even for a mirrored attribute; a style that allows
  // TrueType but has no TrueType block takes its stroke font; justification 0 writes no JUST.
  EXPECT_EQ(Cells(), HkpBytes(R"hkp(
.PACKAGE_CELL "A.G"
..PACKAGE_GROUP GENERAL
..TEXT "REF-DES"
...TEXT_TYPE REF_DES
...DISPLAY_ATTR
....XY (1,2)
....TEXT_LYR ASSEMBLY_MNT_LYR
....HORZ_JUST CENTER
....VERT_JUST CENTER
....HEIGHT 1.5
....WIDTH 1
....STROKE_WIDTH 0.1
....ROTATION 0
....FONT "Arial"
....TEXT_OPTIONS ITALIC
....TEXT_OPTIONS BOLD
....TEXT_OPTIONS MIRRORED
..TEXT "PART-TYPE"
...TEXT_TYPE PARTNO
...DISPLAY_ATTR
....XY (-1,0)
....TEXT_LYR ASSEMBLY_MNT_LYR
....HORZ_JUST RIGHT
....VERT_JUST TOP
....HEIGHT 2
....WIDTH 1
....STROKE_WIDTH 0.2
....ROTATION 90
....FONT "Quality"
..TEXT "REF-DES"
...TEXT_TYPE REF_DES
...DISPLAY_ATTR
....XY (0,0)
....TEXT_LYR ASSEMBLY_MNT_LYR
....HEIGHT 1
....WIDTH 1
....STROKE_WIDTH 0.1
....ROTATION 0
....FONT "Quality"
..TEXT "VALUE" "10K"
...TEXT_TYPE PROPERTY_PAIR
..TEXT "PART-TYPE"
...TEXT_TYPE PARTNO
...DISPLAY_ATTR
....XY (0,0)
....TEXT_LYR ASSEMBLY_OPP_LYR
....HORZ_JUST LEFT
....VERT_JUST BOTTOM
....HEIGHT 1.5
....WIDTH 1
....STROKE_WIDTH 0.1
....ROTATION 0
....FONT "Arial"
....TEXT_OPTIONS ITALIC
....TEXT_OPTIONS BOLD
)hkp"));
  // The capitals are made in the library, so later exports see them too.
  EXPECT_EQ(library.cellAttrs[3].name, "VALUE");
  EXPECT_EQ(library.cellAttrs[3].value, "10K");
}

// The order of the two exports matters. With capitals on, the export rewrites name and value in
// the library, so an export with capitals off that came second would no longer find the mixed-case
// originals.
TEST_F(CellLibraryTest, PropertyPairsKeepTheirCaseWhenCapitalsAreOff) {
  ReadCells(R"lia(  (patternDefExtended "A"
    (patternGraphicsDef
      (patternGraphicsNameDef "G")
      (layerContents (layerNumRef 6)
        (attr "Номинал" "10k ±5%" (pt 0 0) (textStyleRef "Stroke") )
      )
    )
  )
)lia");
  const std::string onName = Utf8ToCp1251("НОМИНАЛ");
  settings.SetFlag(FlagSetting::MG_OnCellAttrUp, false);
  ASSERT_TRUE(Export());
  // The file holds CP1251 bytes while this source is UTF-8, so the expected line is converted
  // before the search.
  EXPECT_NE(Cells().find(Utf8ToCp1251("..TEXT \"Номинал\" \"10k ±5%\"\r\n")), std::string::npos);
  settings.SetFlag(FlagSetting::MG_OnCellAttrUp, true);
  // A new folder drops the first file, so the next search sees only what the second export wrote.
  output = MemoryOutputFolder();
  ASSERT_TRUE(Export());
  EXPECT_NE(Cells().find(Utf8ToCp1251("..TEXT \"НОМИНАЛ\" \"10K ±5%\"\r\n")), std::string::npos);
  EXPECT_EQ(library.cellAttrs[0].name, onName);
}

// Conductive areas on copper layers only: a filled shape on silk or assembly is no copper.
TEST_F(CellLibraryTest, PolygonsOnCopperBecomeConductiveAreasAndTheRestIsLogged) {
  // Layer 1 maps to MNT_LYR and layer 15 to USER_LYR, each polygon becoming a filled shape with
  // its points in their original order. The polygon on layer 10 and the free text on layer 6 are
  // left out, but the cell is still written.
  ReadCells(R"lia(  (patternDefExtended "C"
    (patternGraphicsDef
      (patternGraphicsNameDef "G")
      (layerContents (layerNumRef 1)
        (pcbPoly (pt 0 0) (pt 1 0) (pt 1 1) )
      )
      (layerContents (layerNumRef 6)
        (text (pt 0 0) "T" (textStyleRef "Stroke") )
      )
      (layerContents (layerNumRef 10)
        (pcbPoly (pt 0 0) (pt 2 0) (pt 2 2) )
      )
      (layerContents (layerNumRef 15)
        (pcbPoly (pt 0 0) (pt -1 0) (pt -1 -1) (pt 0 -1) )
      )
    )
  )
)lia");
  ASSERT_TRUE(Export());
  EXPECT_EQ(Cells(), HkpBytes(R"hkp(
.PACKAGE_CELL "C.G"
..PACKAGE_GROUP GENERAL
..CONDUCTIVE_AREA
...ROUTE_LYR MNT_LYR
...NETNAME "(Net0)"
...CONDUCTIVE_AREA_OPTIONS CONDUCTIVE_SHAPE
...POLYLINE_SHAPE
....XY	(0, 0)
	(1, 0)
	(1, 1)
....SHAPE_OPTIONS FILLED
..CONDUCTIVE_AREA
...ROUTE_LYR USER_LYR
...NETNAME "(Net0)"
...CONDUCTIVE_AREA_OPTIONS CONDUCTIVE_SHAPE
...POLYLINE_SHAPE
....XY	(0, 0)
	(-1, 0)
	(-1, -1)
	(0, -1)
....SHAPE_OPTIONS FILLED
)hkp"));
  // The notes about omitted content come before the line that lists the cell. They therefore take
  // log numbers 1 and 2, while the cell keeps ordinal 1. Polygons are reported by layer and free
  // texts by their count.
  EXPECT_TRUE(
      LogHas("1:\tКорпус \"C.G\": многоугольники слоя 10 не записаны.\r\n"
             "2:\tКорпус \"C.G\": не записаны свободные тексты (1).\r\n"
             "3:\t1:\tC.G\r\n"))
      << LogText();
}

// Two cells whose names filter alike would be two package cells of one name.
TEST_F(CellLibraryTest, AGraphicWhoseFilteredNameIsTakenIsNotWritten) {
  // "SO(8)" filters to "SO_8_", so both Primary graphics would become "SO_8_.Primary". The first
  // one read keeps the name. Only the clashing graphic is dropped, and Wide from the same pattern
  // still goes out.
  ReadCells(R"lia(  (patternDefExtended "SO(8)"
    (patternGraphicsDef
      (patternGraphicsNameDef "Primary")
      (layerContents (layerNumRef 3)
        (line (pt 0 0) (pt 1 0) (width 0.1) )
      )
    )
  )
  (patternDefExtended "SO_8_"
    (patternGraphicsDef
      (patternGraphicsNameDef "Primary")
      (layerContents (layerNumRef 3)
        (line (pt 0 0) (pt 9 0) (width 0.1) )
      )
    )
    (patternGraphicsDef
      (patternGraphicsNameDef "Wide")
      (layerContents (layerNumRef 3)
        (line (pt 0 0) (pt 2 0) (width 0.1) )
      )
    )
  )
)lia");
  ASSERT_TRUE(Export());
  const std::string cells = Cells();
  // Starting one character after the first record means that only a second cell of that name can
  // match.
  EXPECT_EQ(cells.find(".PACKAGE_CELL \"SO_8_.Primary\"", cells.find(".PACKAGE_CELL") + 1),
            std::string::npos);
  // Only the rejected graphic has a point at (9, 0), so its absence shows that the geometry was
  // left out along with the name.
  EXPECT_EQ(cells.find("(9, 0)"), std::string::npos);
  EXPECT_NE(cells.find(".PACKAGE_CELL \"SO_8_.Wide\""), std::string::npos);
  // The rejected graphic takes log number 2 but no cell ordinal, which is why Wide is listed as
  // cell 2 and not 3.
  EXPECT_TRUE(
      LogHas("1:\t1:\tSO(8).Primary\r\n"
             "2:\t\"SO_8_.Primary\" не записан: после фильтра имя \"SO_8_.Primary\" "
             "совпадает с уже записанным \"SO(8).Primary\".\r\n"
             "3:\t2:\tSO_8_.Wide\r\n"))
      << LogText();
  // Both patterns count as steps, even though one graphic of the second was not written.
  EXPECT_EQ(progress.steps, 2);
}

}  // namespace
}  // namespace lorventa::test
