// The .lib file: which parts become components and how their units, fields, graphics and pins are
// written, with the mends that make KiCad read every component whole. Expected lines follow from
// the file format's rules: millimetres times 40 (the "2,5 --> 2.54" default) truncated to mils.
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

// One pin at the origin's left, a line, a RefDes attribute.
constexpr std::string_view kGate = R"lia(
  (symbolDef "G"
    (pin (pinNum 1) (pt 0 0) (rotation 180.0) (pinLength 2.5) (pinDisplay (dispPinName True))
      (pinDes (text (pt 0 0) "1" (textStyleRef "S"))) (pinName (text (pt 0 0) "A" (textStyleRef "S"))))
    (line (pt 0 0) (pt 5 0) (width 0.25))
    (attr "RefDes" "" (pt 0 5) (isVisible True) (textStyleRef "S"))
  )
)lia";

constexpr std::string_view kTwoGraphicCell = R"lia(
  (patternDefExtended "SO(8)"
    (patternGraphicsDef (patternGraphicsNameDef "Primary")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1)))
    )
    (patternGraphicsDef (patternGraphicsNameDef "Wide")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 2 0) (width 0.1)))
    )
  )
)lia";

// The part names symbol G and cell SO(8) but defines neither, so a test joins it with kGate, and
// with kTwoGraphicCell where the footprint filter matters. The no_cell case cuts out the
// attachedPattern record by its length of 66 characters, so a change to that record here needs the
// same change there.
constexpr std::string_view kOneGatePart = R"lia(
  (compDef "P(1)"
    (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0) (pinType Input))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "G"))
    (attachedPattern (patternNum 1) (patternName "SO(8)") (numPads 0))
  )
)lia";

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (std::string_view part : parts) {
    text += part;
  }
  return text;
}

TEST(SchematicLibraryTest, WritesAOneGatePartWhole) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(Join({kTwoGraphicCell, kGate, kOneGatePart}))));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  // The line from 0 to 5 mm, 0.25 wide, gives 5 * 40 = 200 and 0.25 * 40 = 10, and the RefDes
  // attribute at y 5 lands at 200. The pin's point is its body end: turned by 180 degrees and 2.5
  // mm long, it has its connection end at -100 and runs right from there for 100. The polyline has
  // unit 0, which all units share, while the pin belongs to unit 1.
  EXPECT_EQ(run.Lib(), test::Crlf("EESchema-LIBRARY Version 2.3  Date: 22.12.2026 09:30:05\n"
                                  "#\n"
                                  "# P_1_\n"
                                  "#\n"
                                  "DEF P_1_ U 0 40 Y Y 1 L N\n"
                                  "F0 \"U\" 0 200 160 H V L B\n"
                                  "$FPLIST\n"
                                  " SO_8_.Primary\n"
                                  " SO_8_.Wide\n"
                                  "$ENDFPLIST\n"
                                  "DRAW\n"
                                  "P 2 0 0 10 0 0 200 0 N\n"
                                  "X A 1 -100 0 100 R 120 120 1 0 I\n"
                                  "ENDDRAW\n"
                                  "ENDDEF\n"
                                  "\n"));
  EXPECT_NE(run.LogText().find("\r\n\tКомпоненты:\r\n1:\t1:\tP_1_\r\n"), std::string::npos)
      << run.LogText();
}

// Four gates of one symbol: the symbol's graphics once for all units, its pins once per unit.
constexpr std::string_view kQuadPart = R"lia(
  (compDef "QUAD"
    (compHeader (numPins 4) (numParts 4) (refDesPrefix "DD"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq EQ1) (pinEq 0) (pinType Input))
    (compPin "2" (pinName "A") (partNum 2) (symPinNum 1) (gateEq EQ2) (pinEq 0) (pinType Input))
    (compPin "3" (pinName "A") (partNum 3) (symPinNum 1) (gateEq EQ3) (pinEq 0) (pinType Input))
    (compPin "4" (pinName "A") (partNum 4) (symPinNum 1) (gateEq EQ4) (pinEq 0) (pinType Input))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "G"))
    (attachedSymbol (partNum 2) (altType Normal) (symbolName "G"))
    (attachedSymbol (partNum 3) (altType Normal) (symbolName "G"))
    (attachedSymbol (partNum 4) (altType Normal) (symbolName "G"))
  )
)lia";

std::string QuadPart(std::string_view eq1,
                     std::string_view eq2,
                     std::string_view eq3,
                     std::string_view eq4) {
  std::string text(kQuadPart);
  const std::pair<std::string_view, std::string_view> values[] = {
      {"EQ1", eq1},
      {"EQ2", eq2},
      {"EQ3", eq3},
      {"EQ4", eq4}
  };
  for (const auto& [key, value] : values) {
    // The search is case-sensitive, so EQ1 does not match inside gateEq or pinEq. Every key must
    // be present: for a missing one find would return npos and replace would throw
    // std::out_of_range.
    text.replace(text.find(key), key.size(), value);
  }
  return text;
}

TEST(SchematicLibraryTest, FourGatesOfOneSymbolShareTheGraphicsAndRepeatThePins) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(Join({kGate, QuadPart("1", "1", "1", "1")}))));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  // The polyline appears once, as unit 0, and the pin four times at the same place, its number and
  // its unit both going from 1 to 4. In DEF the 4 is the unit count, and the F after it marks the
  // units as interchangeable. The part has no cell, so there is no $FPLIST block.
  EXPECT_EQ(Block(run.Lib(), "DEF", "ENDDEF"), test::Crlf("DEF QUAD DD 0 40 Y Y 4 F N\n"
                                                          "F0 \"DD\" 0 200 160 H V L B\n"
                                                          "DRAW\n"
                                                          "P 2 0 0 10 0 0 200 0 N\n"
                                                          "X A 1 -100 0 100 R 120 120 1 0 I\n"
                                                          "X A 2 -100 0 100 R 120 120 2 0 I\n"
                                                          "X A 3 -100 0 100 R 120 120 3 0 I\n"
                                                          "X A 4 -100 0 100 R 120 120 4 0 I\n"
                                                          "ENDDRAW\n"
                                                          "ENDDEF\n"));
}

struct SwapCase {
  const char* name;
  std::string part;
  std::string defLine;
};

class UnitSwapTest : public testing::TestWithParam<SwapCase> {};

TEST_P(UnitSwapTest, UnitsAreInterchangeableOnlyWhenEveryGatedPinSharesOneGateEq) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(Join({kGate, GetParam().part}))));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  // The same marker for start and end makes Block return the single DEF line, which holds the swap
  // flag: F for interchangeable units, L for locked ones.
  EXPECT_EQ(Block(run.Lib(), "DEF", "DEF"), GetParam().defLine + "\r\n");
}

// Sharing a value is not enough for F. Four gates with gateEq 1 give F, but four with 0 give L, so
// zero counts as not swappable. One gate with 2 among ones locks the whole part, and a single gate
// gives L even with gateEq 1, having no other unit to swap with.
INSTANTIATE_TEST_SUITE_P(
    Parts,
    UnitSwapTest,
    testing::Values(
        SwapCase{"all_gate_eq_1", QuadPart("1", "1", "1", "1"), "DEF QUAD DD 0 40 Y Y 4 F N"},
        SwapCase{"all_gate_eq_0", QuadPart("0", "0", "0", "0"), "DEF QUAD DD 0 40 Y Y 4 L N"},
        SwapCase{"two_values", QuadPart("1", "1", "2", "1"), "DEF QUAD DD 0 40 Y Y 4 L N"},
        SwapCase{"one_gate", std::string(kOneGatePart), "DEF P_1_ U 0 40 Y Y 1 L N"}),
    test::CaseName{});

struct RefusalCase {
  const char* name;
  std::string part;
  bool checked;
  std::string logLine;  // empty: no line at all
};

class RefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, ARefusedOrUncheckedPartLeavesOnlyItsLine) {
  const RefusalCase& c = GetParam();
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(Join({kGate, c.part}))));
  // By default parts without a cell are written, as QUAD is, and so are parts without gates. Both
  // permissions are withdrawn here, or the no_cell and no_gate cases would be exported instead of
  // refused.
  run.settings.SetFlag(FlagSetting::KI_CompWOMod, false);
  run.settings.SetFlag(FlagSetting::KI_CompWOSymbol, false);
  run.selection.parts[0] = c.checked;
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  EXPECT_EQ(run.Lib(), "EESchema-LIBRARY Version 2.3  Date: 22.12.2026 09:30:05\r\n");
  // The expected text runs from one heading to the next, which leaves no room for a second
  // message. With an empty logLine the headings must follow each other directly. The messages
  // quote the name as read, P(1), not the filtered P_1_.
  const std::string section = "\r\n\tКомпоненты:\r\n" + c.logLine + "\r\n\tМодули:\r\n";
  EXPECT_NE(run.LogText().find(section), std::string::npos) << run.LogText();
  EXPECT_NE(run.closingText.find("компонентов - 0;"), std::string::npos);
  // One step per checked part, written or refused, and one per checked cell.
  EXPECT_EQ(run.progress.steps, (c.checked ? 1 : 0) + static_cast<int>(run.library.cells.size()));
}

// SHARED has a pin with partNum -1 and no cell either, yet only the shared-pin message is
// expected, so that check comes before the one for a cell. NOGATE brings its own cell C, which
// leaves the missing symbol as the only ground for refusal. In no_cell the 66 characters reach to
// the closing bracket of the attachedPattern record, so the brackets of the compDef stay balanced.
INSTANTIATE_TEST_SUITE_P(
    Rules,
    RefusalTest,
    testing::Values(
        RefusalCase{"shared_pin_first_even_without_a_cell",
                    R"lia((compDef "SHARED" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
                         (compPin "1" (pinName "A") (partNum -1) (symPinNum 1) (gateEq 0) (pinEq 0))))lia",
                    true,
                    "1:\tКомпонент \"SHARED\" содержит пин, общий для двух или более вентилей. "
                    "Компонент не будет сконвертирован.\r\n"},
        RefusalCase{"no_cell",
                    std::string(kOneGatePart)
                        .replace(std::string(kOneGatePart).find("(attachedPattern"), 66, ""),
                    true,
                    "1:\tКомпонент \"P(1)\" не имеет корпуса, в настройках такие компоненты "
                    "выводить запрещено.\r\n"},
        RefusalCase{
            "no_gate",
            R"lia((patternDefExtended "C" (patternGraphicsDef (patternGraphicsNameDef "Primary")
                         (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1)))))
                       (compDef "NOGATE" (compHeader (numPins 0) (numParts 0) (refDesPrefix "U"))
                         (attachedPattern (patternNum 1) (patternName "C") (numPads 0))))lia",
            true,
            "1:\tКомпонент \"NOGATE\" не имеет ни одного УГО, в настройках такие "
            "компоненты выводить запрещено.\r\n"},
        RefusalCase{"unchecked", std::string(kOneGatePart), false, ""}),
    test::CaseName{});

// A 2.54 mm pin at 0° whose connection end lies at the origin, and a line from the origin.
constexpr std::string_view kLongPinGate = R"lia(
  (symbolDef "L"
    (pin (pinNum 1) (pt -2.54 0) (rotation 0.0) (pinLength 2.54)
      (pinDes (text (pt 0 0) "1" (textStyleRef "S"))) (pinName (text (pt 0 0) "A" (textStyleRef "S"))))
    (line (pt 0 0) (pt 5 0) (width 0.25))
  )
  (compDef "LP"
    (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0) (pinType Passive))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "L"))
  )
)lia";

struct PinLengthCase {
  const char* name;
  bool change;
  FlagSetting mode;
  RealSetting value;
  const char* text;
  std::string drawing;
};

class PinLengthTest : public testing::TestWithParam<PinLengthCase> {};

TEST_P(PinLengthTest, AChangedPinKeepsItsEndAtTheOriginAndTheUnitMoves) {
  const PinLengthCase& c = GetParam();
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(kLongPinGate)));
  // The off case also picks a mode and sets 5, to show that neither has an effect while this
  // switch is off.
  run.settings.SetFlag(FlagSetting::KI_OnCompPinLengthChange, c.change);
  run.settings.SetFlag(FlagSetting::KI_OnCompPinLengthFix,
                       c.mode == FlagSetting::KI_OnCompPinLengthFix);
  run.settings.SetFlag(FlagSetting::KI_OnCompPinLengthIncrement,
                       c.mode == FlagSetting::KI_OnCompPinLengthIncrement);
  run.settings.SetFlag(FlagSetting::KI_OnCompPinLengthMult,
                       c.mode == FlagSetting::KI_OnCompPinLengthMult);
  run.settings.SetRealText(c.value, c.text);
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  // The line starts at the symbol's origin, so its first point shows how far the unit moved, while
  // the pin's x must stay 0 in each case.
  EXPECT_EQ(Block(run.Lib(), "P 2", "X "), c.drawing);
}

// The pin lengths are 2.54 * 40 = 101.6, cut to 101, for off; 5 * 40 = 200 for fixed_5; 3.54 * 40
// = 141.6, cut to 141, for increment_1; and 5.08 * 40 = 203.2, cut to 203, for times_2. Each
// coordinate is cut toward zero by itself: with 5 mm the line runs from -98.4 to 101.6, written as
// -98 and 101, one mil short of its 200. Text that is not a number counts as 5 instead of leaving
// the length at 2.54.
INSTANTIATE_TEST_SUITE_P(
    Modes,
    PinLengthTest,
    testing::Values(PinLengthCase{"off", false, FlagSetting::KI_OnCompPinLengthFix,
                                  RealSetting::KI_CompPinLengthFix, "5",
                                  "P 2 0 0 10 0 0 200 0 N\r\nX A 1 0 0 101 L 120 120 1 0 P\r\n"},
                    // 5 mm: the pin grows by 2.46 mm and the whole unit moves by -2.46 mm in X.
                    PinLengthCase{"fixed_5", true, FlagSetting::KI_OnCompPinLengthFix,
                                  RealSetting::KI_CompPinLengthFix, "5",
                                  "P 2 0 0 10 -98 0 101 0 N\r\nX A 1 0 0 200 L 120 120 1 0 P\r\n"},
                    PinLengthCase{"increment_1", true, FlagSetting::KI_OnCompPinLengthIncrement,
                                  RealSetting::KI_CompPinLengthIncrement, "1",
                                  "P 2 0 0 10 -40 0 160 0 N\r\nX A 1 0 0 141 L 120 120 1 0 P\r\n"},
                    PinLengthCase{"times_2", true, FlagSetting::KI_OnCompPinLengthMult,
                                  RealSetting::KI_CompPinLengthMult, "2",
                                  "P 2 0 0 10 -101 0 98 0 N\r\nX A 1 0 0 203 L 120 120 1 0 P\r\n"},
                    PinLengthCase{"not_a_number_is_5", true, FlagSetting::KI_OnCompPinLengthFix,
                                  RealSetting::KI_CompPinLengthFix, "пять",
                                  "P 2 0 0 10 -98 0 101 0 N\r\nX A 1 0 0 200 L 120 120 1 0 P\r\n"}),
    test::CaseName{});

std::string OnePinSymbol(std::string_view rotation) {
  std::string text = R"lia(
  (symbolDef "R"
    (pin (pinNum 1) (pt 0 0) (rotation ROT) (pinLength 2.5)
      (pinDes (text (pt 0 0) "1" (textStyleRef "S"))) (pinName (text (pt 0 0) "A" (textStyleRef "S"))))
  )
  (compDef "RP"
    (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0) (pinType Output))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "R"))
  )
)lia";
  text.replace(text.find("ROT"), 3, rotation);
  return text;
}

struct QuadrantCase {
  const char* name;
  const char* rotation;
  char letter;
};

class PinQuadrantTest : public testing::TestWithParam<QuadrantCase> {};

// The letter is the direction from the connection end back to the body, so it is opposite to the
// rotation. At 0 degrees the end lies to the right of the body and the pin runs left, L; at 90 it
// lies above the body and the pin runs down, D.
TEST_P(PinQuadrantTest, APinRunsTowardTheBodyFromItsConnectionEnd) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(OnePinSymbol(GetParam().rotation))));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  const std::string pin = Block(run.Lib(), "X ", "X ");
  ASSERT_GE(pin.size(), 20u) << run.Lib();
  // "X A 1 x y 100 Q ...": the letter follows the length.
  EXPECT_NE(pin.find(std::string(" 100 ") + GetParam().letter + " 120 120 1 0 O"),
            std::string::npos)
      << pin;
}

// A boundary belongs to the quarter that begins there: 44.9 is still L but 45 is D, 135 is R, 225
// is U, and 315 is L again, so L covers 315 up to 45 across zero.
INSTANTIATE_TEST_SUITE_P(Rotations,
                         PinQuadrantTest,
                         testing::Values(QuadrantCase{"r0", "0.0", 'L'},
                                         QuadrantCase{"r44_9", "44.9", 'L'},
                                         QuadrantCase{"r45", "45.0", 'D'},
                                         QuadrantCase{"r90", "90.0", 'D'},
                                         QuadrantCase{"r135", "135.0", 'R'},
                                         QuadrantCase{"r180", "180.0", 'R'},
                                         QuadrantCase{"r225", "225.0", 'U'},
                                         QuadrantCase{"r270", "270.0", 'U'},
                                         QuadrantCase{"r315", "315.0", 'L'}),
                         test::CaseName{});

// Arcs over 90° go as two halves, each from its own start to its own end: KiCad draws a legacy
// arc record over 180° as its complement, and a half that carried the whole arc's points would
// be drawn as the whole arc.
TEST(SchematicLibraryTest, ArcsOverNinetyDegreesGoAsTwoHalvesWithTheirOwnPoints) {
  KicadFixture run;
  // The compPin has no counterpart in ARCS and yields no pin record, but it is needed: it makes
  // unit 1 a gated unit, and a part without gates gets no graphics.
  ASSERT_TRUE(run.Read(MmLibrary(R"lia(
  (symbolDef "ARCS"
    (arc (pt 0 0) (radius 2.5) (startAngle 0.0) (sweepAngle 90.0) (width 0.25))
    (arc (pt 0 0) (radius 2.5) (startAngle 0.0) (sweepAngle 180.0) (width 0.25))
    (arc (pt 0 0) (radius 2.5) (startAngle 270.0) (sweepAngle 180.0) (width 0.25))
  )
  (compDef "AP"
    (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "ARCS"))
  )
)lia")));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  // Angles are in tenths of a degree, and 2.5 mm gives the radius 100. Exactly 90 degrees still
  // goes as one record. The sweep from 0 to 180 splits at 90, so its first half ends and its
  // second starts at 0 100. The sweep from 270 begins at -900 rather than 2700, which keeps each
  // start below its end: -900 to 0 runs from 0 -100 to 100 0, and 0 to 900 goes on from there.
  EXPECT_EQ(Block(run.Lib(), "A ", "ENDDRAW"),
            test::Crlf("A 0 0 100 0 900 0 0 10 N 100 0 0 100\n"
                       "A 0 0 100 0 900 0 0 10 N 100 0 0 100\n"
                       "A 0 0 100 900 1800 0 0 10 N 0 100 -100 0\n"
                       "A 0 0 100 -900 0 0 0 10 N 0 -100 100 0\n"
                       "A 0 0 100 0 900 0 0 10 N 100 0 0 100\n"
                       "ENDDRAW\n"));
}

TEST(SchematicLibraryTest, FieldsReadVerticallyFrom45To275AndTextsKeepTheirAngle) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(R"lia(
  (symbolDef "T"
    (attr "RefDes" "" (pt 1 2) (rotation 180.0) (isVisible True) (justify UpperRight) (textStyleRef "S"))
    (attr "Note" "n" (pt 0 0) (rotation 276.0) (isVisible False) (justify Center) (textStyleRef "S"))
    (text (pt 1 1) "half" (rotation 180.0) (textStyleRef "S") (justify Center))
    (text (pt 1 1) "hidden" (textStyleRef "S") (isVisible False))
  )
  (compDef "TP"
    (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "T"))
  )
)lia")));
  // With the forced heights on, the reference would be 160 and the text 120; with them off both
  // come out as 100. The height of other attributes is not switched off, which is why F4 still has
  // 120.
  run.settings.SetFlag(FlagSetting::KI_OnCompRefDesHeightDef, false);
  run.settings.SetFlag(FlagSetting::KI_OnCompTextHeightDef, false);
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  // The reference at 180 degrees reads vertically, V, while the note at 276 is just past the range
  // and reads H. The next letter is the visibility, V or I, followed by the justification, with
  // UpperRight as R T. An attribute without a fixed role starts at F4, because F0 to F3 belong to
  // reference, value, footprint and datasheet, and it carries its own name at the end.
  EXPECT_EQ(Block(run.Lib(), "F0", "DRAW"), test::Crlf("F0 \"U\" 40 80 100 V V R T\n"
                                                       "F4 \"n\" 0 0 120 H I C C \"Note\"\n"
                                                       "DRAW\n"));
  EXPECT_EQ(Block(run.Lib(), "T ", "T "), "T 1800 40 40 100 0 0 0 \"half\" Normal 0 C C\r\n");
  // The T record has a flag for hidden texts, but a hidden text is left out altogether instead of
  // being written with it.
  EXPECT_EQ(run.Lib().find("hidden"), std::string::npos);
}

// Without a gated pin: one unit (KiCad reads 0 as 1), no fields, no graphics, only the hidden
// power pins in a row below the origin.
TEST(SchematicLibraryTest, APartWithoutGatesHasOneUnitAndOnlyItsPowerPins) {
  KicadFixture run;
  // The pins have partNum 0, so no unit is gated. Symbol G is attached all the same, to show that
  // its line and its RefDes attribute are then not written.
  ASSERT_TRUE(run.Read(MmLibrary(Join({kGate, R"lia(
  (compDef "PWR"
    (compHeader (numPins 3) (numParts 0) (refDesPrefix "U"))
    (compPin "7" (pinName "GND") (partNum 0) (symPinNum 1) (gateEq 0) (pinEq 0) (pinType Power))
    (compPin "8" (partNum 0) (symPinNum 2) (gateEq 0) (pinEq 0) (pinType Power))
    (compPin "14" (pinName "VCC") (partNum 0) (symPinNum 3) (gateEq 0) (pinEq 0) (pinType Power))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "G"))
  )
)lia"}))));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  // The two N after 40 switch off pin numbers and pin names, and numParts 0 is raised to 1. Pin 8
  // has no name and is not written. The others get unit 0, so they belong to the part as a whole,
  // type W for power input, and a closing N that hides them.
  EXPECT_EQ(Block(run.Lib(), "DEF", "ENDDEF"), test::Crlf("DEF PWR U 0 40 N N 1 F N\n"
                                                          "DRAW\n"
                                                          "X GND 7 200 -200 100 U 50 50 0 0 W N\n"
                                                          "X VCC 14 400 -200 100 U 50 50 0 0 W N\n"
                                                          "ENDDRAW\n"
                                                          "ENDDEF\n"));
}

struct HeightCase {
  const char* name;
  bool grid;
  int hkpUnitIndex;
  std::string refDesSize;
};

class ForcedHeightTest : public testing::TestWithParam<HeightCase> {};

// The height settings are millimetres whatever the Expedition unit says.
TEST_P(ForcedHeightTest, AForcedHeightScalesAsTheSymbols) {
  const HeightCase& c = GetParam();
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(Join({kGate, kOneGatePart}))));
  run.library.hkpUnitIndex = c.hkpUnitIndex;
  run.settings.SetChoice(ChoiceSetting::MG_Units, c.hkpUnitIndex);
  run.settings.SetFlag(FlagSetting::KI_P2_5__2_54, c.grid);
  // The comma must be read as a decimal point: a value cut off at the comma would be 1 mm, about
  // 40 mils instead of 50.
  run.settings.SetRealText(RealSetting::KI_CompRefDesHeightDef, "1,27");
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  // The size is 50 on both scales: 1.27 * 40 = 50.8 is cut to 50, and 1.27 / 0.0254 is exactly 50.
  // The position tells the scales apart: 5 mm is 200 on the grid but 196.85, cut to 196, in exact
  // mils.
  EXPECT_EQ(Block(run.Lib(), "F0", "F0"),
            "F0 \"U\" 0 " + std::string(c.grid ? "200 " : "196 ") + c.refDesSize + " H V L B\r\n");
}

INSTANTIATE_TEST_SUITE_P(Units,
                         ForcedHeightTest,
                         testing::Values(HeightCase{"grid_mm", true, 0, "50"},
                                         HeightCase{"grid_mil", true, 2, "50"},
                                         HeightCase{"grid_inch", true, 3, "50"},
                                         HeightCase{"exact_mm", false, 0, "50"},
                                         HeightCase{"exact_micrometres", false, 1, "50"}),
                         test::CaseName{});

// The mends of the names, pins, fields and shapes that KiCad would otherwise refuse or lose.
TEST(SchematicLibraryTest, NamesPinsFieldsAndShapesComeThroughWhole) {
  KicadFixture run;
  // Gate 1 has a pin name with a blank, an empty number and name, an overlong number, and pin 9
  // that points to a symbol pin M lacks. Gate 2 names a symbol that is not in the library.
  // Reference, Footprint and Datasheet are user attributes with names KiCad reserves, while
  // DataSheet with a capital S fills the real datasheet field.
  ASSERT_TRUE(run.ReadUtf8(MmLibrary(R"lia(
  (symbolDef "M"
    (pin (pinNum 1) (pt 0 0) (rotation 180.0) (pinLength 2.5)
      (pinDes (text (pt 0 0) "1" (textStyleRef "S"))) (pinName (text (pt 0 0) "IN 1" (textStyleRef "S"))))
    (pin (pinNum 2) (pt 0 -2.5) (rotation 180.0) (pinLength 2.5)
      (pinDes (text (pt 0 0) "2" (textStyleRef "S"))) (pinName (text (pt 0 0) "B" (textStyleRef "S"))))
    (pin (pinNum 3) (pt 0 -5) (rotation 180.0) (pinLength 2.5)
      (pinDes (text (pt 0 0) "3" (textStyleRef "S"))) (pinName (text (pt 0 0) "C" (textStyleRef "S"))))
    (poly (pt 0 0) (pt 1 0) (pt 0 1))
    (attr "Type" "" (pt 0 -7.5) (isVisible True) (textStyleRef "S"))
    (attr "Value" "1k" (pt 0 0) (textStyleRef "S"))
    (text (pt 0 0) "a \"q\" \\ b" (textStyleRef "S"))
  )
  (compDef "Блок А/Б"
    (compHeader (numPins 4) (numParts 2) (refDesPrefix "D D"))
    (compPin "Вывод 1" (pinName "IN 1") (partNum 1) (symPinNum 1) (gateEq 0) (pinEq 0) (pinType Input))
    (compPin "" (pinName "") (partNum 1) (symPinNum 2) (gateEq 0) (pinEq 0) (pinType Input))
    (compPin "ОченьДлинныйНомерВыводаБольше" (pinName "C") (partNum 1) (symPinNum 3) (gateEq 0) (pinEq 0))
    (compPin "9" (pinName "Z") (partNum 1) (symPinNum 9) (gateEq 0) (pinEq 0))
    (compPin "10" (pinName "Y") (partNum 2) (symPinNum 1) (gateEq 0) (pinEq 0))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "M"))
    (attachedSymbol (partNum 2) (altType Normal) (symbolName "НЕТ ТАКОГО"))
    (attr "Reference" "r" (textStyleRef "S"))
    (attr "Footprint" "f" (textStyleRef "S"))
    (attr "Datasheet" "d" (textStyleRef "S"))
    (attr "DataSheet" "http://x" (textStyleRef "S"))
    (attr "Примечание" "a\"b\\c" (textStyleRef "S"))
    (attr "Примечание" "второе" (textStyleRef "S"))
  )
)lia")));
  // Blanks become underscores because the records are split at blanks, and an empty pin number or
  // name is written as ~. The poly of three points repeats its first one to close, hence P 4, and
  // has unit 1 because the two units do not share a symbol. Type becomes F1 with the component's
  // name. Value turns into Value_1, and the second Примечание gets _1 as well. The symbol has no
  // RefDes attribute, so there is no F0, although DEF has the prefix.
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  const std::string lib = Cp1251ToUtf8(Utf8ToCp1251(run.Lib()));
  ASSERT_EQ(lib, run.Lib()) << "the .lib is UTF-8";
  // Library strings keep P-CAD's own backslashes; KiCad must read them back byte for byte.
  EXPECT_EQ(Block(lib, "#", "ENDDEF"), test::Crlf(R"lia(#
# Блок_А_Б
#
DEF Блок_А_Б D_D 0 40 Y N 2 L N
F1 "Блок_А_Б" 0 -300 120 H V L B
F4 "1k" 0 0 120 H V L B "Value_1"
F5 "r" 0 0 120 H I L B "Reference_1"
F6 "f" 0 0 120 H I L B "Footprint_1"
F7 "d" 0 0 120 H I L B "Datasheet_1"
F3 "http://x" 0 0 120 H I L B
F8 "a\\\"b\\\\c" 0 0 120 H I L B "Примечание"
F9 "второе" 0 0 120 H I L B "Примечание_1"
DRAW
P 4 1 0 0 0 0 40 0 0 40 0 0 F
T 0 0 0 120 0 1 0 "a \\\"q\\\" \\\\ b" Normal 0 L B
X IN_1 Вывод_1 -100 0 100 R 120 120 1 0 I
X ~ ~ -100 -100 100 R 120 120 1 0 I
X C ОченьДлинныйНомерВыводаБ -100 -200 100 R 120 120 1 0 U
ENDDRAW
ENDDEF
)lia"));
  const std::string log = run.LogText();
  // A Cyrillic letter takes two bytes in UTF-8. Twenty-four letters are 48 bytes and a
  // twenty-fifth would make 50, over the limit of 49, so the cut falls between letters and leaves
  // no half character.
  EXPECT_NE(log.find("Номер пина \"ОченьДлинныйНомерВыводаБольше\" компонента \"Блок_А_Б\" длиннее "
                     "49 байт и записан как \"ОченьДлинныйНомерВыводаБ\".\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Пин \"9\" вентиля 1 компонента \"Блок_А_Б\" не соответствует ни одному "
                     "пину УГО и не записан.\r\n"),
            std::string::npos)
      << log;
  // Here the whole symbol of gate 2 is missing. Its pin is reported in the same words as a single
  // unmatched pin, and DEF still counts 2 units.
  EXPECT_NE(log.find("Пин \"10\" вентиля 2 компонента \"Блок_А_Б\" не соответствует ни одному "
                     "пину УГО и не записан.\r\n"),
            std::string::npos)
      << log;
}

TEST(SchematicLibraryTest, PartsWhoseNamesMeetAfterTheFiltersGetNumberedNames) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(Join({kGate, R"lia(
  (compDef "SO(8)" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "G")))
  (compDef "SO_8_" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "G")))
  (compDef "SO 8 " (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "G")))
)lia"}))));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  std::string defs;
  // The blank in the search text keeps ENDDEF, which is followed by a line end, out of the
  // matches. Going on from at + 1 gets past the record just found, without which the loop would
  // not end.
  for (std::size_t at = run.Lib().find("DEF "); at != std::string::npos;
       at = run.Lib().find("DEF ", at + 1)) {
    defs += run.Lib().substr(at, run.Lib().find(' ', at + 4) - at) + ";";
  }
  EXPECT_EQ(defs, "DEF SO_8_;DEF SO_8__2;DEF SO_8__3;");
  EXPECT_NE(run.LogText().find("1:\t1:\tSO_8_\r\n"
                               "2:\tИмя компонента \"SO_8_\" после фильтров совпадает с именем "
                               "компонента \"SO(8)\", компонент записан под именем \"SO_8__2\".\r\n"
                               "3:\t2:\tSO_8__2\r\n"
                               "4:\tИмя компонента \"SO 8 \" после фильтров совпадает с именем "
                               "компонента \"SO(8)\", компонент записан под именем \"SO_8__3\".\r\n"
                               "5:\t3:\tSO_8__3\r\n"),
            std::string::npos)
      << run.LogText();
}

}  // namespace
}  // namespace lorventa
