/*
 * Checks how the pin names of components and of their symbols are brought into agreement. The
 * fixture builds a small library in memory, Agree runs AgreePinNames on it and returns the log,
 * and the tests then look at the names, the symbol references and the log lines. A symbol is
 * reserved by the first component that fits it or can give it its names; a component with other
 * names gets a copy of the symbol, which later components may share. Further tests cover duplicate
 * names, gaps between gates, copy names already in use and a very large gate.
 */
#include "conditioning/PinNameAgreement.h"
#include "core/Cp1251.h"
#include "settings/Settings.h"
#include "support/CaseName.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lorventa {
namespace {

namespace fs = std::filesystem;

struct PinSpec {
  int number;
  std::string name;
};

// One pin of a component: its gate number, the number of the symbol pin it stands for, its name,
// and the index of the gate's symbol.
struct GatePin {
  int partNum;
  int symPinNum;
  std::string name;
  int symbol;
};

class PinNameAgreementTest : public testing::Test {
 protected:
  // The index returned is the symbol's position in library.symbols, and its pins carry it as their
  // key. The name also goes into symbolNames, where names for copies have to be seen as taken.
  // Both names of a pin start out equal; a test that needs them to differ changes one afterwards.
  int AddSymbol(const std::string& name, const std::vector<PinSpec>& pins) {
    const int index = static_cast<int>(library.symbols.size());
    Symbol symbol;
    symbol.index = index;
    symbol.name = name;
    symbol.pinCount = static_cast<int>(pins.size());
    library.symbols.push_back(symbol);
    library.symbolNames.Add(name, index);
    for (const PinSpec& given : pins) {
      SymbolPin pin;
      pin.key = index;
      pin.pinNum = given.number;
      pin.pinName = given.name;
      pin.nameAsRead = given.name;
      library.symbolPins.push_back(pin);
    }
    return index;
  }

  // Only the first of the four symbol references is filled. Pins are appended in the order given,
  // so in a test with one part library.partPins[0] is the first pin listed.
  int AddPart(const std::string& name, const std::vector<GatePin>& pins) {
    const int index = static_cast<int>(library.parts.size());
    Part part;
    part.index = index;
    part.name = name;
    part.numPins = static_cast<int>(pins.size());
    library.parts.push_back(part);
    for (const GatePin& given : pins) {
      PartPin pin;
      pin.key = index;
      pin.partNum = given.partNum;
      pin.symPinNum = given.symPinNum;
      pin.pinName = given.name;
      pin.pinNameAsRead = given.name;
      pin.symbolRefs = {given.symbol, kNoIndex, kNoIndex, kNoIndex};
      library.partPins.push_back(pin);
    }
    return index;
  }

  // The pointers lead into library.partPins and hold only while that vector doesn't grow, so the
  // tests collect them after Agree.
  std::vector<const PartPin*> PinsOf(int part) const {
    std::vector<const PartPin*> pins;
    for (const PartPin& pin : library.partPins) {
      if (pin.key == part) {
        pins.push_back(&pin);
      }
    }
    return pins;
  }

  std::vector<std::string> SymbolPinNames(int symbol) const {
    std::vector<std::string> names;
    for (const SymbolPin& pin : library.symbolPins) {
      if (pin.key == symbol) {
        names.push_back(pin.pinName);
      }
    }
    return names;
  }

  // Runs the agreement with the default filters; returns the log as UTF-8.
  std::string Agree() {
    const fs::path path = test::TestTempPath(".log");
    {
      // The inner block destroys the log before its file is read.
      MessageLog log;
      EXPECT_TRUE(log.Create(path));
      // Numbering starts from this base, which makes the first message number 11 in the expected
      // texts.
      log.logBase = 10;
      // The first table filters pin names and the second symbol names. The second is the reason
      // why a copy for "K(1)" is called "K_1_#1".
      copies = AgreePinNames(library,
                             {settings.Table(CharTableSetting::MG_SymbolPinNameSwap),
                              settings.Table(CharTableSetting::MG_SymbolNameSwap)},
                             log, [this](int symbol) { reported.push_back(symbol); });
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    fs::remove(path);
    return Cp1251ToUtf8(text);
  }

  // Stands at the head of every log compared whole below, even when no other message follows but
  // the reservation.
  static constexpr std::string_view kHeading =
      "\r\n\tАнализ библиотеки и исключение несоответствий имён пинов компонентов и УГО\r\n";

  Settings settings;
  Library library;
  // What AgreePinNames returned, while reported holds what it passed to the callback. The first
  // test expects the same symbol indexes in both.
  std::vector<int> copies;
  std::vector<int> reported;
};

// Four components on one symbol: U1 agrees with it and reserves it, U2 has the same names and
// shares it without a message, U3 has other names and gets the copy U3#1, and U4, equal to U3,
// uses that copy.
TEST_F(PinNameAgreementTest, ReservesSharesCopiesAndReusesCopies) {
  const int sym = AddSymbol("SYM", {
                                       {1, "A"},
                                       {2, "B"},
  });
  const int u1 = AddPart("U1", {
                                   {1, 1, "A", sym},
                                   {1, 2, "B", sym},
  });
  const int u2 = AddPart("U2", {
                                   {1, 1, "A", sym},
                                   {1, 2, "B", sym},
  });
  const int u3 = AddPart("U3", {
                                   {1, 1, "X", sym},
                                   {1, 2, "Y", sym},
  });
  const int u4 = AddPart("U4", {
                                   {1, 1, "X", sym},
                                   {1, 2, "Y", sym},
  });

  const std::string log = Agree();

  EXPECT_EQ(log, std::string(kHeading)
                     + "11:\tБронируем УГО \"SYM\" за компонентом \"U1\"\r\n"
                       "12:\tДля компонента \"U3\" создаём новое УГО \"U3#1\" из исходного "
                       "\"SYM\"\r\n");
  ASSERT_EQ(library.symbols.size(), 2U);
  const Symbol& copy = library.symbols[1];
  EXPECT_EQ(copy.name, "U3#1");
  EXPECT_EQ(copy.index, 1);
  EXPECT_EQ(copy.family, sym);
  // A reserved symbol is its own family, and a copy has its source as family.
  EXPECT_EQ(library.symbols[sym].family, sym);
  EXPECT_EQ(copies, std::vector<int>{1});
  EXPECT_EQ(reported, std::vector<int>{1});
  EXPECT_EQ(SymbolPinNames(sym), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(SymbolPinNames(1), (std::vector<std::string>{"X", "Y"}));
  for (int part : {u1, u2}) {
    EXPECT_EQ(PinsOf(part)[0]->symbolRefs[0], sym);
  }
  for (int part : {u3, u4}) {
    for (const PartPin* pin : PinsOf(part)) {
      EXPECT_EQ(pin->symbolRefs, (std::array<int, 4>{1, -1, -1, -1}));
    }
  }
  // The key indexes know the copy's pins.
  EXPECT_EQ(library.keys.symbolPins.Find(1).size(), 2U);
  EXPECT_EQ(library.symbolNames.Find("U3#1"), 1);
}

// Neither name of U1 is the symbol's, but nobody has reserved the symbol yet, so it takes over IN
// and OUT and no copy is made. With the symbol reserved, the same difference leads to a copy, as
// for U3 in the test above.
TEST_F(PinNameAgreementTest, FreeSymbolTakesTheNamesOfItsFirstComponent) {
  const int sym = AddSymbol("SYM", {
                                       {1, "A"},
                                       {2, "B"},
  });
  AddPart("U1", {
                    {1, 1, "IN",  sym},
                    {1, 2, "OUT", sym},
  });
  library.partPins[1].pinNameAsRead = "OUT";
  EXPECT_EQ(Agree(),
            std::string(kHeading) + "11:\tБронируем УГО \"SYM\" за компонентом \"U1\"\r\n");
  EXPECT_EQ(SymbolPinNames(sym), (std::vector<std::string>{"IN", "OUT"}));
  EXPECT_EQ(library.symbolPins[1].nameAsRead, "OUT");
  EXPECT_EQ(library.symbols.size(), 1U);
}

TEST_F(PinNameAgreementTest, FilteredNameAlwaysGetsACopyThatKeepsTheDrawnName) {
  const int sym = AddSymbol("SYM", {
                                       {1, "A B"},
                                       {2, "C"  },
  });
  // The reference is good only until Agree, which appends the copy's pins to the same vector. The
  // source pin is therefore read by index again at the end.
  SymbolPin& shown = library.symbolPins[0];
  shown.dispPinName = true;
  shown.nameX = 1.5;
  shown.nameY = -2.5;
  shown.nameRotation = 90;
  shown.nameFlipped = true;
  shown.nameJustify = Justification::Right;
  shown.nameTextStyle = 3;
  // One line, one text and one attribute on the source, to see that each is copied once under the
  // copy's key.
  Line line;
  line.key = sym;
  library.symbolLines.push_back(line);
  Text text;
  text.key = sym;
  text.text = "VCC";
  library.symbolTexts.push_back(text);
  Attr attr;
  attr.key = sym;
  attr.name = "RefDes";
  library.symbolAttrs.push_back(attr);
  AddPart("K(1)", {
                      {1, 1, "A B", sym},
                      {1, 2, "C",   sym},
  });

  EXPECT_EQ(Agree(), std::string(kHeading)
                         + "11:\tДля компонента \"K(1)\" создаём новое УГО \"K_1_#1\" из исходного "
                           "\"SYM\"\r\n"
                           "12:\tУ компонента \"K(1)\" оригинальное имя пина \"A B\" заменено на "
                           "\"A_B\"\r\n");
  EXPECT_EQ(library.symbols[sym].family, kNoIndex);  // a copy does not reserve its source
  EXPECT_EQ(library.symbols[1].family, sym);
  // The filter changes the component's pin too, so that it and the copied symbol pin both read
  // "A_B".
  EXPECT_EQ(library.partPins[0].pinName, "A_B");
  EXPECT_EQ(SymbolPinNames(1), (std::vector<std::string>{"A_B", "C"}));
  // The source's two pins are at 0 and 1, so index 2 is the copy's first pin.
  const SymbolPin& copied = library.symbolPins[2];
  EXPECT_EQ(copied.nameAsRead, "A B");
  EXPECT_FALSE(copied.dispPinName);
  EXPECT_TRUE(library.symbolPins[0].dispPinName);
  // The label in place of the hidden name, then the source's own text copied once.
  ASSERT_EQ(library.symbolTexts.size(), 3U);
  // Text 0 is the source's "VCC", 1 the new label and 2 the copied "VCC". The label shows the name
  // as it was read, at the position and in the style of the pin name that is now hidden on the
  // copy.
  const Text& label = library.symbolTexts[1];
  EXPECT_EQ(label.key, 1);
  EXPECT_EQ(label.text, "A B");
  EXPECT_EQ(label.x, 1.5);
  EXPECT_EQ(label.y, -2.5);
  EXPECT_EQ(label.rotation, 90);
  EXPECT_TRUE(label.visible);
  EXPECT_TRUE(label.flipped);
  EXPECT_EQ(label.justify, Justification::Right);
  EXPECT_EQ(label.textStyle, 3);
  EXPECT_EQ(library.symbolTexts[2].key, 1);
  EXPECT_EQ(library.symbolTexts[2].text, "VCC");
  ASSERT_EQ(library.symbolLines.size(), 2U);
  EXPECT_EQ(library.symbolLines[1].key, 1);
  ASSERT_EQ(library.symbolAttrs.size(), 2U);
  EXPECT_EQ(library.symbolAttrs[1].key, 1);
  EXPECT_EQ(library.keys.symbolTexts.Find(1).size(), 2U);
}

// Pins 3 and 5 are the first equal pair, and both get their pin numbers as suffix. The third GND
// then has no equal left and keeps its name. The new names differ from the symbol's, so the
// component is given a copy.
TEST_F(PinNameAgreementTest, DuplicateNamesGetTheirPinNumbers) {
  const int sym = AddSymbol("PWR", {
                                       {3, "GND"},
                                       {5, "GND"},
                                       {7, "GND"},
  });
  AddPart("DD1", {
                     {1, 3, "GND", sym},
                     {1, 5, "GND", sym},
                     {1, 7, "GND", sym},
  });
  const std::string log = Agree();
  EXPECT_EQ(library.partPins[0].pinName, "GND_3");
  EXPECT_EQ(library.partPins[1].pinName, "GND_5");
  EXPECT_EQ(library.partPins[2].pinName, "GND");
  ASSERT_EQ(library.symbols.size(), 2U);
  EXPECT_EQ(SymbolPinNames(1), (std::vector<std::string>{"GND_3", "GND_5", "GND"}));
  EXPECT_NE(log.find("\"GND\" заменено на \"GND_3\""), std::string::npos);
}

TEST_F(PinNameAgreementTest, UnnamedPinsAndGatesAfterAGap) {
  const int sym = AddSymbol("G", {
                                     {4, "none_4"},
                                     {1, "C D"   },
  });
  // The pins are listed out of gate order: gate 2, then 0, 1 and 4. The walk goes by gate number
  // and not by position in the list.
  AddPart("X1", {
                    {2, 4, "",    sym},
                    {0, 9, "",    sym},
                    {1, 1, "C_D", sym},
                    {4, 1, "C D", sym},
  });
  library.partPins[2].pinNameAsRead = "C_D";
  // The symbol pin now has the name "C_D" but still "C D" as the name read, so only its current
  // name equals that of gate 1.
  library.symbolPins[1].pinName = "C_D";
  const std::string log = Agree();
  // An unnamed pin is called "none_" with its symbol pin number, here 4, which is just what the
  // symbol has. The unnamed pin of gate 0 is not touched.
  EXPECT_EQ(library.partPins[0].pinName, "none_4");
  EXPECT_EQ(library.partPins[1].pinName, "");
  // Gates 1 and 2 agree with the symbol; gate 4 follows a gap and is left as it is.
  EXPECT_EQ(log, std::string(kHeading) + "11:\tБронируем УГО \"G\" за компонентом \"X1\"\r\n");
  EXPECT_EQ(library.partPins[3].pinName, "C D");
  EXPECT_EQ(library.symbols.size(), 1U);
}

TEST_F(PinNameAgreementTest, GatesOneAndThreeOnlyLeaveGateThreeAsItIs) {
  const int sym = AddSymbol("NAND", {
                                        {1, "A"},
                                        {2, "B"},
  });
  AddPart("U5", {
                    {1, 1, "A",   sym},
                    {1, 2, "B",   sym},
                    {3, 1, "A B", sym},
                    {3, 2, "Q",   sym},
  });
  const std::string log = Agree();
  // Gate 1 agrees and reserves the symbol; there is no gate 2, so gate 3 is never looked at: its
  // names are neither filtered ("A B" would become "A_B") nor given a copy.
  EXPECT_EQ(log, std::string(kHeading) + "11:\tБронируем УГО \"NAND\" за компонентом \"U5\"\r\n");
  EXPECT_EQ(library.partPins[2].pinName, "A B");
  EXPECT_EQ(library.partPins[3].pinName, "Q");
  // Still the original symbol, as no copy was made for gate 3.
  EXPECT_EQ(library.partPins[2].symbolRefs[0], sym);
  EXPECT_EQ(library.symbols.size(), 1U);
}

// The pins of one gate and the names expected after the run, in the same order. The symbol index
// in the pins is filled in by the test.
struct FreeNameCase {
  const char* name;
  std::vector<GatePin> pins;
  std::vector<std::string> agreed;
};

class PinNameSuffixTest : public PinNameAgreementTest,
                          public testing::WithParamInterface<FreeNameCase> {};

// A name made for a duplicate never meets another name of its gate.
TEST_P(PinNameSuffixTest, SuffixedNamesStayUniqueWithinTheGate) {
  // The symbol has no pins at all; only the names within the component's gate matter here.
  const int sym = AddSymbol("S", {});
  std::vector<GatePin> pins = GetParam().pins;
  for (GatePin& pin : pins) {
    pin.symbol = sym;
  }
  AddPart("U", pins);
  Agree();
  std::vector<std::string> names;
  // The component is the only one in the library, so its index is 0.
  for (const PartPin* pin : PinsOf(0)) {
    names.push_back(pin->pinName);
  }
  EXPECT_EQ(names, GetParam().agreed);
}

// In the first case pin 1 would become "A_1", but pin 3 has that name, so a further suffix makes
// it "A_1_2", while pin 2 gets "A_2" at once. In the last case "B_1" and "B_1_2" are both taken
// and the count goes on to "B_1_3".
INSTANTIATE_TEST_SUITE_P(
    Duplicates,
    PinNameSuffixTest,
    testing::Values(
        FreeNameCase{
            "meets_an_existing_name",
            {{1, 1, "A", 0}, {1, 2, "A", 0}, {1, 3, "A_1", 0}},
            {"A_1_2",        "A_2",          "A_1"           }
},
        FreeNameCase{"two_pins_of_one_number", {{1, 4, "X", 0}, {1, 4, "X", 0}}, {"X_4", "X_4_2"}},
        FreeNameCase{"suffix_taken_twice",
                     {{1, 1, "B", 0}, {1, 2, "B", 0}, {1, 3, "B_1", 0}, {1, 4, "B_1_2", 0}},
                     {"B_1_3", "B_2", "B_1", "B_1_2"}}),
    test::CaseName());

TEST_F(PinNameAgreementTest, CopyNamesThatMeetAnotherSymbolGetASuffix) {
  const int sym = AddSymbol("SYM", {
                                       {1, "A"},
  });
  // Takes the name that the copy for U3 would get. It is symbol 1, so the copies made below follow
  // from index 2 on, in the order of the components.
  AddSymbol("U3#1", {});
  // Two parts of one name, each needing a copy, and a third whose copy name is taken already.
  AddPart("U7", {
                    {1, 1, "A B", sym},
  });
  AddPart("U7", {
                    {1, 1, "C D", sym},
  });
  AddPart("U3", {
                    {1, 1, "E F", sym},
  });
  const std::string log = Agree();
  ASSERT_EQ(library.symbols.size(), 5U);
  EXPECT_EQ(library.symbols[2].name, "U7#1");
  // The copy for the first U7 holds "U7#1" by now. The extra suffix starts at 2, as it does for
  // duplicate pin names.
  EXPECT_EQ(library.symbols[3].name, "U7#1_2");
  EXPECT_EQ(library.symbols[4].name, "U3#1_2");
  EXPECT_NE(log.find("создаём новое УГО \"U7#1_2\" из исходного \"SYM\""), std::string::npos)
      << log;
  EXPECT_NE(log.find("создаём новое УГО \"U3#1_2\" из исходного \"SYM\""), std::string::npos)
      << log;
  EXPECT_EQ(library.symbolNames.Find("U3#1_2"), 4);
}

// A gate of 100 000 pins named alike (a power connector drawn as one gate) is numbered whole;
// comparing every pin with every other took over a minute (bench/ScaleBench.cpp measures it).
TEST_F(PinNameAgreementTest, AHundredThousandPinsNamedAlikeInOneGate) {
  std::vector<PinSpec> symbolPins;
  std::vector<GatePin> partPins;
  // This first, empty symbol only supplies the index that the component's pins need. It is dropped
  // after the loop and added again with its pins; since the list is empty then, it gets the same
  // index 0.
  const int sym = AddSymbol("CONN", {});
  for (int number = 1; number <= 100000; ++number) {
    symbolPins.push_back({number, "GND"});
    partPins.push_back({1, number, "GND", sym});
  }
  library.symbols.clear();
  library.symbolNames.Clear();
  AddSymbol("CONN", symbolPins);
  const int part = AddPart("X1", partPins);
  // The pins were put straight into the library's vectors, so the indexes by key are built from
  // them before the run.
  RebuildKeyIndexes(library);
  Agree();

  const std::vector<const PartPin*> pins = PinsOf(part);
  ASSERT_EQ(pins.size(), 100000U);
  EXPECT_EQ(pins[0]->pinName, "GND_1");
  EXPECT_EQ(pins[1]->pinName, "GND_2");
  // Pins are renamed in pairs, 1 with 2, 3 with 4 and so on. The count is even, so the last pin
  // has a partner and is numbered too; with an odd count it would keep "GND", as in the test with
  // three pins.
  EXPECT_EQ(pins[99999]->pinName, "GND_100000");
}

}  // namespace
}  // namespace lorventa
