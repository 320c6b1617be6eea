// The .p file: one part type per checked part with its decals, gates, signal pins and pin map.
#include "export/pads/PadsTestSupport.h"
#include "support/CaseName.h"

#include <utility>
#include <vector>

namespace lorventa::pads {
namespace {

// One row of a pin table. Tests fill it by position with brace lists, so the order of the members
// must not change, and the defaults let a row stop early. A slot of kNoIndex refers to no symbol.
struct PinSpec {
  std::string pinDes;
  std::string pinName;
  int partNum = 0;
  int symPinNum = 0;
  int gateEq = 0;
  int pinEq = 0;
  std::string pinType;
  int padNum = 0;
  std::array<int, kSymbolSlots> symbolRefs{kNoIndex, kNoIndex, kNoIndex, kNoIndex};
};

class PartTypesTest : public PadsExportTest {
 protected:
  // Pins are appended, so the order of the calls is the collection order. Signal pins are written
  // in that order, and a gate takes its gateEq from the last of its pins.
  void AddPin(int part, const PinSpec& spec) {
    PartPin& pin = library.partPins.emplace_back();
    pin.key = part;
    pin.pinDes = spec.pinDes;
    pin.pinName = spec.pinName;
    pin.partNum = spec.partNum;
    pin.symPinNum = spec.symPinNum;
    pin.gateEq = spec.gateEq;
    pin.pinEq = spec.pinEq;
    pin.pinType = spec.pinType;
    pin.padNum = spec.padNum;
    pin.symbolRefs = spec.symbolRefs;
  }
  // Only the part types: no decal is written, so the log holds only the part types' lines.
  ExportResult ExportPartTypes() {
    // The parts' marks are left alone, so a test may set them beforehand. Unchecked cells and
    // symbols still lend their names to the part types; they just get no decals of their own.
    selection.Grow(library);
    selection.cells.assign(library.cells.size(), false);
    selection.symbols.assign(library.symbols.size(), false);
    return Export();
  }
};

TEST_F(PartTypesTest, WritesDecalsGatesSignalPinsAndPinMap) {
  settings.SetFlag(FlagSetting::PS_OnPartAttrUp, true);
  // Both graphics are decals of the part, joined by a colon in its header as SO8.Normal:SO8.Wide.
  // Their pads 1 to 8 match the pin designators, so the part needs no pin map.
  const int so8 = AddCell("SO8", {"Normal", "Wide"});
  const ItemKey normal = Slot(so8, 0, kPadLayer);
  for (int pad = 1; pad <= 8; ++pad) {
    AddPad(normal, pad, 0, 0, 0);
    AddPad(Slot(so8, 1, kPadLayer), pad, 0, 0, 0);
  }
  const int cell2 = AddCell("CELL2", {"G"});
  const ItemKey g = Slot(cell2, 0, kPadLayer);
  // Designators that are not the pads' numbers force a pin map. Pad 3 has no pin in the part and
  // enters the map under its own designator, giving "+ - NC ".
  AddPad(g, 1, 0, 0, 0).pinDes = "+";
  AddPad(g, 2, 0, 0, 0).pinDes = "-";
  AddPad(g, 3, 0, 0, 0).pinDes = "NC";
  AddSymbol("OPAMP");
  AddSymbol("OPAMP DM");
  AddSymbol("BATT");

  const int lm = AddPart("LM 358", so8).index;
  library.parts[static_cast<std::size_t>(lm)].refDesPrefix = "DA";
  Attr& value = library.partAttrs.emplace_back();
  value.key = lm;
  value.name = "Value";
  // The last byte is a Cyrillic letter in CP1251 and is expected as 0xCA, so upper-casing has to
  // cover more than the Latin letters.
  value.value = "lm358\xEA";
  // Only slots 0 and 2 hold a symbol. The empty ones are passed over, so the gate line counts two
  // decals and lists OPAMP and OPAMP_DM.
  const std::array<int, kSymbolSlots> opamp{0, kNoIndex, 1, kNoIndex};
  // Within a gate the pins follow symPinNum. This row becomes "3 1 S IN+": designator, pinEq, a
  // letter for the pin type, and name.
  AddPin(lm, {"3", "IN+", 1, 1, 1, 1, "Input", 3, opamp});
  AddPin(lm, {"2", "IN-", 1, 2, 1, 1, "Input", 2, opamp});
  AddPin(lm, {"1", "OUT", 1, 3, 1, 0, "Output", 1, opamp});
  // Gate 2 in another order; its last pin in collection order gives the GATE line's gateEq.
  AddPin(lm, {"7", "OUT", 2, 3, 1, 0, "Output", 7, opamp});
  AddPin(lm, {"5", "IN+", 2, 1, 1, 1, "Input", 5, opamp});
  // An unknown pin type is written as U, like an empty one. Being the last pin of gate 2 in
  // collection order, this row also turns the gate line into "GATE 2 3 2", although the other two
  // pins have gateEq 1.
  AddPin(lm, {"6", "IN-", 2, 2, 2, 1, "Weird", 6, opamp});
  // Named pins of gate 0 belong to no gate and become signal pins, here 8 before 4 because that is
  // how they were added.
  AddPin(lm, {"8", "VCC", 0, 0, 0, 0, "Power", 8});
  AddPin(lm, {"4", "GND", 0, 0, 0, 0, "Power", 4});

  const int bat = AddPart("BAT", cell2).index;
  library.parts[static_cast<std::size_t>(bat)].refDesPrefix = "G";
  const std::array<int, kSymbolSlots> batt{2, kNoIndex, kNoIndex, kNoIndex};
  AddPin(bat, {"+", "POS", 1, 1, 1, 0, "Passive", 1, batt});
  // The gap is filled with "GATE 0 0 0", so this gate stays third and the header counts 3 gates.
  AddPin(bat, {"-", "NEG", 3, 1, 0, 0, "Passive", 2, batt});  // gate 2 is used by no pin
  AddPin(bat, {"X", "SHIELD", -1, 0, 0, 0, "", 0});           // shared by gates: a signal pin
  AddPin(bat, {"Y", "", -1, 0, 0, 0, "", 0});                 // shared and unnamed: logged
  AddPin(bat, {"Z", "", 0, 0, 0, 0, "", 0});                  // in no gate, no signal pin

  // Without a cell the header says (No_Cells), and a pin without any symbol still makes a gate,
  // with no decals and one pin.
  const int lone = AddPart("NOCELL", kNoIndex).index;
  AddPin(lone, {"1", "A", 1, 1, 0, 0, "", 0});
  AddPart("OFF", kNoIndex);
  // The marks are set before the run and kept by it, so OFF appears neither in the file nor in the
  // log.
  selection.parts = {true, true, true, false};

  ASSERT_EQ(ExportPartTypes(), ExportOutcome::Finished);
  // After the prefix the header counts attributes, gates, signal pins and map entries. LM_358 has
  // 1, 2, 2 and 0; BAT has 0, 3, 1 and 3, its one signal pin being X, since Y and Z have no name.
  EXPECT_EQ(File(".p"),
            "*PADS-LIBRARY-PART-TYPES-V2007*\r\n"
            "\r\nLM_358 SO8.Normal:SO8.Wide M DA 1 2 2 0 0 0\r\nTIMESTAMP "
                + kStamp
                + "\r\n"
                  "\"VALUE\" LM358\xCA\r\n"
                  "GATE 2 3 1\r\nOPAMP\r\nOPAMP_DM\r\n3 1 S IN+\r\n2 1 S IN-\r\n1 0 L OUT\r\n"
                  "GATE 2 3 2\r\nOPAMP\r\nOPAMP_DM\r\n5 1 S IN+\r\n6 1 U IN-\r\n7 0 L OUT\r\n"
                  "SIGPIN 8 VCC\r\nSIGPIN 4 GND\r\n"
                  "\r\nBAT CELL2.G M G 0 3 1 3 0 0\r\nTIMESTAMP "
                + kStamp
                + "\r\n"
                  "GATE 1 1 1\r\nBATT\r\n+ 0 S POS\r\n"
                  "GATE 0 0 0\r\n"
                  "GATE 1 1 0\r\nBATT\r\n- 0 S NEG\r\n"
                  "SIGPIN X SHIELD\r\n"
                  "+ - NC \r\n"
                  "\r\nNOCELL (No_Cells) M U 0 1 0 0 0 0\r\nTIMESTAMP "
                + kStamp
                + "\r\n"
                  "GATE 0 1 0\r\n1 0 U A\r\n"
                  "\r\n*END*\r\n");
  // Messages and part lines share the first number, while the second counts the parts alone. Pin Y
  // is reported because it is shared by gates, but Z, in no gate and equally unnamed, is dropped
  // silently.
  EXPECT_NE(log.MemoryText().find(Utf8ToCp1251(
                "\r\n\tКомпоненты:\r\n"
                "1:\tВ компоненте \"LM 358\" \"LM 358\" записано как \"LM_358\": поля записей "
                "PADS разделяются пробелами.\r\n"
                "2:\t1:\tLM 358\r\n"
                "3:\tВывод \"Y\" компонента \"BAT\" принадлежит нескольким вентилям и не имеет "
                "имени цепи: в PADS он не записан.\r\n"
                "4:\t2:\tBAT\r\n"
                "5:\t3:\tNOCELL\r\n")),
            std::string::npos)
      << Cp1251ToUtf8(log.MemoryText());
  EXPECT_EQ(library.partAttrs[0].value, "lm358\xEA") << "the library keeps its case";
}

TEST_F(PartTypesTest, BlanksInFieldsBecomeUnderscoresAndAreLoggedOncePerPart) {
  // The colon in the graphic's name has to go as well as the blank, because a colon separates the
  // decals of a part. The result is DIP_8.A_B.
  const int cell = AddCell("DIP 8", {"A:B"});
  AddPad(Slot(cell, 0, kPadLayer), 1, 0, 0, 0).pinDes = "P 1";
  // A tab splits a record just as a blank does, so it is replaced too and the symbol becomes S_X.
  AddSymbol("S\tX");
  const int part = AddPart("P", cell).index;
  library.parts[0].refDesPrefix = "D D";
  AddPin(part, {
                   "P 1", "A B", 1, 1, 0, 0, "", 1, {0, kNoIndex, kNoIndex, kNoIndex}
  });
  AddPin(part, {"2", "C D", 0, 0, 0, 0, "", 0});
  ASSERT_EQ(ExportPartTypes(), ExportOutcome::Finished);
  EXPECT_EQ(File(".p"), "*PADS-LIBRARY-PART-TYPES-V2007*\r\n"
                        "\r\nP DIP_8.A_B M D_D 0 1 1 1 0 0\r\nTIMESTAMP "
                            + kStamp
                            + "\r\nGATE 1 1 0\r\nS_X\r\nP_1 0 U A_B\r\nSIGPIN 2 C_D\r\nP_1 \r\n"
                              "\r\n*END*\r\n");
  // Only the first field changed is reported, here the decal name. The prefix, the symbol, the pin
  // names and the designator are altered without a message.
  EXPECT_NE(log.MemoryText().find(
                Utf8ToCp1251("1:\tВ компоненте \"P\" \"DIP 8.A:B\" записано как \"DIP_8.A_B\"")),
            std::string::npos)
      << Cp1251ToUtf8(log.MemoryText());
  // The part's own line being number 2 shows that a single message came before it.
  EXPECT_NE(log.MemoryText().find("\r\n2:\t1:\tP\r\n"), std::string::npos) << "logged once";
}

// A damaged file's gate number far beyond the part's gates and pins writes the used gates only,
// instead of billions of empty ones.
TEST_F(PartTypesTest, AnAbsurdGateNumberWritesTheUsedGatesOnly) {
  AddSymbol("S");
  const int part = AddPart("U", kNoIndex).index;
  // The message quotes this number, so it has to read "(1)" in the log.
  library.parts[0].numParts = 1;
  const std::array<int, kSymbolSlots> symbol{0, kNoIndex, kNoIndex, kNoIndex};
  AddPin(part, {"1", "A", 1, 1, 0, 0, "", 0, symbol});
  AddPin(part, {"2", "B", 2147483647, 1, 0, 0, "", 0, symbol});
  ASSERT_EQ(ExportPartTypes(), ExportOutcome::Finished);
  // The two used gates follow each other directly and the header counts 2, so pin 2 lands in the
  // second gate and its original gate number survives only in the log.
  EXPECT_EQ(File(".p"), "*PADS-LIBRARY-PART-TYPES-V2007*\r\n"
                        "\r\nU (No_Cells) M U 0 2 0 0 0 0\r\nTIMESTAMP "
                            + kStamp
                            + "\r\nGATE 1 1 0\r\nS\r\n1 0 U A\r\nGATE 1 1 0\r\nS\r\n2 0 U B\r\n"
                              "\r\n*END*\r\n");
  EXPECT_NE(log.MemoryText().find(Utf8ToCp1251(
                "1:\tУ компонента \"U\" номер вентиля 2147483647 больше числа вентилей (1) и "
                "выводов: пустые вентили не записаны.\r\n")),
            std::string::npos)
      << Cp1251ToUtf8(log.MemoryText());
}

// Pads and pins are given in collection order, and padNum is what ties a pin to its pad.
struct PinMapCase {
  const char* name;
  std::vector<std::pair<int, std::string>> pads;  // padNum, the pad's designator
  std::vector<std::pair<std::string, int>> pins;  // pinDes, padNum
  std::string map;                                // "" when no map is written
};

class PinMapTest : public PartTypesTest, public testing::WithParamInterface<PinMapCase> {};

TEST_P(PinMapTest, NamesEveryTerminalOfTheFirstDecal) {
  const PinMapCase& c = GetParam();
  const int cell = AddCell("C", {"G"});
  const ItemKey key = Slot(cell, 0, kPadLayer);
  for (const auto& [padNum, des] : c.pads) {
    AddPad(key, padNum, 0, 0, 0).pinDes = des;
  }
  const int part = AddPart("P", cell).index;
  for (const auto& [des, padNum] : c.pins) {
    // Gate 0 and an empty name keep the pin out of both the gates and the signal pins, so the
    // header varies only in its count of map entries.
    PinSpec pin;
    pin.pinDes = des;
    pin.padNum = padNum;
    AddPin(part, pin);
  }
  ASSERT_EQ(ExportPartTypes(), ExportOutcome::Finished);
  // Each map entry ends with a blank, so the blanks count the entries: "1 2 NC " has three. This
  // holds while no designator in the cases contains a blank.
  const std::size_t entries = static_cast<std::size_t>(std::count(c.map.begin(), c.map.end(), ' '));
  // When no map is due the line is missing altogether rather than left empty, and the header's
  // fourth count is 0.
  EXPECT_EQ(File(".p"), Sprintf("*PADS-LIBRARY-PART-TYPES-V2007*\r\n\r\nP C.G M U 0 0 0 %i 0 0"
                                "\r\nTIMESTAMP %s\r\n",
                                entries, kStamp)
                            + (c.map.empty() ? "" : c.map + "\r\n") + "\r\n*END*\r\n");
}

// The map is left out when each terminal's name equals its position among the pads. Pads 1, 2 and
// 5 need one because the third terminal is called 5. With two pads numbered 1, pin A names the
// first and the second falls back on its own designator, giving "A 1 ". Pin 9 has no pad and does
// not count.
INSTANTIATE_TEST_SUITE_P(
    Maps,
    PinMapTest,
    testing::Values(
        PinMapCase{
            "numbers_as_terminals", {{1, "1"}, {2, "2"}},
             {{"1", 1}, {"2", 2}},
             ""
},
        PinMapCase{"letters", {{1, "A1"}, {2, "A2"}}, {{"A1", 1}, {"A2", 2}}, "A1 A2 "},
        PinMapCase{"swapped_numbers", {{1, "1"}, {2, "2"}}, {{"2", 1}, {"1", 2}}, "2 1 "},
        PinMapCase{
            "pad_order_not_collection_order", {{2, "2"}, {1, "1"}}, {{"1", 1}, {"2", 2}}, ""},
        PinMapCase{"pad_without_pin_gives_its_own_designator",
                   {{1, "1"}, {2, "2"}, {3, "NC"}},
                   {{"1", 1}, {"2", 2}},
                   "1 2 NC "},
        PinMapCase{"pads_with_a_gap",
                   {{1, "1"}, {2, "2"}, {5, "5"}},
                   {{"1", 1}, {"2", 2}, {"5", 5}},
                   "1 2 5 "},
        PinMapCase{"pins_without_pad_are_not_mapped",
                   {{1, "1"}, {2, "2"}},
                   {{"X", 0}, {"A", 1}, {"B", 2}},
                   "A B "},
        PinMapCase{"a_pin_above_the_pads", {{1, "1"}}, {{"1", 1}, {"9", 9}}, ""},
        PinMapCase{"two_pads_of_one_number", {{1, "1"}, {1, "1"}}, {{"A", 1}}, "A 1 "},
        PinMapCase{"no_pads", {}, {{"A", 0}}, ""}),
    test::CaseName{});

TEST_F(PartTypesTest, ACellWithoutANamedGraphicIsNoDecal) {
  // The cell index is valid here, but a graphic with an empty name ends the cell's list before it
  // starts, so the part is treated as having no cells.
  const int cell = AddCell("C", {""});
  AddPart("P", cell);
  ASSERT_EQ(ExportPartTypes(), ExportOutcome::Finished);
  EXPECT_NE(File(".p").find("\r\nP (No_Cells) M U 0 0 0 0 0 0\r\n"), std::string::npos);
}

}  // namespace
}  // namespace lorventa::pads
