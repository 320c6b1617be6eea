// The .mod file: one module per graphic of every checked cell, with its texts, drawings and pads.
// Expected lines follow from the format's rules: millimetres times 393.70078... truncated to
// tenths of a mil, Y negated, angles in tenths of a degree.
#include "KicadFixture.h"
#include "core/Cp1251.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace lorventa {
namespace {

using test::Block;
using test::KicadFixture;
using test::MmLibrary;

// The three shapes are alike, so tests using this style do not depend on which layer gives the
// size. Truncation shows in the results: 1.6 mm is 629.9 and is written 629, 2.4 mm gives 944 and
// the 0.8 mm hole 314.
constexpr std::string_view kThroughHole = R"lia(
  (padStyleDef "TH"
    (holeDiam 0.8)
    (padShape (layerNumRef 1) (padShapeType Oval) (shapeWidth 1.6) (shapeHeight 2.4) )
    (padShape (layerNumRef 2) (padShapeType Oval) (shapeWidth 1.6) (shapeHeight 2.4) )
    (padShape (layerType Signal) (padShapeType Oval) (shapeWidth 1.6) (shapeHeight 2.4) )
  )
)lia";

// The whole file is compared, so order counts as much as content. Attributes come before free
// texts even across layers: "DIP" from layer 10 precedes "Tx" from layer 6. Drawings follow layer
// by layer, and pads come last although the library lists them first.
TEST(ModuleLibraryTest, WritesACellGraphicWhole) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(std::string(kThroughHole) + R"lia(
  (patternDefExtended "DIP(2)"
    (patternGraphicsDef (patternGraphicsNameDef "Primary")
      (multiLayer
        (pad (padNum 1) (padStyleRef "TH") (pt 0 0) (defaultPinDes "1"))
        (pad (padNum 2) (padStyleRef "TH") (pt 2.54 0) (rotation 90.0))
      )
      (layerContents (layerNumRef 6)
        (line (pt 0 1) (pt 2 1) (width 0.1))
        (arc (pt 0 0) (radius 1) (startAngle 0.0) (sweepAngle 90.0) (width 0.1))
        (attr "RefDes" "" (pt 0 2) (isVisible True) (textStyleRef "S"))
        (text (pt 1 -1) "Tx" (textStyleRef "S"))
      )
      (layerContents (layerNumRef 10)
        (line (pt 0 0) (pt 1 0) (width 0.3))
        (arc (pt 0 0) (radius 1) (startAngle 0.0) (sweepAngle 360.0) (width 0.1))
        (pcbPoly (pt 0 0) (pt 1 0) (pt 1 1))
        (attr "Type" "DIP" (pt 0 -2) (rotation 90.0) (textStyleRef "S"))
      )
    )
  )
)lia")));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  // The quarter arc runs from (1, 0) to (0, 1) mm; DA gives its centre, then the far end as 0
  // -393, because negating Y reverses the direction of the turn. A full sweep of 360 degrees
  // becomes a DC circle with a point on its rim. An attribute without isVisible is written I,
  // while a free text without it is V. The second pad has no defaultPinDes and takes its padNum as
  // its name. Line widths are 78 and 9 here, not the library's 39 and 118, because the line-width
  // settings are left on.
  EXPECT_EQ(run.Mod(), test::Crlf(R"lia(PCBNEW-LibModule-V1  22/12/2026-09:30:05
$INDEX
DIP_2_.Primary
$EndINDEX
$MODULE DIP_2_.Primary
Po 0 0 0 15 00200000 00000000 ~~
Li DIP_2_.Primary
Cd DIP_2_.Primary
Sc 00000000
Op 0 0 0
T0 0 -787 984 984 0 78 N V 21 ""
T1 0 787 984 984 900 78 N I 24 "DIP"
T2 393 393 984 984 0 78 N V 21 "Tx"
DS 0 -393 787 -393 78 21
DA 0 0 0 -393 900 78 21
DS 0 0 393 0 9 24
DC 0 0 393 0 9 24
DP 0 0 0 0 3 0 24
Dl 0 0
Dl 393 0
Dl 393 -393
$PAD
Sh "1" O 629 944 0 0 0
Dr 314 0 0
At STD N 00E0FFFF
Ne 0 ""
Po 0 0
$EndPAD
$PAD
Sh "2" O 629 944 0 0 900
Dr 314 0 0
At STD N 00E0FFFF
Ne 0 ""
Po 1000 0
$EndPAD
$EndMODULE DIP_2_.Primary

)lia"));
  EXPECT_NE(run.LogText().find("\r\n\tМодули:\r\n1:\t1:\tDIP_2_.Primary\r\n"), std::string::npos)
      << run.LogText();
}

// One row of the pad table: a style and a placement go in, the pad's lines and the presence of a
// log message come out.
struct PadCase {
  const char* name;
  std::string style;  // the padStyleDef "P"
  std::string pad;    // what follows (padStyleRef "P") in the pad
  std::string block;  // from Sh to Po
  // True demands the message about a pad without dimensions, and false demands its absence.
  bool logged = false;
};

// The hole text is pasted inside the holeDiam brackets unchanged, so a case can close them and
// open another item: "2.0) (isHolePlated False" yields (holeDiam 2.0) (isHolePlated False). The
// last closing bracket comes from here, so the argument must leave its final item open.
std::string Style(std::string_view hole,
                  std::string_view top,
                  std::string_view bottom,
                  std::string_view inner) {
  return std::string("(padStyleDef \"P\" (holeDiam ") + std::string(hole) + ")"
         + " (padShape (layerNumRef 1) " + std::string(top) + ")" + " (padShape (layerNumRef 2) "
         + std::string(bottom) + ")" + " (padShape (layerType Signal) " + std::string(inner) + "))";
}

// Zero by zero stands for no copper on that layer. With it on the outer layers the size falls back
// to the inner shape, 1.5 mm giving 590, and without that to the drill, 1 mm giving 393.
constexpr const char* kNone = "(padShapeType Ellipse) (shapeWidth 0) (shapeHeight 0)";
// Unequal sides make a swap of width and height visible: 393 by 787.
constexpr const char* kRect = "(padShapeType Rect) (shapeWidth 1) (shapeHeight 2)";

class PadTest : public testing::TestWithParam<PadCase> {};

// The case's pad text lands directly after the style reference, so it has to bring the pt item
// itself and may add a rotation or a flip. There is just one pad, so the first Sh line found is
// the one under test.
TEST_P(PadTest, APadGetsItsShapeSizeDrillLayersAndPlace) {
  const PadCase& c = GetParam();
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(c.style + R"lia(
  (patternDefExtended "C"
    (patternGraphicsDef (patternGraphicsNameDef "Primary")
      (multiLayer (pad (padNum 1) (padStyleRef "P") )lia"
                                 + c.pad + R"lia( (defaultPinDes "1")))
    )
  )
)lia")));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  EXPECT_EQ(Block(run.Mod(), "Sh ", "Po "), test::Crlf(c.block));
  // Comparing two booleans checks both directions, so a needless message fails a case as surely as
  // a lost one.
  EXPECT_EQ(run.LogText().find("не имеет размеров") != std::string::npos, c.logged)
      << run.LogText();
}

// The layer masks add up: top alone is 00888000, bottom alone 00440001, and both sides give their
// union, 00CC8001. Flipping a one-sided pad exchanges the first two. The pad with no size at all
// is still written, but without an At line. In the offset case, 0.5 mm along the pad's X turned by
// 90 degrees points up, so the hole is at (1, 2.5) mm, written 393 -984. The copper's offset from
// the hole is -0.5 mm, or -196.85, truncated towards zero to -196.
INSTANTIATE_TEST_SUITE_P(
    Styles,
    PadTest,
    testing::Values(
        PadCase{"plated_round",
                Style("0.8",
                      "(padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6)",
                      "(padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6)",
                      "(padShapeType Ellipse) (shapeWidth 1.6) (shapeHeight 1.6)"),
                "(pt 0 0)",
                "Sh \"1\" C 629 629 0 0 0\nDr 314 0 0\nAt STD N 00E0FFFF\nNe 0 \"\"\nPo 0 0\n"},
        PadCase{"oval_of_two_sizes",
                Style("0.8",
                      "(padShapeType Oval) (shapeWidth 1.6) (shapeHeight 2.4)",
                      "(padShapeType Oval) (shapeWidth 1.6) (shapeHeight 2.4)",
                      "(padShapeType Oval) (shapeWidth 1.6) (shapeHeight 2.4)"),
                "(pt 0 0)",
                "Sh \"1\" O 629 944 0 0 0\nDr 314 0 0\nAt STD N 00E0FFFF\nNe 0 \"\"\nPo 0 0\n"},
        PadCase{"unplated_hole",
                Style("2.0) (isHolePlated False",
                      "(padShapeType MtHole) (shapeWidth 2) (shapeHeight 2)",
                      "(padShapeType MtHole) (shapeWidth 2) (shapeHeight 2)",
                      "(padShapeType MtHole) (shapeWidth 2) (shapeHeight 2)"),
                "(pt 0 0)",
                "Sh \"1\" C 787 787 0 0 0\nDr 787 0 0\nAt HOLE N 00E0FFFF\nNe 0 \"\"\nPo 0 0\n"},
        PadCase{"top_surface", Style("0", kRect, kNone, kNone), "(pt 0 0)",
                "Sh \"1\" R 393 787 0 0 0\nDr 0 0 0\nAt SMD N 00888000\nNe 0 \"\"\nPo 0 0\n"},
        PadCase{"top_surface_flipped", Style("0", kRect, kNone, kNone), "(pt 0 0) (isFlipped True)",
                "Sh \"1\" R 393 787 0 0 0\nDr 0 0 0\nAt SMD N 00440001\nNe 0 \"\"\nPo 0 0\n"},
        // The top shape of a bottom-only pad is 0 x 0, which KiCad drops.
        PadCase{"bottom_only",
                Style("0", kNone, "(padShapeType RndRect) (shapeWidth 1) (shapeHeight 2)", kNone),
                "(pt 0 0)",
                "Sh \"1\" R 393 787 0 0 0\nDr 0 0 0\nAt SMD N 00440001\nNe 0 \"\"\nPo 0 0\n"},
        PadCase{"bottom_only_flipped",
                Style("0", kNone, "(padShapeType RndRect) (shapeWidth 1) (shapeHeight 2)", kNone),
                "(pt 0 0) (isFlipped True)",
                "Sh \"1\" R 393 787 0 0 0\nDr 0 0 0\nAt SMD N 00888000\nNe 0 \"\"\nPo 0 0\n"},
        PadCase{"both_sides", Style("0", kRect, kRect, kNone), "(pt 0 0)",
                "Sh \"1\" R 393 787 0 0 0\nDr 0 0 0\nAt SMD N 00CC8001\nNe 0 \"\"\nPo 0 0\n"},
        PadCase{
            "size_from_inner",
            Style("0.8", kNone, kNone, "(padShapeType Ellipse) (shapeWidth 1.5) (shapeHeight 1.5)"),
            "(pt 0 0)",
            "Sh \"1\" C 590 590 0 0 0\nDr 314 0 0\nAt STD N 00E0FFFF\nNe 0 \"\"\nPo 0 0\n"},
        PadCase{"size_from_drill", Style("1", kNone, kNone, kNone), "(pt 0 0)",
                "Sh \"1\" C 393 393 0 0 0\nDr 393 0 0\nAt STD N 00E0FFFF\nNe 0 \"\"\nPo 0 0\n"},
        PadCase{"no_size_at_all", Style("0", kNone, kNone, kNone), "(pt 0 0)",
                "Sh \"1\" C 0 0 0 0 0\nDr 0 0 0\nNe 0 \"\"\nPo 0 0\n", true},
        // The hole lies 0.5 mm off the copper's centre along the pad's own X, which is turned
        // by 90°: KiCad places the pad at its hole and moves the copper back by the offset.
        PadCase{"hole_offset_turns_with_the_pad",
                Style("0.8) (holeOffset 0.5 0", kRect, kRect, kRect), "(pt 1 2) (rotation 90.0)",
                "Sh \"1\" R 393 787 0 0 900\nDr 314 -196 0\nAt STD N 00E0FFFF\nNe 0 \"\"\n"
                "Po 393 -984\n"}),
    test::CaseName{});

TEST(ModuleLibraryTest, EveryGraphicOfEveryCheckedCellIsAModuleInCollectionOrder) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(R"lia(
  (patternDefExtended "SO8"
    (patternGraphicsDef (patternGraphicsNameDef "Normal")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1))))
    (patternGraphicsDef (patternGraphicsNameDef "Wide")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 2 0) (width 0.1))))
  )
  (patternDefExtended "SKIPPED"
    (patternGraphicsDef (patternGraphicsNameDef "Normal")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1))))
  )
  (patternDefExtended "SOT"
    (patternGraphicsDef (patternGraphicsNameDef "Normal")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1))))
  )
)lia")));
  // Index 1 is the pattern SKIPPED, counting from zero in library order. The choice has to be made
  // before Run, which reads it.
  run.selection.cells[1] = false;
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  EXPECT_EQ(Block(run.Mod(), "$INDEX", "$EndINDEX"),
            test::Crlf("$INDEX\nSO8.Normal\nSO8.Wide\nSOT.Normal\n$EndINDEX\n"));
  std::string modules;
  // Eight is the length of "$MODULE ", and the name ends at the carriage return. For SO8.Normal
  // the return stands 18 characters after the match, leaving 10. $EndMODULE does not match, as its
  // dollar sign is not followed by MODULE.
  for (std::size_t at = run.Mod().find("$MODULE "); at != std::string::npos;
       at = run.Mod().find("$MODULE ", at + 1)) {
    modules += run.Mod().substr(at + 8, run.Mod().find('\r', at) - at - 8) + ";";
  }
  EXPECT_EQ(modules, "SO8.Normal;SO8.Wide;SOT.Normal;");
  EXPECT_NE(run.LogText().find("1:\t1:\tSO8.Normal\r\n2:\t2:\tSO8.Wide\r\n3:\t3:\tSOT.Normal\r\n"),
            std::string::npos)
      << run.LogText();
  // SO8 gives two modules but moves the progress once, so the steps differ from the three modules
  // in the closing text.
  EXPECT_EQ(run.progress.steps, 2) << "one step per checked cell";
  EXPECT_NE(run.closingText.find("модулей - 3."), std::string::npos);
}

struct LayerCase {
  const char* name;
  int pcadLayer;
  int kicadLayer;
};

class ModuleLayerTest : public testing::TestWithParam<LayerCase> {};

// The layer is the last number of the DS line; the rest stays the same for the whole table.
TEST_P(ModuleLayerTest, ItemsLandOnTheKicadLayerOfTheirLibraryLayer) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(
      "(patternDefExtended \"C\" (patternGraphicsDef "
      "(patternGraphicsNameDef \"Primary\") (layerContents (layerNumRef "
      + std::to_string(GetParam().pcadLayer) + ") (line (pt 0 0) (pt 1 0) (width 0.1)))))")));
  // With these settings on, a fixed width replaces the library's on silk and assembly layers, as
  // the 78 and 9 in WritesACellGraphicWhole show. Off, 0.1 mm is written as 39, so one expected
  // line serves all layers.
  run.settings.SetFlag(FlagSetting::KI_OnLineSilkDef, false);
  run.settings.SetFlag(FlagSetting::KI_OnLineAssyDef, false);
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  EXPECT_EQ(Block(run.Mod(), "DS ", "DS "),
            "DS 0 0 393 0 39 " + std::to_string(GetParam().kicadLayer) + "\r\n");
}

// Layers 12 and 255 have no KiCad layer of their own and land on 24, together with the top
// assembly layer 10.
INSTANTIATE_TEST_SUITE_P(Layers,
                         ModuleLayerTest,
                         testing::Values(LayerCase{"top", 1, 15},
                                         LayerCase{"bottom", 2, 0},
                                         LayerCase{"board", 3, 27},
                                         LayerCase{"top_mask", 4, 23},
                                         LayerCase{"bottom_mask", 5, 22},
                                         LayerCase{"top_silk", 6, 21},
                                         LayerCase{"bottom_silk", 7, 20},
                                         LayerCase{"top_paste", 8, 19},
                                         LayerCase{"bottom_paste", 9, 18},
                                         LayerCase{"top_assy", 10, 24},
                                         LayerCase{"bottom_assy", 11, 25},
                                         LayerCase{"user", 12, 24},
                                         LayerCase{"last", 255, 24}),
                         test::CaseName{});

// KiCad keeps one reference and one value per footprint: a second RefDes or Type is a free text.
TEST(ModuleLibraryTest, AttributesBecomeTheirTextKinds) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(R"lia(
  (patternDefExtended "C"
    (patternGraphicsDef (patternGraphicsNameDef "Primary")
      (layerContents (layerNumRef 6)
        (attr "RefDes" "R1" (textStyleRef "S"))
        (attr "Type" "T1" (textStyleRef "S"))
        (attr "Package" "P" (textStyleRef "S"))
        (attr "SW_Model" "M" (textStyleRef "S"))
        (attr "Other" "O" (textStyleRef "S"))
      )
      (layerContents (layerNumRef 10)
        (attr "RefDes" "R2" (textStyleRef "S"))
        (attr "Type" "T2" (textStyleRef "S"))
      )
    )
  )
)lia")));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  std::string kinds;
  // Text lines are found by a T directly after a line end. Adding 2 skips that line end, the kind
  // runs to the first blank, and the text lies between the next two quotes, giving pieces such as
  // T0=R1. The texts used here must hold no quotes.
  for (std::size_t at = run.Mod().find("\r\nT"); at != std::string::npos;
       at = run.Mod().find("\r\nT", at + 1)) {
    const std::size_t quote = run.Mod().find('"', at);
    kinds += run.Mod().substr(at + 2, run.Mod().find(' ', at) - at - 2) + "="
             + run.Mod().substr(quote + 1, run.Mod().find('"', quote + 1) - quote - 1) + ";";
  }
  // The first RefDes and Type in library order win, here those of layer 6. Package and SW_Model
  // have kinds of their own, and other attributes share T12 with the repeats.
  EXPECT_EQ(kinds, "T0=R1;T1=T1;T2=P;T3=M;T12=O;T12=R2;T12=T2;");
}

// Numbers are given on two levels. A pattern whose filtered name is taken gets one number for all
// its graphics, so SO_8__2 also heads Вид_1, which meets nothing in SO(8). Inside the pattern,
// "Вид 1" and "Вид(1" meet again, and the later becomes Вид_1_2.
TEST(ModuleLibraryTest, ModuleNamesThatMeetAreNumberedAndTheSymbolsListThem) {
  KicadFixture run;
  ASSERT_TRUE(run.ReadUtf8(MmLibrary(R"lia(
  (patternDefExtended "SO(8)"
    (patternGraphicsDef (patternGraphicsNameDef "Primary")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1)))))
  (patternDefExtended "SO_8_"
    (patternGraphicsDef (patternGraphicsNameDef "Primary")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1))))
    (patternGraphicsDef (patternGraphicsNameDef "Вид 1")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1))))
    (patternGraphicsDef (patternGraphicsNameDef "Вид(1")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1)))))
  (compDef "P" (compHeader (numPins 0) (numParts 0) (refDesPrefix "U"))
    (attachedPattern (patternNum 1) (patternName "SO_8_") (numPads 0)))
)lia")));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  EXPECT_EQ(Block(run.Mod(), "$INDEX", "$EndINDEX"),
            test::Crlf("$INDEX\nSO_8_.Primary\nSO_8__2.Primary\nSO_8__2.Вид_1\n"
                       "SO_8__2.Вид_1_2\n$EndINDEX\n"));
  // The component names SO_8_, which is also what SO(8) is written as. The list must follow the
  // pattern itself and not the matching text, or the symbol would point to the other pattern's
  // footprint.
  EXPECT_EQ(
      Block(run.Lib(), "$FPLIST", "$ENDFPLIST"),
      test::Crlf("$FPLIST\n SO_8__2.Primary\n SO_8__2.Вид_1\n SO_8__2.Вид_1_2\n$ENDFPLIST\n"));
  EXPECT_NE(run.LogText().find("2:\t1:\tSO_8_.Primary\r\n"
                               "3:\tИмя модуля корпуса \"SO_8_\" после фильтров совпадает с именем "
                               "модуля корпуса \"SO(8)\", модули корпуса записаны под именем "
                               "\"SO_8__2\".\r\n"
                               "4:\tИмя варианта \"Вид(1\" корпуса \"SO_8_\" после фильтров "
                               "совпадает с именем варианта \"Вид 1\", вариант записан под именем "
                               "\"Вид_1_2\".\r\n"
                               "5:\t2:\tSO_8__2.Primary\r\n"),
            std::string::npos)
      << run.LogText();
}

TEST(ModuleLibraryTest, PadNamesOver49BytesAreCutAtALetterAndTheirPinsWithThem) {
  KicadFixture run;
  ASSERT_TRUE(run.ReadUtf8(MmLibrary(std::string(kThroughHole) + R"lia(
  (patternDefExtended "C"
    (patternGraphicsDef (patternGraphicsNameDef "Primary")
      (multiLayer (pad (padNum 1) (padStyleRef "TH") (pt 0 0) (defaultPinDes "Вывод питания номер один плюс")))))
  (symbolDef "G"
    (pin (pinNum 1) (pt 0 0) (rotation 180.0) (pinLength 2.5)
      (pinDes (text (pt 0 0) "1" (textStyleRef "S"))) (pinName (text (pt 0 0) "A" (textStyleRef "S")))))
  (compDef "P" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "G"))
    (attachedPattern (patternNum 1) (patternName "C") (numPads 1) (padPinMap (padNum 1) (compPinRef "1"))))
)lia")));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  // 22 letters of two bytes and four '_' make 48 bytes; one more letter would make 50.
  EXPECT_EQ(Block(run.Mod(), "Sh ", "Sh "),
            "Sh \"Вывод_питания_номер_один_п\" O 629 944 0 0 0\r\n");
  // The pin's number is the pad's cut name, not the "1" of compPin, because KiCad joins pins to
  // pads by equal names. The 2.5 mm pin grows by 1.016 to 100 mil, and its connection end lies to
  // the left, at -100.
  EXPECT_EQ(Block(run.Lib(), "X ", "X "),
            "X A Вывод_питания_номер_один_п -100 0 100 R 120 120 1 0 U\r\n");
  // The message quotes the name before filtering as well as the written one, so the pad can be
  // found in the library.
  EXPECT_NE(
      run.LogText().find("Имя КП \"Вывод питания номер один плюс\" модуля \"C.Primary\" длиннее "
                         "49 байт и записано как \"Вывод_питания_номер_один_п\".\r\n"),
      std::string::npos)
      << run.LogText();
}

}  // namespace
}  // namespace lorventa
