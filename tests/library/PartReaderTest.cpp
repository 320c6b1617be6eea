/*
 * Reads single compDef records against a small prepared library and checks the stored parts, pins
 * and attributes, the corrections written to the log, and the code and line at which a bad record
 * stops. A harness owns the library, the log file and the text of the last record, so several
 * reads in a row add to the same library. Symbols and cells are stored as positions in the
 * library's lists, so the expected numbers depend on the order in which the fixture adds them. The
 * pad map is also compared with a slow, literal model of its rule on random input. Error cases
 * check in addition that the sizes of the library's lists are the same before and after the failed
 * read.
 */
#include "core/Cp1251.h"
#include "core/MessageLog.h"
#include "library/PartReader.h"
#include "library/ReaderTestSupport.h"
#include "support/CaseName.h"
#include "support/LiaText.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lorventa {
namespace {

using test::Crlf;

// Symbols A, B, C, then the board copies 8048_1 (of 8048), X_1 (of A), Y_1 and Y_2 (of Y); text
// style "H"; cell "DIP" whose first graphic has pads 1 (A1) and 2 (2) and whose second graphic has
// pad 2 (Z); cell "SOT" with pad 1 (Q); cell "DIP40_1" (of DIP40) with pad 1 (1). Pads are in key
// order, as the cell reader appends them.
Library Fixture() {
  // The tests below use positions as expected values: A is symbol 0, B 1, C 2, 8048_1 3, X_1 4,
  // Y_1 5 and Y_2 6; DIP is cell 0, SOT 1 and DIP40_1 2. New entries belong at the end, or these
  // numbers shift.
  Library library;
  for (const auto& [name, original] : std::initializer_list<std::pair<const char*, const char*>>{
           {"A",      ""    },
           {"B",      ""    },
           {"C",      ""    },
           {"8048_1", "8048"},
           {"X_1",    "A"   },
           {"Y_1",    "Y"   },
           {"Y_2",    "Y"   }
  }) {
    Symbol symbol;
    // Taken before the push, so the index equals the position the symbol is about to get.
    symbol.index = static_cast<int>(library.symbols.size());
    symbol.name = name;
    symbol.originalName = original;
    library.symbols.push_back(symbol);
  }
  TextStyle style;
  style.name = "H";
  library.textStyles.push_back(style);

  auto addCell = [&](const char* name, int graphicCount) {
    Cell cell;
    cell.name = name;
    // The cell is not in the list yet, so the current size is its future position. The layer keys
    // below are built from it; computed after the push they would belong to the next cell.
    const int c = static_cast<int>(library.cells.size());
    for (int g = 0; g < graphicCount; ++g) {
      CellGraphic graphic;
      graphic.name = "G" + std::to_string(g);
      graphic.AddLayer(kPadLayer, LayerKey::For(c, g, kPadLayer));
      cell.graphics.push_back(graphic);
    }
    library.cells.push_back(cell);
  };
  auto addPad = [&](int cell, int graphic, int padNum, const char* pinDes) {
    PadInstance pad;
    pad.padNum = padNum;
    // The same three numbers as in the layer key of the graphic, so pad and graphic meet under one
    // key. Pads of different graphics of one cell get different keys, which lets a test tell the
    // first graphic's pads from the second's.
    pad.key = LayerKey::For(cell, graphic, kPadLayer);
    pad.padStyle = 0;
    pad.pinDes = pinDes;
    library.cellPads.push_back(pad);
  };
  addCell("DIP", 2);
  addCell("SOT", 1);
  addCell("DIP40_1", 1);
  // Works on the cell added last, so it has to stay directly behind the call that adds DIP40_1.
  library.cells.back().originalName = "DIP40";
  addPad(0, 0, 1, "A1");
  addPad(0, 0, 2, "2");
  addPad(0, 1, 2, "Z");
  addPad(1, 0, 1, "Q");
  addPad(2, 0, 1, "1");
  // Comes last because names and original names are written straight into the lists above. An
  // index built earlier would lack what was added after it, such as the original name DIP40.
  RebuildNameIndexes(library);
  return library;
}

// Keeps everything one read needs alive between calls. Each read makes a new context over the same
// library, units and log, so a second part lands behind the first and messages collect in one
// file.
class PartHarness {
 public:
  PartHarness() : mPath(test::TestTempPath(".log")) { mLog.Create(mPath); }

  // text is a whole compDef with LF line ends; the reader gets it without its closing ")".
  ReadStatus Read(std::string_view text) {
    mText = Crlf(text);
    // The record has to end in its own closing parenthesis, with no line end after it, because the
    // last character is dropped unseen in the next step. An empty text is not allowed, since
    // back() and pop_back() need at least one character.
    EXPECT_EQ(mText.back(), ')');
    mText.pop_back();
    ReadContext context{library, mUnits, mLog, nullptr, {}};
    return ReadPart(mText, context);
  }
  // A record as the reader receives it.
  ReadStatus ReadRecord(std::string_view record) {
    // Takes the record as it is, without changing line ends or dropping a character, so that
    // records which are cut short or never closed can be passed too.
    mText = std::string(record);
    ReadContext context{library, mUnits, mLog, nullptr, {}};
    return ReadPart(mText, context);
  }
  void SetUnits(FileUnits units) { mUnits = units; }
  // A view into the harness's own text: the next read replaces that text and makes an earlier view
  // useless.
  std::string_view Record() const { return mText; }

  // The log as written: CP1251 bytes with CR LF.
  std::string LogBytes() {
    // The log is still open for writing when the file is read back, so buffered lines have to be
    // written out first or they would be missing from the result. The stream is binary to keep CR
    // LF as two bytes on every platform.
    mLog.Flush();
    std::ifstream in(mPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Public so that a test can put another library in place before it reads, as the pad map tests
  // do.
  Library library = Fixture();

 private:
  std::filesystem::path mPath;
  MessageLog mLog;
  FileUnits mUnits = FileUnits::MM;
  std::string mText;
};

TEST(PartReaderTest, ReadsHeaderPinsSymbolsPatternAndAttributes) {
  PartHarness harness;
  // Anything but millimetres shows that coordinates are converted: 100 mil × 0.0254 is 2.54 mm and
  // 200 mil is 5.08 mm, the values expected for the first attribute.
  harness.SetUnits(FileUnits::Mil);
  const ReadStatus status = harness.Read(R"lia((compDef "R(0805)"
    (originalName "R(0805)")
    (compHeader (numPins 2) (numParts 1) (refDesPrefix "R"))
    (compPin "1" (pinName "(gateEq 7)") (partNum 1) (symPinNum 1) (gateEq 3) (pinEq 0) (pinType Passive))
    (compPin "2" (partNum 0) (symPinNum 2) (gateEq 4) (pinEq 1))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "B"))
    (attachedPattern (patternNum 1) (patternName "SOT")
      (numPads 2)
      (padPinMap (padNum 3) (compPinRef "1") (padNum 4) (compPinRef "2")))
    (attr "Value" "10k (attr \"x\")" (pt 100 200) (justify UpperRight) (textStyleRef "H"))
    (attr "Tol" "5%" (textStyleRef "H"))
  ))lia");
  ASSERT_TRUE(status.Ok()) << status.code;
  const Library& library = harness.library;
  ASSERT_EQ(library.parts.size(), 1u);
  const Part& part = library.parts[0];
  EXPECT_EQ(part.index, 0);
  EXPECT_EQ(part.name, "R(0805)");
  EXPECT_EQ(part.numPins, 2);
  EXPECT_EQ(part.numParts, 1);
  EXPECT_EQ(part.numPads, 2);
  EXPECT_EQ(part.refDesPrefix, "R");
  // SOT is the second cell of the fixture.
  EXPECT_EQ(part.cell, 1);

  ASSERT_EQ(library.partPins.size(), 2u);
  const PartPin& first = library.partPins[0];
  // A pin carries the index of its part as its key, which is how pins of all parts can share one
  // list.
  EXPECT_EQ(first.key, 0);
  EXPECT_EQ(first.pinDes, "1");
  EXPECT_EQ(first.pinName, "(gateEq 7)");
  EXPECT_EQ(first.pinNameAsRead, "(gateEq 7)");
  EXPECT_EQ(first.partNum, 1);
  EXPECT_EQ(first.gateEq, 3);  // a quoted "(gateEq 7)" is a name, not a field
  EXPECT_EQ(first.pinType, "Passive");
  // SOT has no pad 3, only pad 1. The pin takes the number from the map all the same, and as there
  // is no pad designator to compare with, it keeps its own.
  EXPECT_EQ(first.padNum, 3);
  // The slots stand for the kinds of symbol. The pin belongs to gate 1, whose Normal symbol is B,
  // so slot 0 holds 1 and the rest stay empty at -1.
  EXPECT_EQ(first.symbolRefs, (std::array<int, 4>{1, -1, -1, -1}));
  EXPECT_FALSE(first.desReplaced);
  const PartPin& second = library.partPins[1];
  EXPECT_EQ(second.pinName, "");
  EXPECT_EQ(second.gateEq, 0);  // no gate, no gate equivalence
  EXPECT_EQ(second.pinEq, 1);
  EXPECT_EQ(second.pinType, "");
  EXPECT_EQ(second.padNum, 4);
  // Part number 0 matches no attached symbol, so the pin has no link in any slot.
  EXPECT_EQ(second.symbolRefs, (std::array<int, 4>{-1, -1, -1, -1}));

  ASSERT_EQ(library.partAttrs.size(), 2u);
  const Attr& value = library.partAttrs[0];
  EXPECT_EQ(value.key, 0);
  EXPECT_EQ(value.name, "Value");
  // The backslashes stay in the stored value. The quoted "(attr" inside it must not be taken for
  // the start of another attribute, which the count of two above confirms.
  EXPECT_EQ(value.value, "10k (attr \\\"x\\\")");
  EXPECT_DOUBLE_EQ(value.x, 2.54);
  EXPECT_DOUBLE_EQ(value.y, 5.08);
  // The record says UpperRight; the word is read but the stored value stays at LowerLeft.
  EXPECT_EQ(value.justify, Justification::LowerLeft);
  EXPECT_EQ(value.textStyle, 0);
  EXPECT_FALSE(value.visible);
  EXPECT_FALSE(value.flipped);
  // An attribute without a pt list is allowed and sits at 0.
  EXPECT_EQ(library.partAttrs[1].x, 0);
  // Two pads are declared and two pairs are mapped, so nothing is reported, although SOT itself
  // has one pad. The declared count is compared with the map, not with the cell.
  EXPECT_EQ(harness.LogBytes(), "");
}

// Findings that correct the part and go to the log; reading goes on.
struct FindingCase {
  const char* name;
  // Bytes outside ASCII are given in CP1251, as a library file has them, while the expected log
  // next to it is UTF-8. In the empty prefix case the bytes D0 E5 E7 are the name "Рез".
  const char* record;
  const char* log;  // UTF-8 as the program writes it, before conversion to CP1251
  std::function<void(const Library&)> check;
};

class PartFindingTest : public testing::TestWithParam<FindingCase> {};

TEST_P(PartFindingTest, CorrectsAndLogs) {
  PartHarness harness;
  const ReadStatus status = harness.Read(GetParam().record);
  // A finding is not a failure: the status has to be good even when the log has lines, and the
  // part has to be in the library.
  ASSERT_TRUE(status.Ok()) << status.code;
  ASSERT_EQ(harness.library.parts.size(), 1u);
  // Compares the complete log, so a case with an empty expectation also proves that nothing was
  // reported.
  EXPECT_EQ(harness.LogBytes(), Utf8ToCp1251(GetParam().log));
  GetParam().check(harness.library);
}

// Gives designators "1" to the count, each in a list of its own; a count of 0 gives an empty text.
// All pins share gate 1 and symbol pin 1, which is enough where only their number matters.
std::string Pins(int count) {
  std::string pins;
  for (int i = 1; i <= count; ++i) {
    pins +=
        "(compPin \"" + std::to_string(i) + "\" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))\n";
  }
  return pins;
}

// The header declares 14 pins and 16 follow, so the count has to be corrected upwards. The string
// has a name because the case stores a bare pointer to its characters; a temporary would be gone
// before the test runs.
const std::string kSixteenPins =
    "(compDef \"DD1\" (compHeader (numPins 14) (numParts 1) "
    "(refDesPrefix \"DD\"))\n"
    + Pins(16) + ")";

// Each case starts from its own harness, so the numbering of messages begins at 1 every time. The
// expected positions are those of the fixture's symbols and cells.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PartFindingTest,
    testing::Values(
        FindingCase{"no_pins_declared_none_given",
                    "(compDef \"M\" (compHeader (numPins 0) (numParts 0) (refDesPrefix \"M\")))",
                    "",
                    [](const Library& library) {
                      // A part without pins is accepted when it declares 0. The same absence with
                      // a declared pin is an error, as the case no_compPin further down shows.
                      EXPECT_TRUE(library.partPins.empty());
                      EXPECT_EQ(library.parts[0].numPins, 0);
                      // No pattern is attached, so there is no cell to point to and no message
                      // about a missing one.
                      EXPECT_EQ(library.parts[0].cell, -1);
                      EXPECT_EQ(library.parts[0].numPads, 0);
                    }},
        FindingCase{"pin_count_corrected", kSixteenPins.c_str(),
                    "1:\tОбъявленное для компонента \"DD1\" количество пинов (14) не соответствует "
                    "реальному (16). Значение откорректировано.\r\n",
                    [](const Library& library) {
                      EXPECT_EQ(library.parts[0].numPins, 16);
                      EXPECT_EQ(library.partPins.size(), 16u);
                    }},
        FindingCase{
            "empty_prefix_becomes_blank",
            "(compDef \"\xD0\xE5\xE7\" (compHeader (numPins 0) (numParts 0) "
            "(refDesPrefix \"\")))",
            "1:\tВ описании компонента \"Рез\" поле RefDes пустое! При экспорте будет "
            "использоваться значение \"BLANK\"\r\n",
            [](const Library& library) { EXPECT_EQ(library.parts[0].refDesPrefix, "BLANK"); }},
        FindingCase{"missing_pattern_still_maps_pads",
                    R"lia((compDef "U1" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
(compPin "1" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
(attachedPattern (patternNum 1) (patternName "NOPE") (numPads 1) (padPinMap (padNum 1) (compPinRef "1")))))lia",
                    "1:\tНе найден корпус \"NOPE\", на который ссылается компонент \"U1\".\r\n",
                    [](const Library& library) {
                      // An unknown pattern costs the link to the cell, nothing more. Its pad map
                      // is still read, so the pad count and the pin's pad number are there.
                      EXPECT_EQ(library.parts[0].cell, -1);
                      EXPECT_EQ(library.parts[0].numPads, 1);
                      EXPECT_EQ(library.partPins[0].padNum, 1);
                      // Without a cell there is no pad designator that could replace this one.
                      EXPECT_EQ(library.partPins[0].pinDes, "1");
                      EXPECT_FALSE(library.partPins[0].desReplaced);
                    }},
        FindingCase{
            "missing_symbol_links_nothing",
            R"lia((compDef "U2" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
(compPin "1" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
(attachedSymbol (partNum 1) (altType Normal) (symbolName "GONE"))))lia",
            "1:\tНе найден символ \"GONE\", на который ссылается компонент \"U2\".\r\n",
            [](const Library& library) { EXPECT_EQ(library.partPins[0].symbolRefs[0], -1); }},
        FindingCase{"gates_and_alternatives",
                    R"lia((compDef "G" (compHeader (numPins 3) (numParts 2) (refDesPrefix "U"))
(compPin "1" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
(compPin "2" (partNum 2) (symPinNum 1) (gateEq 1) (pinEq 0))
(compPin "3" (partNum 1) (symPinNum 2) (gateEq 1) (pinEq 0))
(attachedSymbol (partNum 1) (altType Normal) (symbolName "A"))
(attachedSymbol (partNum 2) (altType Normal) (symbolName "B"))
(attachedSymbol (partNum 1) (altType IEEE) (symbolName "C"))))lia",
                    "",
                    [](const Library& library) {
                      // A symbol is linked to the pins with its part number. Gate 1 has A (0) as
                      // Normal and C (2) as IEEE, in slots 0 and 1; gate 2 has just B (1). Pins 1
                      // and 3 are both in gate 1 and get the same array, though pin 2 stands
                      // between them.
                      const std::array<int, 4> gate1{0, 2, -1, -1};
                      const std::array<int, 4> gate2{1, -1, -1, -1};
                      EXPECT_EQ(library.partPins[0].symbolRefs, gate1);
                      EXPECT_EQ(library.partPins[1].symbolRefs, gate2);
                      EXPECT_EQ(library.partPins[2].symbolRefs, gate1);
                    }},
        FindingCase{"pad_designator_replaces_pin_designator",
                    R"lia((compDef "Q" (compHeader (numPins 2) (numParts 1) (refDesPrefix "VT"))
(compPin "1" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
(compPin "2" (partNum 1) (symPinNum 2) (gateEq 1) (pinEq 0))
(attachedPattern (patternNum 1) (patternName "DIP") (numPads 3)
 (padPinMap (padNum 1) (compPinRef "1") (padNum 2) (compPinRef "2")))))lia",
                    "1:\tЗаменено имя КП \"1\" у компонента \"Q\" на прописанное в корпусе \"DIP\" "
                    "- \"A1\".\r\n"
                    "2:\tОбъявленное для компонента \"Q\" количество КП (3) не соответствует "
                    "реальному (2). Значение откорректировано.\r\n",
                    [](const Library& library) {
                      EXPECT_EQ(library.parts[0].cell, 0);
                      // 3 pads are declared but the map has two pairs, so the count becomes 2.
                      // This message comes second in the log, after the replacement made while the
                      // map was worked through.
                      EXPECT_EQ(library.parts[0].numPads, 2);
                      const PartPin& replaced = library.partPins[0];
                      // The map sends pin "1" to pad 1, and that pad is called "A1" in DIP. The
                      // designator of the cell wins and the change is remembered in the flag.
                      EXPECT_EQ(replaced.pinDes, "A1");
                      EXPECT_TRUE(replaced.desReplaced);
                      EXPECT_EQ(replaced.padNum, 1);
                      // Pad 2 of the second graphic says "Z"; only the first graphic counts.
                      EXPECT_EQ(library.partPins[1].pinDes, "2");
                      EXPECT_FALSE(library.partPins[1].desReplaced);
                      EXPECT_EQ(library.partPins[1].padNum, 2);
                    }},
        FindingCase{"one_replacement_per_pair",
                    R"lia((compDef "Dup" (compHeader (numPins 2) (numParts 1) (refDesPrefix "U"))
(compPin "1" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
(compPin "1" (partNum 1) (symPinNum 2) (gateEq 1) (pinEq 0))
(attachedPattern (patternNum 1) (patternName "DIP") (numPads 1)
 (padPinMap (padNum 1) (compPinRef "1")))))lia",
                    "1:\tЗаменено имя КП \"1\" у компонента \"Dup\" на прописанное в корпусе "
                    "\"DIP\" - \"A1\".\r\n",
                    [](const Library& library) {
                      // Two pins are called "1" and there is one pair. The first of them takes the
                      // pad and the new name, and that uses the pair up.
                      EXPECT_EQ(library.partPins[0].pinDes, "A1");
                      EXPECT_EQ(library.partPins[1].pinDes, "1");
                      // The second pin was never reached, so its pad number is still 0, the value
                      // for a pin that is not mapped.
                      EXPECT_EQ(library.partPins[1].padNum, 0);
                    }},
        // Boards and schematics name their copies "8048_1" and give the original's name in
        // originalName, which the components use.
        FindingCase{"links_by_original_name",
                    R"lia((compDef "8048_1" (originalName "8048")
(compHeader (numPins 2) (numParts 2) (refDesPrefix "D"))
(compPin "1" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
(compPin "2" (partNum 2) (symPinNum 1) (gateEq 1) (pinEq 0))
(attachedSymbol (partNum 1) (altType Normal) (symbolName "8048"))
(attachedSymbol (partNum 2) (altType Normal) (symbolName "Y"))
(attachedPattern (patternNum 1) (patternName "DIP40") (numPads 1) (padPinMap (padNum 1) (compPinRef "1")))))lia",
                    "",
                    [](const Library& library) {
                      EXPECT_EQ(library.parts[0].originalName, "8048");
                      EXPECT_EQ(library.parts[0].name, "8048_1");
                      // No cell is named DIP40; DIP40_1 is found because its original name is
                      // DIP40.
                      EXPECT_EQ(library.parts[0].cell, 2);
                      // The same step for symbols: "8048" is found through the original name of
                      // 8048_1, at position 3.
                      EXPECT_EQ(library.partPins[0].symbolRefs[kNormalSymbol], 3);
                      EXPECT_EQ(library.partPins[1].symbolRefs[kNormalSymbol], 5)
                          << "the first of the copies of Y";
                    }},
        FindingCase{"a_name_wins_over_an_original_name",
                    R"lia((compDef "N" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
(compPin "1" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
(attachedSymbol (partNum 1) (altType Normal) (symbolName "A"))))lia",
                    "",
                    [](const Library& library) {
                      // "A" is the name of symbol 0 and also the original name of X_1 at position
                      // 4. The search by name has to come first, or a copy could take the place of
                      // the symbol itself.
                      EXPECT_EQ(library.partPins[0].symbolRefs[kNormalSymbol], 0);
                    }},
        FindingCase{"blanks_between_keywords",
                    "(compDef \"W\" (compHeader (numPins 2) (numParts 1) (refDesPrefix \"U\"))\n"
                    "(compPin\n\"1\" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))\n"
                    "(compPin\t\"2\" (partNum 1) (symPinNum 2) (gateEq 1) (pinEq 0))\n"
                    "(attachedSymbol\n  (partNum 1) (altType\tIEEE) (symbolName \"B\")))",
                    "",
                    [](const Library& library) {
                      // The keywords are followed by a line end or a tab where other records have
                      // a blank. If only a blank were accepted, both pins would be overlooked.
                      ASSERT_EQ(library.partPins.size(), 2u);
                      EXPECT_EQ(library.partPins[0].pinDes, "1");
                      EXPECT_EQ(library.partPins[1].pinDes, "2");
                      EXPECT_EQ(library.partPins[0].symbolRefs[kIeeeSymbol], 1);
                      EXPECT_EQ(library.partPins[1].symbolRefs[kIeeeSymbol], 1);
                      // The only symbol attached is an IEEE one. It must not fill the Normal slot
                      // as well.
                      EXPECT_EQ(library.partPins[0].symbolRefs[kNormalSymbol], kNoIndex);
                    }},
        FindingCase{"bare_word_names",
                    R"lia((compDef "Bare" (compHeader (numPins 1) (numParts 1) (refDesPrefix HL))
(compPin 1 (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
(attachedSymbol (partNum 1) (altType Normal) (symbolName C))
(attachedPattern (patternNum 1) (patternName DIP) (numPads 1) (padPinMap (padNum 1) (compPinRef 1)))))lia",
                    "1:\tЗаменено имя КП \"1\" у компонента \"Bare\" на прописанное в корпусе "
                    "\"DIP\" - \"A1\".\r\n",
                    [](const Library& library) {
                      EXPECT_EQ(library.parts[0].refDesPrefix, "HL");
                      EXPECT_EQ(library.parts[0].cell, 0);
                      // The names in this record have no quotes, and they lead to the same entries
                      // as quoted ones: C is symbol 2.
                      EXPECT_EQ(library.partPins[0].symbolRefs[0], 2);
                      EXPECT_EQ(library.partPins[0].pinDes, "A1");
                    }}),
    test::CaseName());

TEST(PartReaderTest, SecondPartGetsItsOwnIndexAndKeys) {
  PartHarness harness;
  // Both reads use one harness, because the point is what the second part does next to the first:
  // it must count on from the existing parts and leave their pins alone.
  ASSERT_TRUE(harness
                  .Read(R"lia((compDef "P0" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
(compPin "1" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))))lia")
                  .Ok());
  ASSERT_TRUE(harness
                  .Read(R"lia((compDef "P1" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
(compPin "1" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
(attachedPattern (patternNum 1) (patternName "DIP") (numPads 1) (padPinMap (padNum 1) (compPinRef "1")))
(attr "a" "b" (textStyleRef "H"))))lia")
                  .Ok());
  const Library& library = harness.library;
  ASSERT_EQ(library.parts.size(), 2u);
  EXPECT_EQ(library.parts[1].index, 1);
  ASSERT_EQ(library.partPins.size(), 2u);
  // The keys are the index of the owning part, so the second part's pin carries 1 although it is
  // the first pin of its own record.
  EXPECT_EQ(library.partPins[1].key, 1);
  // Only the second part's pin is mapped; the first part's "1" stays as it was.
  EXPECT_EQ(library.partPins[0].pinDes, "1");
  EXPECT_EQ(library.partPins[1].pinDes, "A1");
  ASSERT_EQ(library.partAttrs.size(), 1u);
  EXPECT_EQ(library.partAttrs[0].key, 1);
}

// ---- The pad map

// A library with one cell "RND": its first graphic has the given pads (number, designator), its
// second graphic one more pad of every number that must never count.
Library PadMapLibrary(const std::vector<std::pair<int, std::string>>& pads) {
  Library library;
  Cell cell;
  cell.name = "RND";
  for (int g = 0; g < 2; ++g) {
    CellGraphic& graphic = cell.graphics.emplace_back();
    graphic.name = "G" + std::to_string(g);
    graphic.AddLayer(kPadLayer, LayerKey::For(0, g, kPadLayer));
  }
  library.cells.push_back(cell);
  // The graphic is the outer loop, so all pads of the first graphic come before those of the
  // second and the list stays in key order, as in the fixture. Within a graphic the pads keep the
  // given order, which matters when a number occurs twice.
  for (int g = 0; g < 2; ++g) {
    for (const auto& [number, des] : pads) {
      PadInstance pad;
      pad.padNum = number;
      pad.key = LayerKey::For(0, g, kPadLayer);
      // The designators that occur in the tests are never "other". If a pad of the second graphic
      // were taken into account, a pin would be renamed to it and the comparison would fail.
      pad.pinDes = g == 0 ? des : "other";
      library.cellPads.push_back(pad);
    }
  }
  RebuildNameIndexes(library);
  return library;
}

// The rule as it is stated, pair by pair, pin by pin and pad by pad.
struct MappedPin {
  std::string pinDes;
  int padNum = 0;
  bool desReplaced = false;
  // Compares designator, pad number and flag together, so one EXPECT_EQ covers a whole pin.
  bool operator==(const MappedPin&) const = default;
};

// A deliberately plain model of the pad map, for comparison with the reader. The pins are taken by
// value and returned changed. The number of replacements is added to the caller's counter, which
// therefore has to start at 0.
std::vector<MappedPin> MapLiterally(const Library& library,
                                    std::vector<MappedPin> pins,
                                    const std::vector<std::pair<int, std::string>>& pairs,
                                    int& replacements) {
  for (const auto& [n, d] : pairs) {
    for (MappedPin& pin : pins) {
      // A pin that was renamed is out of the game, even when its new designator equals that of a
      // later pair. Otherwise a chain of pairs could rename the same pin again and again.
      if (pin.pinDes != d || pin.desReplaced) {
        continue;
      }
      // Set before any pad is looked at, so the number is taken even if the cell has no such pad.
      // A later pair for the same pin overwrites it: with (1, "2") and then (3, "2") and no
      // replacement the pin ends with 3.
      pin.padNum = n;
      const PadInstance* other = nullptr;
      for (const PadInstance& pad : library.cellPads) {
        // Looks for the first pad of this number whose designator differs, not simply for the
        // first pad of this number. With pads 1 "1" and 1 "A" and the pair (1, "1") the match is
        // passed over and the pin becomes "A".
        if (pad.key == LayerKey::For(0, 0, kPadLayer) && pad.padNum == n && pad.pinDes != d) {
          other = &pad;
          break;
        }
      }
      if (other != nullptr) {
        pin.pinDes = other->pinDes;
        pin.desReplaced = true;
        ++replacements;
        // Ends the work on this pair after one replacement. Without a replacement the loop goes
        // on, and all pins of that designator take the pad number. With two pins "1", a pad 1 "A"
        // and the pair (1, "1") given twice, the first pair renames the first pin and the second
        // pair renames the second.
        break;
      }
    }
  }
  return pins;
}

std::string PadMapPart(const std::vector<MappedPin>& pins,
                       const std::vector<std::pair<int, std::string>>& pairs) {
  // The declared numbers of pins and pads are the real ones, and the prefix is not empty. That
  // keeps other messages out of the log, so its lines can be counted as replacements.
  std::string text = "(compDef \"P\" (compHeader (numPins " + std::to_string(pins.size())
                     + ") (numParts 1) (refDesPrefix \"U\"))\n";
  for (const MappedPin& pin : pins) {
    text += "(compPin \"" + pin.pinDes + "\" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))\n";
  }
  text += "(attachedPattern (patternNum 1) (patternName \"RND\") (numPads "
          + std::to_string(pairs.size()) + ")\n (padPinMap";
  for (const auto& [n, d] : pairs) {
    text += " (padNum " + std::to_string(n) + ") (compPinRef \"" + d + "\")";
  }
  // Closes the pad map, the attached pattern and the component, in that order. The harness takes
  // the last one off again before the read.
  return text + ")))";
}

TEST(PartPadMapTest, RepeatedDesignatorsAndPadNumbersFollowTheRule) {
  // The seed is fixed, so a round that fails does so again on the next run of the same program.
  std::mt19937 random(23);
  const std::array<const char*, 3> designators{"1", "2", "A"};
  for (int round = 0; round < 300; ++round) {
    std::vector<std::pair<int, std::string>> pads;
    // The count is drawn once, before the loop, and lies between 0 and 5; empty pad and pin lists
    // are thus part of the test.
    for (int i = static_cast<int>(random() % 6); i > 0; --i) {
      // Three numbers and three designators for up to five pads make repeats frequent, and repeats
      // are where the order of pins and pads decides the result.
      pads.emplace_back(1 + random() % 3, designators[random() % 3]);
    }
    std::vector<MappedPin> pins;
    for (int i = static_cast<int>(random() % 6); i > 0; --i) {
      pins.push_back({designators[random() % 3]});
    }
    std::vector<std::pair<int, std::string>> pairs;
    // Between 1 and 8 pairs, so the map is never empty and the same pair can occur more than once.
    for (int i = 1 + static_cast<int>(random() % 8); i > 0; --i) {
      pairs.emplace_back(1 + random() % 3, designators[random() % 3]);
    }
    PartHarness harness;
    harness.library = PadMapLibrary(pads);
    int replacements = 0;
    // Worked out before the read, from the same pads, pins and pairs that the record will be
    // written from.
    const std::vector<MappedPin> expected =
        MapLiterally(harness.library, pins, pairs, replacements);
    ASSERT_TRUE(harness.Read(PadMapPart(pins, pairs)).Ok());
    std::vector<MappedPin> read;
    for (const PartPin& pin : harness.library.partPins) {
      read.push_back({pin.pinDes, pin.padNum, pin.desReplaced});
    }
    // The lists are compared by position below, so different lengths have to end the test first.
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i], expected[i]) << "round " << round << ", pin " << i;
    }
    const std::string log = harness.LogBytes();
    int lines = 0;
    // Counts line ends, moving on by 2 each time to step over the CR LF just found.
    for (std::size_t at = log.find("\r\n"); at != std::string::npos;
         at = log.find("\r\n", at + 2)) {
      ++lines;
    }
    // One message for each replacement. This catches a reader that ends with the right pins but
    // reports a change twice or not at all.
    EXPECT_EQ(lines, replacements) << "round " << round;
  }
}

TEST(PartPadMapTest, ThousandsOfRepeatedPairsAllTakeTheirPad) {
  // 3 000 pins "1", 3 000 pads 1 named "1" and 3 000 pairs (1, "1"): every pin takes pad 1 and
  // nothing is replaced. Compared pin by pin and pad by pad this is 2.7 * 10^10 steps.
  constexpr int kCount = 3000;
  // The second graphic gets the same number of pads again, called "other", so the cell pads are 6
  // 000 in all. Had they counted, each pair would have found a differing pad.
  const std::vector<std::pair<int, std::string>> pads(kCount, {1, "1"});
  const std::vector<MappedPin> pins(kCount, MappedPin{"1"});
  const std::vector<std::pair<int, std::string>> pairs(kCount, {1, "1"});
  PartHarness harness;
  harness.library = PadMapLibrary(pads);
  ASSERT_TRUE(harness.Read(PadMapPart(pins, pairs)).Ok());
  ASSERT_EQ(harness.library.partPins.size(), static_cast<std::size_t>(kCount));
  for (const PartPin& pin : harness.library.partPins) {
    EXPECT_EQ(pin.padNum, 1);
    EXPECT_FALSE(pin.desReplaced);
  }
  // Every designator already agrees with its pad, and both declared counts are right, so a single
  // line here would be wrong.
  EXPECT_EQ(harness.LogBytes(), "");
}

using test::ErrorCase;

class PartErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(PartErrorTest, FailsWithItsCodeOnItsLineAndLeavesTheLibraryAsItWas) {
  const ErrorCase& c = GetParam();
  PartHarness harness;
  const std::string record = test::Record(c.text);
  // Taken after the fixture is built and before the read: the fixture is not empty, so the
  // comparison has to be with its sizes and not with 0.
  const auto before = test::Sizes(harness.library);
  const ReadStatus status = harness.ReadRecord(record);
  EXPECT_EQ(status.code, c.code);
  // The line is worked out from the text the harness handed to the reader, so the stop and the
  // text belong together.
  EXPECT_EQ(test::StopLine(harness.Record(), status), c.line);
  EXPECT_EQ(test::Sizes(harness.library), before);
}

// Good on their own, these two give a complete part with one pin. A case leaves one out or adds a
// bad list, so that a single thing is wrong and the expected code is clear.
constexpr const char* kHeader = "(compHeader (numPins 1) (numParts 1) (refDesPrefix \"U\"))";
constexpr const char* kPin = "(compPin \"1\" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))";

// A compDef named X with one list per line from line 2 on, still open.
std::string Lists(std::initializer_list<std::string_view> lists) {
  std::string text = "(compDef \"X\"";
  for (std::string_view list : lists) {
    text += "\n  " + std::string(list);
  }
  return text;
}

// The same with its ")" on the line after the lists.
std::string Part(std::initializer_list<std::string_view> lists) {
  return Lists(lists) + "\n)";
}

// Header and pin on lines 2 and 3, then the lists given from line 4 on.
std::string PartWith(std::initializer_list<std::string_view> lists) {
  std::string text = Lists({kHeader, kPin});
  for (std::string_view list : lists) {
    text += "\n  " + std::string(list);
  }
  return text + "\n)";
}

// Something absent is looked for up to the end of the text it belongs in (the record, or one of
// its lists), and that is where reading stops.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PartErrorTest,
    testing::Values(
        ErrorCase{"no_name",
                  "(compDef X\n  (compHeader (numPins 0) (numParts 0) (refDesPrefix U))\n)",
                  kPartNoName, 3},
        ErrorCase{"nothing_after_name", "(compDef \"X\")", kPartNoName, 1},
        ErrorCase{"name_not_closed",
                  "(compDef \"X\n  (compHeader (numPins 0) (numParts 0) (refDesPrefix U)))",
                  kPartNoHeader, 1},
        ErrorCase{"no_header", Part({kPin}), kPartNoHeader, 3},
        ErrorCase{"header_runs_past_the_record", "(compDef \"X\"\n  (compHeader (numPins 1)",
                  kPartNoHeader, 2},
        ErrorCase{"no_compPin", Part({kHeader, "(attr \"a\" \"b\" (textStyleRef \"H\"))"}),
                  kPartNoCompPin, 4},
        ErrorCase{"no_numPins", Part({"(compHeader (numParts 1)\n    (refDesPrefix \"U\"))", kPin}),
                  kPartNoNumPins, 3},
        ErrorCase{"no_numParts", Part({"(compHeader (numPins 1) (refDesPrefix \"U\"))", kPin}),
                  kPartNoNumParts, 2},
        ErrorCase{"no_refDesPrefix", Part({"(compHeader (numPins 1) (numParts 1))", kPin}),
                  kPartNoRefDesPrefix, 2},
        ErrorCase{"pin_runs_past_the_record",
                  "(compDef \"X\"\n  " + std::string(kHeader)
                      + "\n  (compPin \"1\" (partNum 1) (symPinNum 1)",
                  kPartPinTruncated, 3},
        ErrorCase{"pin_without_partNum",
                  Part({kHeader, "(compPin \"1\"\n    (symPinNum 1) (gateEq 1) (pinEq 0))"}),
                  kPartPinNoPartNum, 4},
        ErrorCase{"pin_without_symPinNum",
                  Part({kHeader, "(compPin \"1\" (partNum 1) (gateEq 1) (pinEq 0))"}),
                  kPartPinNoSymPinNum, 3},
        ErrorCase{"pin_without_gateEq",
                  Part({kHeader, "(compPin \"1\" (partNum 1) (symPinNum 1) (pinEq 0))"}),
                  kPartPinNoGateEq, 3},
        ErrorCase{"pin_without_pinEq",
                  Part({kHeader, "(compPin \"1\" (partNum 1) (symPinNum 1) (gateEq 1))"}),
                  kPartPinNoPinEq, 3},
        ErrorCase{"symbol_runs_past_the_record",
                  Lists({kHeader, kPin}) + "\n  (attachedSymbol (partNum 1) (altType Normal)",
                  kPartSymbolTruncated, 4},
        ErrorCase{"symbol_without_symbolName",
                  PartWith({"(attachedSymbol (partNum 1)\n    (altType Normal))"}),
                  kPartSymbolNoName, 5},
        ErrorCase{"pattern_runs_past_the_record",
                  Lists({kHeader, kPin}) + "\n  (attachedPattern (patternName \"DIP\") (numPads 0)",
                  kPartPatternTruncated, 4},
        ErrorCase{"pattern_without_numPads",
                  PartWith({"(attachedPattern (patternName \"DIP\")\n    (padPinMap))"}),
                  kPartNoNumPads, 5},
        ErrorCase{"pads_declared_none_mapped",
                  PartWith({"(attachedPattern (patternName \"DIP\") (numPads 1)\n    )"}),
                  kPartNoPadNum, 5},
        ErrorCase{"pad_map_list_is_not_padNum",
                  PartWith({"(attachedPattern (patternName \"DIP\") (numPads 1)\n    (padPinMap "
                            "(padNum 1) (compPinRef \"1\")\n    (pinRef 2)))"}),
                  kPartPadMapNoPadNum, 6},
        ErrorCase{"padNum_without_compPinRef",
                  PartWith({"(attachedPattern (patternName \"DIP\") (numPads 1) (padPinMap (padNum "
                            "1))\n    )"}),
                  kPartPadMapNoCompPinRef, 5},
        ErrorCase{"attr_runs_past_the_record",
                  Lists({kHeader, kPin}) + "\n  (attr \"a\" \"b\" (textStyleRef \"H\")",
                  kPartAttrTruncated, 4},
        ErrorCase{"attr_without_name", PartWith({"(attr (pt 0 0)\n  )"}), kPartAttrBadName, 5},
        ErrorCase{"attr_without_value", PartWith({"(attr \"a\"\n    (textStyleRef H))"}),
                  kPartAttrBadValue, 5},
        ErrorCase{"attr_point_malformed",
                  PartWith({"(attr \"a\" \"b\" (textStyleRef \"H\") (pt 5))"}), kPartAttrBadPoint,
                  4},
        // The point's own list gives no Y: it does not borrow one from the lists after it.
        ErrorCase{"attr_point_without_y",
                  PartWith({"(attr \"Value\" \"abc\" (pt 1) (justify Left) (textStyleRef \"H\"))"}),
                  kPartAttrBadPoint, 4},
        ErrorCase{"attr_justify_unknown",
                  PartWith({"(attr \"a\" \"b\"\n    (justify Middle) (textStyleRef \"H\"))"}),
                  kPartAttrBadJustify, 5},
        ErrorCase{"attr_without_textStyleRef", PartWith({"(attr \"a\" \"b\" (pt 0 0)\n    )"}),
                  kPartAttrNoTextStyle, 5},
        ErrorCase{"attr_textStyleRef_unquoted",
                  PartWith({"(attr \"a\" \"b\" (textStyleRef H)\n    )"}), kPartAttrBadTextStyle,
                  5},
        ErrorCase{"attr_textStyle_unknown",
                  PartWith({"(attr \"a\" \"b\"\n    (textStyleRef \"J\"))"}),
                  kPartAttrUnknownTextStyle, 5}),
    test::CaseName());

TEST(PartReaderTest, JustifyWordIsCheckedButNotStored) {
  PartHarness harness;
  ASSERT_TRUE(harness
                  .Read(R"lia((compDef "X" (compHeader (numPins 0) (numParts 0) (refDesPrefix "U"))
(attr "a" "b" (justify Center) (textStyleRef "H"))))lia")
                  .Ok());
  ASSERT_EQ(harness.library.partAttrs.size(), 1u);
  // Center is a known word and is accepted, yet the attribute has the same justification as one
  // without the list. An unknown word such as Middle is still an error, see attr_justify_unknown.
  EXPECT_EQ(harness.library.partAttrs[0].justify, Justification::LowerLeft);
}

TEST(PartReaderTest, AFailedPartKeepsThePartsBeforeIt) {
  PartHarness harness;
  ASSERT_TRUE(harness
                  .Read(R"lia((compDef "P0" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
(compPin "1" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0)) (attr "a" "b" (textStyleRef "H"))))lia")
                  .Ok());
  // The fixture has no text style "J". The fault is in the last list of the record, after a good
  // header and a good pin, so a reader that stored pins as it went would have left one behind.
  EXPECT_EQ(harness
                .Read(R"lia((compDef "P1" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
(compPin "1" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0)) (attr "a" "b" (textStyleRef "J"))))lia")
                .code,
            kPartAttrUnknownTextStyle);
  EXPECT_EQ(harness.library.parts.size(), 1u);
  // The one pin and the one attribute are those of P0; nothing of P1 is in the lists.
  EXPECT_EQ(harness.library.partPins.size(), 1u);
  EXPECT_EQ(harness.library.partAttrs.size(), 1u);
}

TEST(PartReaderPrefixTest, EveryPrefixOfAComponent) {
  // Brings together what a cut can fall into: parentheses and an escaped quote inside strings,
  // names with and without quotes, a point with its own units, and each kind of list a part can
  // have here.
  const std::string record = test::Record(R"lia((compDef "R(1)_1"
    (originalName "R(1)")
    (compHeader (numPins 2) (numParts 1) (refDesPrefix "R"))
    (compPin "1" (pinName "a") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0) (pinType Passive))
    (compPin 2 (partNum 1) (symPinNum 2) (gateEq 1) (pinEq 0))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "A"))
    (attachedPattern (patternNum 1) (patternName "DIP")
      (numPads 2)
      (padPinMap (padNum 1) (compPinRef "1") (padNum 2) (compPinRef 2)))
    (attr "Value" "1\"0k" (pt 1.5 mm 2 mm) (justify Left) (textStyleRef "H"))
  ))lia");
  // Makes a new fixture on each call, so that one read cannot affect the next through the library
  // it has filled.
  auto makeFixture = [] {
    auto fixture = std::make_unique<test::ReaderFixture>(FileUnits::Mil);
    fixture->library = Fixture();
    return fixture;
  };
  // The whole record has to read well first. If it had a fault of its own, the shorter texts would
  // all stop there and show nothing about the rest. The fixture is a temporary that lives until
  // the end of this expression, long enough for the read.
  ASSERT_TRUE(ReadPart(record, makeFixture()->context).Ok());
  test::ReadEveryPrefix(record, ReadPart, makeFixture);
}

}  // namespace
}  // namespace lorventa
