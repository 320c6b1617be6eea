/*
 * Builds parts directly as library records, exports them and compares lib_Part.HKP, the log and
 * the progress steps. Pins and attributes refer to their part by its index, so the key indexes are
 * rebuilt and the selection is made after the last record is added and before the export. The full
 * comparisons pin down swap groups, symbols and slots; the others check when a part is skipped and
 * what a skipped part still leaves in the log and the gauge.
 */
#include "export/expedition/ExpeditionFixture.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace lorventa::test {
namespace {

// A row in a part's pin table. partNum is the gate the pin belongs to: 0 stands for a pin outside
// the gates and -1 for one shared by several. symbol is an index into the library's symbols, with
// -1 for none.
struct PinSpec {
  const char* pinDes;
  const char* name;
  int partNum;
  int symPinNum;
  int gateEq;
  int pinEq;
  const char* type;
  int symbol;
};

// Parts are built here record by record, next to one cell and one symbol.
class PartsDatabaseTest : public ExpeditionFixture {
 protected:
  // The cell and the symbol both get index 0, which is what AddPart() and the pin rows refer to.
  // The first graphic is written as TopCell and the second as AltCell, with the filtered cell name
  // in front: SO_14_.Primary and SO_14_.Alt.
  PartsDatabaseTest() {
    Cell& cell = library.cells.emplace_back();
    cell.name = "SO(14)";
    cell.graphics.emplace_back().name = "Primary";
    cell.graphics.emplace_back().name = "Alt";
    Symbol& nand = library.symbols.emplace_back();
    nand.index = 0;
    nand.name = "NAND";
  }

  // Just the name is converted to CP1251; the prefix and pin texts are stored as given and so
  // should be ASCII. numParts is 1 whatever the pin rows say, and a test that needs another value
  // or no cell changes the part afterwards.
  int AddPart(const std::string& name, const std::string& prefix, std::vector<PinSpec> pins) {
    const int index = static_cast<int>(library.parts.size());
    Part& part = library.parts.emplace_back();
    part.index = index;
    part.name = Utf8ToCp1251(name);
    part.refDesPrefix = prefix;
    part.cell = 0;
    part.numParts = 1;
    for (const PinSpec& given : pins) {
      PartPin& pin = library.partPins.emplace_back();
      // The key ties the pin to its part; the pins of all parts lie in one list.
      pin.key = index;
      pin.pinDes = given.pinDes;
      pin.pinName = given.name;
      pin.partNum = given.partNum;
      pin.symPinNum = given.symPinNum;
      pin.gateEq = given.gateEq;
      pin.pinEq = given.pinEq;
      pin.pinType = given.type;
      pin.symbolRefs[0] = given.symbol;
    }
    return index;
  }

  // Two NAND gates of one symbol, pins A, B (pin equivalence 1) and Y (2), with VCC and GND
  // outside the gates.
  int AddQuadNand(const std::string& name, int gateEq) {
    // gateEq goes to the gate pins alone. The supply pins have gate 0 and no symbol, and each
    // becomes a swap group named after the pin.
    return AddPart(name, "DD",
                   {
                       {"14", "VCC", 0, 0, 0,      0, "Power",  -1},
                       {"7",  "GND", 0, 0, 0,      0, "Power",  -1},
                       {"1",  "A",   1, 1, gateEq, 1, "Input",  0 },
                       {"2",  "B",   1, 2, gateEq, 1, "Input",  0 },
                       {"3",  "Y",   1, 3, gateEq, 2, "Output", 0 },
                       {"4",  "A",   2, 1, gateEq, 1, "Input",  0 },
                       {"5",  "B",   2, 2, gateEq, 1, "Input",  0 },
                       {"6",  "Y",   2, 3, gateEq, 2, "Output", 0 },
    });
  }

  // Call it after the last change to the records and before unchecking single rows: it rebuilds
  // the indexes and replaces the whole selection.
  void Ready() {
    RebuildKeyIndexes(library);
    selection = Selection::AllChecked(library);
    CheckOnly(false, false, false, true);
  }

  // An empty result means a file with a header and no parts. A missing file gives a "<no file"
  // text instead, so comparing with "" tells the two apart.
  std::string Parts() const { return Body("lib_Part.HKP", ".Notation None\r\n\r\n"); }
};

// The library's first symbol draws both gates: with gate swapping they are one swap group.
TEST_F(PartsDatabaseTest, IdenticalGatesOfTheFirstSymbolSwapAsOneGroup) {
  // Groups are numbered through the part: VCC and GND are the first two, so the gates share gate3.
  // Its SwapIDs follow the pins' equivalences, 1, 1 and 2, while the properties are written once
  // per ID. The slots stay separate, with the gate number as SlotID, and SwapCode 1 marks them as
  // swappable.
  AddQuadNand("74HC00/SO", 1);
  // Key 0 attaches the attribute to the part just added. It is written after the Type property,
  // which comes from the prefix: DD gives IC.
  Attr maker;
  maker.key = 0;
  maker.name = Utf8ToCp1251("Производитель");
  maker.value = Utf8ToCp1251("Минск");
  library.partAttrs.push_back(maker);
  Ready();
  ASSERT_TRUE(Export());
  EXPECT_EQ(Parts(), HkpBytes(R"pdb(.Number "74HC00_SO"
	..Name "74HC00_SO"
		...Default
	..Label "74HC00_SO"
		...Default
	..RefPrefix "DD"
	..TopCell "SO_14_.Primary"
	..BottomCell ""
	..AltCell "SO_14_.Alt"
	..Prop "Type", "IC", "Text"
	..Prop "Производитель", "Минск", "Text"
	..SwapGroup "VCC"
		...SwapID "pin0"
		...SwapIDProperties "pin0"
			....Prop "Supply", "VCC", "Text"
	..SwapGroup "GND"
		...SwapID "pin0"
		...SwapIDProperties "pin0"
			....Prop "Supply", "GND", "Text"
	..SwapGroup "gate3"
		...SwapID "pin1"
		...SwapID "pin1"
		...SwapID "pin2"
		...SwapIDProperties "pin1"
			....Prop "Pin Type", "Input", "Text"
		...SwapIDProperties "pin2"
			....Prop "Pin Type", "Output", "Text"
	..Symbol "Symbols:NAND"
		...Default
		...Symbol_SwapGroup "gate3"
			....PinName "A"
			....PinName "B"
			....PinName "Y"
	..Slots
		...Slot_SwapGroup "VCC"
			....SlotID 0
			....SwapCode 0
			....PinNumber "14"
		...Slot_SwapGroup "GND"
			....SlotID 0
			....SwapCode 0
			....PinNumber "7"
		...Slot_SwapGroup "gate3"
			....SlotID 1
			....SwapCode 1
			....PinNumber "1"
			....PinNumber "2"
			....PinNumber "3"
		...Slot_SwapGroup "gate3"
			....SlotID 2
			....SwapCode 1
			....PinNumber "4"
			....PinNumber "5"
			....PinNumber "6"


)pdb"));
  EXPECT_TRUE(LogHas("\r\n\tКомпоненты:\r\n1:\t1:\t74HC00/SO\r\n")) << LogText();
}

// Without gate swapping the library's gate equivalence decides: 0 makes one group per gate.
TEST_F(PartsDatabaseTest, WithoutGateSwappingEachGateOfNoEquivalenceIsItsOwnGroup) {
  // With equivalence 0 the second gate gets gate4, and its pin IDs continue at pin3 and pin4
  // instead of starting again. Both slots then have SwapCode 0. The symbol lists the pins once for
  // each group.
  AddQuadNand("U", 0);
  settings.SetFlag(FlagSetting::MG_GateSwapEnable, false);
  settings.SetText(TextSetting::MG_LibrarySymbolDir, "Parts");
  Ready();
  ASSERT_TRUE(Export());
  const std::string parts = Parts();
  const std::size_t from = parts.find("\t..SwapGroup \"gate3\"");
  // Stops here when the group is missing, since substr() would throw for npos.
  ASSERT_NE(from, std::string::npos) << Cp1251ToUtf8(parts);
  EXPECT_EQ(parts.substr(from), HkpBytes(R"pdb(	..SwapGroup "gate3"
		...SwapID "pin1"
		...SwapID "pin1"
		...SwapID "pin2"
		...SwapIDProperties "pin1"
			....Prop "Pin Type", "Input", "Text"
		...SwapIDProperties "pin2"
			....Prop "Pin Type", "Output", "Text"
	..SwapGroup "gate4"
		...SwapID "pin3"
		...SwapID "pin3"
		...SwapID "pin4"
		...SwapIDProperties "pin3"
			....Prop "Pin Type", "Input", "Text"
		...SwapIDProperties "pin4"
			....Prop "Pin Type", "Output", "Text"
	..Symbol "Parts:NAND"
		...Default
		...Symbol_SwapGroup "gate3"
			....PinName "A"
			....PinName "B"
			....PinName "Y"
		...Symbol_SwapGroup "gate4"
			....PinName "A"
			....PinName "B"
			....PinName "Y"
	..Slots
		...Slot_SwapGroup "VCC"
			....SlotID 0
			....SwapCode 0
			....PinNumber "14"
		...Slot_SwapGroup "GND"
			....SlotID 0
			....SwapCode 0
			....PinNumber "7"
		...Slot_SwapGroup "gate3"
			....SlotID 1
			....SwapCode 0
			....PinNumber "1"
			....PinNumber "2"
			....PinNumber "3"
		...Slot_SwapGroup "gate4"
			....SlotID 2
			....SwapCode 0
			....PinNumber "4"
			....PinNumber "5"
			....PinNumber "6"


)pdb"));
}

// The group is written once with the single ID pin0, but each pin needs its own slot or its number
// would be lost.
TEST_F(PartsDatabaseTest, UnnamedPinsOutsideTheGatesShareOneNoConnectGroupButNotTheirSlots) {
  AddPart("J", "XP",
          {
              {"1", "", 0, 0, 0, 0, "", -1},
              {"2", "", 0, 0, 0, 0, "", -1},
              {"3", "", 0, 0, 0, 0, "", -1},
  });
  Ready();
  ASSERT_TRUE(Export());
  const std::string parts = Parts();
  const std::size_t from = parts.find("\t..Prop \"Type\"");
  ASSERT_NE(from, std::string::npos) << Cp1251ToUtf8(parts);
  EXPECT_EQ(parts.substr(from), HkpBytes(R"pdb(	..Prop "Type", "Connector", "Text"
	..SwapGroup "NC"
		...SwapID "pin0"
		...SwapIDProperties "pin0"
			....Prop "Pin Type", "No connect", "Text"
	..Slots
		...Slot_SwapGroup "NC"
			....SlotID 0
			....SwapCode 0
			....PinNumber "1"
		...Slot_SwapGroup "NC"
			....SlotID 0
			....SwapCode 0
			....PinNumber "2"
		...Slot_SwapGroup "NC"
			....SlotID 0
			....SwapCode 0
			....PinNumber "3"


)pdb"));
}

// The pin does belong to a gate and a symbol, yet no property, swap group, symbol or slot is
// written once the cell is missing.
TEST_F(PartsDatabaseTest, APartWithoutACellIsItsNamesAndPrefixOnly) {
  AddPart("LED", "HL",
          {
              {"1", "A", 1, 1, 1, 0, "Passive", 0}
  });
  library.parts[0].cell = kNoIndex;
  Ready();
  ASSERT_TRUE(Export());
  EXPECT_EQ(Parts(), HkpBytes(R"pdb(.Number "LED"
	..Name "LED"
		...Default
	..Label "LED"
		...Default
	..RefPrefix "HL"


)pdb"));
}

// The two flags say what the settings allow; the next three fields say what the part lacks or has.
struct SkipCase {
  const char* name;
  bool withoutCell;    // MG_PartWOCell
  bool withoutSymbol;  // MG_PartWOSymbol
  bool hasCell;
  // 0 is what makes a part count as having no symbol: in those rows the pin still refers to symbol
  // 0.
  int numParts;
  bool sharedPin;       // a pin of partNum -1
  const char* message;  // "" when the part is written
};

class PartSkipTest : public PartsDatabaseTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(PartSkipTest, WritesOrSkipsWithItsMessage) {
  const SkipCase& given = GetParam();
  AddPart("P", "R",
          {
              {"1", "A", given.sharedPin ? -1 : 1, 1, 1, 0, "Passive", 0}
  });
  library.parts[0].cell = given.hasCell ? 0 : kNoIndex;
  library.parts[0].numParts = given.numParts;
  settings.SetFlag(FlagSetting::MG_PartWOCell, given.withoutCell);
  settings.SetFlag(FlagSetting::MG_PartWOSymbol, given.withoutSymbol);
  Ready();
  ASSERT_TRUE(Export());
  const std::string parts = Parts();
  const std::string message = given.message;
  if (message.empty()) {
    EXPECT_TRUE(LogHas("1:\t1:\tP\r\n")) << LogText();
    EXPECT_NE(parts.find(".Number \"P\""), std::string::npos);
  } else {
    // Searching from the heading on shows that the message is the first entry and that no line for
    // a written part precedes it.
    EXPECT_TRUE(LogHas("\r\n\tКомпоненты:\r\n1:\tКомпонент \"P\" " + message + "\r\n"))
        << LogText();
    EXPECT_EQ(parts, "");
  }
  // A skipped part still moves the gauge, as the part was checked; otherwise the gauge would stop
  // short of its end.
  EXPECT_EQ(progress.steps, 1);
}

// The first row allows everything and has both cell and symbol, so the shared pin alone causes the
// skip; no setting overrides it. The other rows pair each missing item with its own flag, once
// forbidden and once allowed.
INSTANTIATE_TEST_SUITE_P(
    Rules,
    PartSkipTest,
    testing::Values(
        SkipCase{"shared_pin_even_when_all_is_allowed", true, true, true, 1, true,
                 "содержит пин, общий для двух или более вентилей. Компонент не будет "
                 "сконвертирован."},
        SkipCase{"no_cell_not_allowed", false, true, false, 1, false,
                 "не имеет корпуса, в настройках такие компоненты выводить запрещено."},
        SkipCase{"no_symbol_not_allowed", true, false, true, 0, false,
                 "не имеет ни одного УГО, в настройках такие компоненты выводить запрещено."},
        SkipCase{"no_cell_allowed", true, false, false, 1, false, ""},
        SkipCase{"no_symbol_allowed", false, true, true, 0, false, ""}),
    CaseName());

TEST_F(PartsDatabaseTest, AnUncheckedPartLeavesNoTrace) {
  AddPart("P", "R",
          {
              {"1", "A", 1, 1, 1, 0, "Passive", 0}
  });
  Ready();
  // Has to come after Ready(), which would check the part again.
  selection.parts[0] = false;
  ASSERT_TRUE(Export());
  EXPECT_EQ(Parts(), "");
  // The closing block directly follows the heading, so nothing was logged for the part.
  EXPECT_TRUE(LogHas("\r\n\tКомпоненты:\r\n\r\n\tБиблиотека")) << LogText();
  EXPECT_EQ(progress.steps, 0);
}

TEST_F(PartsDatabaseTest, APartOfAnUnknownPrefixHasAnEmptyType) {
  // An unknown prefix or pin type is written as an empty value and the property stays. Without
  // supply pins the gate's group is the first, hence gate1.
  AddPart("P", "QQ",
          {
              {"1", "A", 1, 1, 1, 0, "Unknown", 0}
  });
  Ready();
  ASSERT_TRUE(Export());
  EXPECT_NE(Parts().find("\t..Prop \"Type\", \"\", \"Text\"\r\n\t..SwapGroup \"gate1\"\r\n"),
            std::string::npos);
  EXPECT_NE(Parts().find("\t\t\t....Prop \"Pin Type\", \"\", \"Text\"\r\n"), std::string::npos);
}

// Two parts whose names filter alike would be two parts of one number.
TEST_F(PartsDatabaseTest, APartWhoseFilteredNameIsTakenIsNotWritten) {
  // The parts differ in their pin number, 1 against 9, so finding a 9 would mean that the second
  // part was written.
  AddPart("U(1)", "DD",
          {
              {"1", "A", 1, 1, 1, 0, "Input", 0}
  });
  AddPart("U_1_", "DD",
          {
              {"9", "A", 1, 1, 1, 0, "Input", 0}
  });
  Ready();
  ASSERT_TRUE(Export());
  EXPECT_EQ(Parts().find("PinNumber \"9\""), std::string::npos);
  EXPECT_TRUE(
      LogHas("1:\t1:\tU(1)\r\n2:\t\"U_1_\" не записан: после фильтра имя \"U_1_\" "
             "совпадает с уже записанным \"U(1)\".\r\n"))
      << LogText();
  EXPECT_NE(closingText.find("компонентов - 1."), std::string::npos) << closingText;
  // Both parts count as steps although one was written.
  EXPECT_EQ(progress.steps, 2);
}

}  // namespace
}  // namespace lorventa::test
