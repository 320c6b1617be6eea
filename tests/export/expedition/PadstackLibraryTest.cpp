/*
 * Exports pad and via styles read from short library texts and compares lib_Pad.HKP, and for
 * shared or clashing names also the log, with the expected text. The tests read the records,
 * narrow the checks to the pad styles or to nothing, and then export; reading checks every item
 * again, so the order matters. The exported file has a pad, a hole and a padstack section, each
 * opened by a unit line. The first unit line also ends the header, which is where most comparisons
 * begin.
 */
#include "export/expedition/ExpeditionFixture.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace lorventa::test {
namespace {

// A row fixes the full body for one style, so it pins down the section order and the derived names
// as well as the sizes.
struct PadstackCase {
  const char* name;
  // Read() wraps these records in a header that says MM, so the sizes are millimetres even in a
  // row that exports in another unit.
  const char* styles;  // pad and via style records
  // 0 gives MM and 2 gives TH. The test expects MM for any value but 2, so a row in a third unit
  // needs its own branch there.
  int units;           // MG_Units
  const char* body;    // the file after its header, LF line ends
};

class PadstackLibraryTest : public ExpeditionFixture,
                            public testing::WithParamInterface<PadstackCase> {};

// A style with hole diameter 0 becomes PIN_SMD: it has no hole record and no internal pad, and its
// top pad is named for the bottom too, although layer 2 has zero size. Pads come in name order,
// not shape order: e100150d050 precedes e100d050 because 1 sorts before d.
TEST_P(PadstackLibraryTest, WritesPadsHolesAndPadstacks) {
  Read(GetParam().styles);
  settings.SetChoice(ChoiceSetting::MG_Units, GetParam().units);
  // Has to follow Read(), which replaces the selection with one where everything is checked.
  CheckOnly(true, false, false, false);
  ASSERT_TRUE(Export());
  // Body() cuts at the first match, the header's own unit line, so the two later unit lines stay
  // in the compared text. If the marker is not found, the whole file comes back and the comparison
  // fails.
  const char* units = GetParam().units == 2 ? ".UNITS TH\r\n\r\n" : ".UNITS MM\r\n\r\n";
  EXPECT_EQ(Body("lib_Pad.HKP", units), HkpBytes(GetParam().body));
}

INSTANTIATE_TEST_SUITE_P(Styles,
                         PadstackLibraryTest,
                         testing::Values(PadstackCase{"round_rectangle_surface_pad",
                                                      R"hkp(  (padStyleDef "RR"
    (holeDiam 0)
    (padShape (layerNumRef 1) (padShapeType RndRect) (shapeWidth 1.2) (shapeHeight 0.8) )
    (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) )
    (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) )
  )
)hkp",
                                                      0,
                                                      R"hkp(.PAD "rr120080"
..RADIUS_CORNER_RECTANGLE
...WIDTH 1.2
...HEIGHT 0.8
...RADIUS 0.2
..TIMESTAMP "2026/12/22@09:30:05"
..PAD_OPTIONS USER_GENERATED_NAME
..OFFSET (0, 0)

.UNITS MM

.UNITS MM

.PADSTACK "RR"
..PADSTACK_TYPE PIN_SMD
..TIMESTAMP "2026/12/22@09:30:05"
..TECHNOLOGY "(Default)"
...TECHNOLOGY_OPTIONS NONE
...TOP_PAD "rr120080"
...BOTTOM_PAD "rr120080"

)hkp"},
                                         PadstackCase{"ellipses_round_and_oblong_one_pad_per_name",
                                                      R"hkp(  (padStyleDef "E(1)"
    (holeDiam 0.5)
    (holeOffset 0.25 -0.5)
    (padShape (layerNumRef 1) (padShapeType Ellipse) (shapeWidth 1.0) (shapeHeight 1.0) )
    (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 1.0) (shapeHeight 1.5) )
    (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 1.0) (shapeHeight 1.0) )
  )
)hkp",
                                                      0,
                                                      R"hkp(.PAD "e100150d050"
..OBLONG
...WIDTH 1
...HEIGHT 1.5
..TIMESTAMP "2026/12/22@09:30:05"
..PAD_OPTIONS USER_GENERATED_NAME
..OFFSET (0, 0)

.PAD "e100d050"
..ROUND
...DIAMETER 1
..TIMESTAMP "2026/12/22@09:30:05"
..PAD_OPTIONS USER_GENERATED_NAME
..OFFSET (0, 0)

.UNITS MM

.HOLE "d050"
..ROUND
...DIAMETER 0.5
..TIMESTAMP "2026/12/22@09:30:05"
..HOLE_OPTIONS PLATED DRILLED USER_GENERATED_NAME
..DEPTH_ASSIGNMENT_METHOD THROUGH_HOLE
..DRILL_SYMBOL
...ASSIGN_DURING_OUTPUT
....SIZE 0.5

.UNITS MM

.PADSTACK "E_1_"
..PADSTACK_TYPE PIN_THROUGH
..TIMESTAMP "2026/12/22@09:30:05"
..TECHNOLOGY "(Default)"
...TECHNOLOGY_OPTIONS NONE
...TOP_PAD "e100d050"
...INTERNAL_PAD "e100d050"
...BOTTOM_PAD "e100150d050"
...HOLE_NAME "d050"
....OFFSET (0.25, -0.5)

)hkp"},
                                         PadstackCase{"via_in_mil",
                                                      R"hkp(  (viaStyleDef "(Default)"
    (holeDiam 0.4)
    (viaShape (layerNumRef 1) (viaShapeType Rect) (shapeWidth 1.27) (shapeHeight 1.27) )
    (viaShape (layerNumRef 2) (viaShapeType Rect) (shapeWidth 1.27) (shapeHeight 1.27) )
    (viaShape (layerType Signal) (viaShapeType Oval) (shapeWidth 0.635) (shapeHeight 1.27) )
  )
)hkp",
                                                      2,
                                                      R"hkp(.PAD "o064127d040"
..OBLONG
...WIDTH 25
...HEIGHT 50
..TIMESTAMP "2026/12/22@09:30:05"
..PAD_OPTIONS USER_GENERATED_NAME
..OFFSET (0, 0)

.PAD "r127d040"
..RECTANGLE
...WIDTH 50
...HEIGHT 50
..TIMESTAMP "2026/12/22@09:30:05"
..PAD_OPTIONS USER_GENERATED_NAME
..OFFSET (0, 0)

.UNITS TH

.HOLE "d040v"
..ROUND
...DIAMETER 15.748
..TIMESTAMP "2026/12/22@09:30:05"
..HOLE_OPTIONS PLATED DRILLED USER_GENERATED_NAME
..DEPTH_ASSIGNMENT_METHOD THROUGH_HOLE
..DRILL_SYMBOL
...ASSIGN_DURING_OUTPUT
....SIZE 15.748

.UNITS TH

.PADSTACK "VIA_Def"
..PADSTACK_TYPE VIA
..TIMESTAMP "2026/12/22@09:30:05"
..TECHNOLOGY "(Default)"
...TECHNOLOGY_OPTIONS NONE
...TOP_PAD "r127d040"
...INTERNAL_PAD "o064127d040"
...BOTTOM_PAD "r127d040"
...HOLE_NAME "d040v"
....OFFSET (0, 0)

)hkp"},
                                         PadstackCase{"non_plated_mounting_hole",
                                                      R"hkp(  (padStyleDef "NP"
    (holeDiam 1.0)
    (isHolePlated False)
    (padShape (layerNumRef 1) (padShapeType MtHole) (shapeWidth 2.0) (shapeHeight 2.0) )
    (padShape (layerNumRef 2) (padShapeType MtHole) (shapeWidth 2.0) (shapeHeight 2.0) )
    (padShape (layerType Signal) (padShapeType MtHole) (shapeWidth 2.0) (shapeHeight 2.0) )
  )
)hkp",
                                                      0,
                                                      R"hkp(.PAD "mh200d100n"
..ROUND
...DIAMETER 2
..TIMESTAMP "2026/12/22@09:30:05"
..PAD_OPTIONS USER_GENERATED_NAME
..OFFSET (0, 0)

.UNITS MM

.HOLE "d100n"
..ROUND
...DIAMETER 1
..TIMESTAMP "2026/12/22@09:30:05"
..HOLE_OPTIONS NON_PLATED DRILLED USER_GENERATED_NAME
..DEPTH_ASSIGNMENT_METHOD THROUGH_HOLE
..DRILL_SYMBOL
...ASSIGN_DURING_OUTPUT
....SIZE 1

.UNITS MM

.PADSTACK "NP"
..PADSTACK_TYPE PIN_THROUGH
..TIMESTAMP "2026/12/22@09:30:05"
..TECHNOLOGY "(Default)"
...TECHNOLOGY_OPTIONS NONE
...TOP_PAD "mh200d100n"
...INTERNAL_PAD "mh200d100n"
...BOTTOM_PAD "mh200d100n"
...HOLE_NAME "d100n"
....OFFSET (0, 0)

)hkp"}),
                         CaseName());

// Five of the six shapes are the same 1.6 ellipse over a 0.8 hole and so share the name e160d080.
// The sixth, layer 2 of B, is a Polygon, for which the padstack names _No Pad_d080.
constexpr const char* kTwoStylesSharingAPad = R"hkp(  (padStyleDef "A"
    (holeDiam 0.8)
    (padShape (layerNumRef 1) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
    (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
    (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
  )
  (padStyleDef "B"
    (holeDiam 0.8)
    (padShape (layerNumRef 1) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
    (padShape (layerNumRef 2) (padShapeType Polygon) (shapeWidth 1.6) (shapeHeight 1.6) )
    (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6) )
  )
)hkp";

class PadstackRunTest : public ExpeditionFixture {};

// The whole file is compared, header included, since the unit lines themselves are under test: an
// empty section still writes its unit line. at() throws when the file is missing, so a run without
// output fails too.
TEST_F(PadstackRunTest, NothingCheckedLeavesTheHeaderAndThreeUnitLines) {
  Read(kTwoStylesSharingAPad);
  CheckOnly(false, false, false, false);
  ASSERT_TRUE(Export());
  EXPECT_EQ(output.files.at("lib_Pad.HKP"), HkpBytes(R"hkp(.FILETYPE PADSTACK_LIBRARY
.VERSION "02.10"
.SCHEMA_VERSION 20
.CREATOR "Lorventa"
.DATE "Tuesday, December 22, 2026 09:30 AM"

.UNITS MM

.UNITS MM

.UNITS MM

)hkp"));
}

// Pads and holes are shared by name: written once, the first in sorted order, even when the
// styles that share them were formatted in different seconds. Each padstack keeps its own time.
TEST_F(PadstackRunTest, APadSharedByStylesOfDifferentSecondsIsWrittenOnce) {
  // Both styles format the same pad and hole, but a second apart, so the two texts of e160d080
  // differ in their time stamp. Dropping duplicates therefore has to go by name; comparing whole
  // records would keep both.
  Read(kTwoStylesSharingAPad);
  CheckOnly(true, false, false, false);
  tick = true;  // the header reads :05, style A :06, style B :07
  ASSERT_TRUE(Export());
  // The time stamps show where a record came from: the pad and the hole carry :06 from A, while
  // padstack B carries :07.
  EXPECT_EQ(Body("lib_Pad.HKP", ".UNITS MM\r\n\r\n"), HkpBytes(R"hkp(.PAD "e160d080"
..ROUND
...DIAMETER 1.6
..TIMESTAMP "2026/12/22@09:30:06"
..PAD_OPTIONS USER_GENERATED_NAME
..OFFSET (0, 0)

.UNITS MM

.HOLE "d080"
..ROUND
...DIAMETER 0.8
..TIMESTAMP "2026/12/22@09:30:06"
..HOLE_OPTIONS PLATED DRILLED USER_GENERATED_NAME
..DEPTH_ASSIGNMENT_METHOD THROUGH_HOLE
..DRILL_SYMBOL
...ASSIGN_DURING_OUTPUT
....SIZE 0.8

.UNITS MM

.PADSTACK "A"
..PADSTACK_TYPE PIN_THROUGH
..TIMESTAMP "2026/12/22@09:30:06"
..TECHNOLOGY "(Default)"
...TECHNOLOGY_OPTIONS NONE
...TOP_PAD "e160d080"
...INTERNAL_PAD "e160d080"
...BOTTOM_PAD "e160d080"
...HOLE_NAME "d080"
....OFFSET (0, 0)

.PADSTACK "B"
..PADSTACK_TYPE PIN_THROUGH
..TIMESTAMP "2026/12/22@09:30:07"
..TECHNOLOGY "(Default)"
...TECHNOLOGY_OPTIONS NONE
...TOP_PAD "e160d080"
...INTERNAL_PAD "e160d080"
...BOTTOM_PAD "_No Pad_d080"
...HOLE_NAME "d080"
....OFFSET (0, 0)

)hkp"));
  // B's bottom shape has no pad record of its own, and the log says so.
  EXPECT_EQ(LogText(),
            "\r\n\tФормирование библиотеки для Expedition.\r\n\r\n\tКП:\r\n"
            "1:\t1:\tA\r\n"
            "2:\tКП \"B\": не записаны площадки неизвестной формы (1).\r\n"
            "3:\t2:\tB\r\n"
            "\r\n\tКорпуса:\r\n\r\n\tУГО:\r\n\r\n\tКомпоненты:\r\n"
            "\r\n\tБиблиотека \"t\" была успешно записана в формате HKP для Expedition:\r\n"
            "КП - 2; корпусов - 0; УГО - 0; компонентов - 0.\r\n"
            "Сгенерированные в процессе записи информационные сообщения прописаны в файле "
            "\"t.lia.log\" в строках с 1 по 3.\r\n");
}

// Two styles whose names filter alike would be two padstacks of one name: the second is left out.
TEST_F(PadstackRunTest, AStyleWhoseFilteredNameIsTakenIsNotWritten) {
  // The filter turns the brackets of P(1) into underscores, which gives exactly the second style's
  // name. The widths differ, 1.0 against 3.0, so that a pad name tells which style it came from.
  Read(R"hkp(  (padStyleDef "P(1)"
    (holeDiam 0)
    (padShape (layerNumRef 1) (padShapeType Rect) (shapeWidth 1.0) (shapeHeight 2.0) )
    (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) )
    (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) )
  )
  (padStyleDef "P_1_"
    (holeDiam 0)
    (padShape (layerNumRef 1) (padShapeType Rect) (shapeWidth 3.0) (shapeHeight 2.0) )
    (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) )
    (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) )
  )
)hkp");
  CheckOnly(true, false, false, false);
  ASSERT_TRUE(Export());
  const std::string body = Body("lib_Pad.HKP", ".UNITS MM\r\n\r\n");
  EXPECT_NE(body.find(".PADSTACK \"P_1_\"\r\n..PADSTACK_TYPE PIN_SMD"), std::string::npos);
  // Searching from one past the first padstack finds a second one of the same name, if there is
  // any.
  EXPECT_EQ(body.find(".PADSTACK \"P_1_\"", body.find(".PADSTACK") + 1), std::string::npos);
  // A 3.0 by 2.0 rectangle without a hole would be named r300200. Leaving out a style has to leave
  // out its pads too, or the file would hold a pad that no padstack uses.
  EXPECT_EQ(body.find("r300200"), std::string::npos) << "the left-out style's pad";
  // The clash uses up log number 2 but gets no style number, and it quotes both library names
  // unfiltered, so that a user can find them.
  EXPECT_TRUE(
      LogHas("1:\t1:\tP(1)\r\n2:\t\"P_1_\" не записан: после фильтра имя \"P_1_\" совпадает "
             "с уже записанным \"P(1)\".\r\n"))
      << LogText();
  // The closing count covers styles written, not styles checked: two were checked here.
  EXPECT_NE(closingText.find("КП - 1;"), std::string::npos) << closingText;
}

}  // namespace
}  // namespace lorventa::test
