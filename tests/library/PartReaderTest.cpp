#include "core/Cp1251.h"
#include "core/MessageLog.h"
#include "library/PartReader.h"
#include "support/CaseName.h"
#include "support/LiaText.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

namespace lorventa {
namespace {

using test::Crlf;

// Symbols A, B, C; text style "H"; cell "DIP" whose first graphic has pads 1 (A1) and 2 (2) and
// whose second graphic has pad 2 (Z); cell "SOT" with pad 1 (Q). Pads are in key order, as the
// cell reader appends them.
Library Fixture() {
  Library library;
  for (const char* name : {"A", "B", "C"}) {
    Symbol symbol;
    symbol.index = static_cast<int>(library.symbols.size());
    symbol.name = name;
    library.symbols.push_back(symbol);
  }
  TextStyle style;
  style.name = "H";
  library.textStyles.push_back(style);

  auto addCell = [&](const char* name, int graphicCount) {
    Cell cell;
    cell.name = name;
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
    pad.key = LayerKey::For(cell, graphic, kPadLayer);
    pad.padStyle = 0;
    pad.pinDes = pinDes;
    library.cellPads.push_back(pad);
  };
  addCell("DIP", 2);
  addCell("SOT", 1);
  addPad(0, 0, 1, "A1");
  addPad(0, 0, 2, "2");
  addPad(0, 1, 2, "Z");
  addPad(1, 0, 1, "Q");
  RebuildNameIndexes(library);
  return library;
}

class PartHarness {
 public:
  PartHarness() : mPath(test::TestTempPath(".log")) { mLog.Create(mPath); }

  // text is a whole compDef with LF line ends; the reader gets it without its closing ")".
  ReadStatus Read(std::string_view text) {
    mText = Crlf(text);
    EXPECT_EQ(mText.back(), ')');
    mText.pop_back();
    ReadContext context{library, mUnits, mLog};
    return ReadPart(mText, context);
  }
  void SetUnits(FileUnits units) { mUnits = units; }
  std::string_view Record() const { return mText; }

  // The log as written: CP1251 bytes with CR LF.
  std::string LogBytes() {
    mLog.Flush();
    std::ifstream in(mPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  Library library = Fixture();

 private:
  std::filesystem::path mPath;
  MessageLog mLog;
  FileUnits mUnits = FileUnits::MM;
  std::string mText;
};

TEST(PartReaderTest, ReadsHeaderPinsSymbolsPatternAndAttributes) {
  PartHarness harness;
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
  EXPECT_EQ(part.cell, 1);

  ASSERT_EQ(library.partPins.size(), 2u);
  const PartPin& first = library.partPins[0];
  EXPECT_EQ(first.key, 0);
  EXPECT_EQ(first.pinDes, "1");
  EXPECT_EQ(first.pinName, "(gateEq 7)");
  EXPECT_EQ(first.pinNameAsRead, "(gateEq 7)");
  EXPECT_EQ(first.partNum, 1);
  EXPECT_EQ(first.gateEq, 3);  // a quoted "(gateEq 7)" is a name, not a field
  EXPECT_EQ(first.pinType, "Passive");
  EXPECT_EQ(first.padNum, 3);
  EXPECT_EQ(first.symbolRefs, (std::array<int, 4>{1, -1, -1, -1}));
  EXPECT_FALSE(first.desReplaced);
  const PartPin& second = library.partPins[1];
  EXPECT_EQ(second.pinName, "");
  EXPECT_EQ(second.gateEq, 0);  // no gate, no gate equivalence
  EXPECT_EQ(second.pinEq, 1);
  EXPECT_EQ(second.pinType, "");
  EXPECT_EQ(second.padNum, 4);
  EXPECT_EQ(second.symbolRefs, (std::array<int, 4>{-1, -1, -1, -1}));

  ASSERT_EQ(library.partAttrs.size(), 2u);
  const Attr& value = library.partAttrs[0];
  EXPECT_EQ(value.key, 0);
  EXPECT_EQ(value.name, "Value");
  EXPECT_EQ(value.value, "10k (attr \\\"x\\\")");
  EXPECT_DOUBLE_EQ(value.x, 2.54);
  EXPECT_DOUBLE_EQ(value.y, 5.08);
  EXPECT_EQ(value.justify, Justification::LowerLeft);
  EXPECT_EQ(value.textStyle, 0);
  EXPECT_FALSE(value.visible);
  EXPECT_FALSE(value.flipped);
  EXPECT_EQ(library.partAttrs[1].x, 0);
  EXPECT_EQ(harness.LogBytes(), "");
}

// Findings that correct the part and go to the log; reading goes on.
struct FindingCase {
  const char* name;
  const char* record;
  const char* log;  // UTF-8 as the program writes it, before conversion to CP1251
  std::function<void(const Library&)> check;
};

class PartFindingTest : public testing::TestWithParam<FindingCase> {};

TEST_P(PartFindingTest, CorrectsAndLogs) {
  PartHarness harness;
  const ReadStatus status = harness.Read(GetParam().record);
  ASSERT_TRUE(status.Ok()) << status.code;
  ASSERT_EQ(harness.library.parts.size(), 1u);
  EXPECT_EQ(harness.LogBytes(), Utf8ToCp1251(GetParam().log));
  GetParam().check(harness.library);
}

std::string Pins(int count) {
  std::string pins;
  for (int i = 1; i <= count; ++i) {
    pins +=
        "(compPin \"" + std::to_string(i) + "\" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))\n";
  }
  return pins;
}

const std::string kSixteenPins =
    "(compDef \"DD1\" (compHeader (numPins 14) (numParts 1) "
    "(refDesPrefix \"DD\"))\n"
    + Pins(16) + ")";

INSTANTIATE_TEST_SUITE_P(
    Cases,
    PartFindingTest,
    testing::Values(
        FindingCase{"no_pins_declared_none_given",
                    "(compDef \"M\" (compHeader (numPins 0) (numParts 0) (refDesPrefix \"M\")))",
                    "",
                    [](const Library& library) {
                      EXPECT_TRUE(library.partPins.empty());
                      EXPECT_EQ(library.parts[0].numPins, 0);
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
                      EXPECT_EQ(library.parts[0].cell, -1);
                      EXPECT_EQ(library.parts[0].numPads, 1);
                      EXPECT_EQ(library.partPins[0].padNum, 1);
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
                      EXPECT_EQ(library.parts[0].numPads, 2);
                      const PartPin& replaced = library.partPins[0];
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
                      EXPECT_EQ(library.partPins[0].pinDes, "A1");
                      EXPECT_EQ(library.partPins[1].pinDes, "1");
                      EXPECT_EQ(library.partPins[1].padNum, 0);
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
                      EXPECT_EQ(library.partPins[0].symbolRefs[0], 2);
                      EXPECT_EQ(library.partPins[0].pinDes, "A1");
                    }}),
    test::CaseName());

TEST(PartReaderTest, SecondPartGetsItsOwnIndexAndKeys) {
  PartHarness harness;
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
  EXPECT_EQ(library.partPins[1].key, 1);
  // Only the second part's pin is mapped; the first part's "1" stays as it was.
  EXPECT_EQ(library.partPins[0].pinDes, "1");
  EXPECT_EQ(library.partPins[1].pinDes, "A1");
  ASSERT_EQ(library.partAttrs.size(), 1u);
  EXPECT_EQ(library.partAttrs[0].key, 1);
}

struct ErrorCase {
  const char* name;
  const char* record;
  int code;
};

class PartErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(PartErrorTest, FailsWithItsCodeAndLeavesTheLibraryAsItWas) {
  PartHarness harness;
  const ReadStatus status = harness.Read(GetParam().record);
  EXPECT_EQ(status.code, GetParam().code);
  const std::string_view record = harness.Record();
  if (status.stop != nullptr) {
    EXPECT_GE(status.stop, record.data());
    EXPECT_LE(status.stop, record.data() + record.size());
  }
  EXPECT_TRUE(harness.library.parts.empty());
  EXPECT_TRUE(harness.library.partPins.empty());
  EXPECT_TRUE(harness.library.partAttrs.empty());
}

#define HEADER "(compHeader (numPins 1) (numParts 1) (refDesPrefix \"U\"))"
#define PIN "(compPin \"1\" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))"

INSTANTIATE_TEST_SUITE_P(
    Cases,
    PartErrorTest,
    testing::Values(
        ErrorCase{"no_name", "(compDef X (compHeader (numPins 0) (numParts 0) (refDesPrefix U)))",
                  kPartNoName},
        ErrorCase{"nothing_after_name", "(compDef \"X\")", kPartNoName},
        ErrorCase{"name_not_closed",
                  "(compDef \"X (compHeader (numPins 0) (numParts 0) (refDesPrefix U)))",
                  kPartNoHeader},
        ErrorCase{"no_header", "(compDef \"X\" " PIN ")", kPartNoHeader},
        ErrorCase{"header_runs_past_the_record", "(compDef \"X\" (compHeader (numPins 1)",
                  kPartNoHeader},
        ErrorCase{"no_compPin", "(compDef \"X\" " HEADER ")", kPartNoCompPin},
        ErrorCase{"no_numPins",
                  "(compDef \"X\" (compHeader (numParts 1) (refDesPrefix \"U\")) " PIN ")",
                  kPartNoNumPins},
        ErrorCase{"no_numParts",
                  "(compDef \"X\" (compHeader (numPins 1) (refDesPrefix \"U\")) " PIN ")",
                  kPartNoNumParts},
        ErrorCase{"no_refDesPrefix",
                  "(compDef \"X\" (compHeader (numPins 1) (numParts 1)) " PIN ")",
                  kPartNoRefDesPrefix},
        ErrorCase{"pin_runs_past_the_record",
                  "(compDef \"X\" " HEADER " (compPin \"1\" (partNum 1) (symPinNum 1)",
                  kPartPinTruncated},
        ErrorCase{"pin_without_partNum",
                  "(compDef \"X\" " HEADER " (compPin \"1\" (symPinNum 1) (gateEq 1) (pinEq 0)))",
                  kPartPinNoPartNum},
        ErrorCase{"pin_without_symPinNum",
                  "(compDef \"X\" " HEADER " (compPin \"1\" (partNum 1) (gateEq 1) (pinEq 0)))",
                  kPartPinNoSymPinNum},
        ErrorCase{"pin_without_gateEq",
                  "(compDef \"X\" " HEADER " (compPin \"1\" (partNum 1) (symPinNum 1) (pinEq 0)))",
                  kPartPinNoGateEq},
        ErrorCase{"pin_without_pinEq",
                  "(compDef \"X\" " HEADER " (compPin \"1\" (partNum 1) (symPinNum 1) (gateEq 1)))",
                  kPartPinNoPinEq},
        ErrorCase{"symbol_runs_past_the_record",
                  "(compDef \"X\" " HEADER " " PIN " (attachedSymbol (partNum 1) (altType Normal)",
                  kPartSymbolTruncated},
        ErrorCase{"symbol_without_symbolName",
                  "(compDef \"X\" " HEADER " " PIN
                  " (attachedSymbol (partNum 1) (altType Normal)))",
                  kPartSymbolNoName},
        ErrorCase{"pattern_runs_past_the_record",
                  "(compDef \"X\" " HEADER " " PIN
                  " (attachedPattern (patternName \"DIP\") (numPads 0)",
                  kPartPatternTruncated},
        ErrorCase{"pattern_without_numPads",
                  "(compDef \"X\" " HEADER " " PIN " (attachedPattern (patternName \"DIP\")))",
                  kPartNoNumPads},
        ErrorCase{"pads_declared_none_mapped",
                  "(compDef \"X\" " HEADER " " PIN
                  " (attachedPattern (patternName \"DIP\") (numPads 1)))",
                  kPartNoPadNum},
        ErrorCase{"pad_map_list_is_not_padNum",
                  "(compDef \"X\" " HEADER " " PIN
                  " (attachedPattern (patternName \"DIP\") (numPads 1) (padPinMap (padNum 1) "
                  "(compPinRef \"1\") (pinRef 2))))",
                  kPartPadMapNoPadNum},
        ErrorCase{"padNum_without_compPinRef",
                  "(compDef \"X\" " HEADER " " PIN
                  " (attachedPattern (patternName \"DIP\") (numPads 1) (padPinMap (padNum 1))))",
                  kPartPadMapNoCompPinRef},
        ErrorCase{"attr_runs_past_the_record",
                  "(compDef \"X\" " HEADER " " PIN " (attr \"a\" \"b\" (textStyleRef \"H\")",
                  kPartAttrTruncated},
        ErrorCase{"attr_without_name", "(compDef \"X\" " HEADER " " PIN " (attr (pt 0 0)))",
                  kPartAttrBadName},
        ErrorCase{"attr_without_value",
                  "(compDef \"X\" " HEADER " " PIN " (attr \"a\" (textStyleRef H)))",
                  kPartAttrBadValue},
        ErrorCase{"attr_point_malformed",
                  "(compDef \"X\" " HEADER " " PIN
                  " (attr \"a\" \"b\" (textStyleRef \"H\") (pt 5)))",
                  kPartAttrBadPoint},
        ErrorCase{"attr_justify_unknown",
                  "(compDef \"X\" " HEADER " " PIN
                  " (attr \"a\" \"b\" (justify Middle) (textStyleRef \"H\")))",
                  kPartAttrBadJustify},
        ErrorCase{"attr_without_textStyleRef",
                  "(compDef \"X\" " HEADER " " PIN " (attr \"a\" \"b\" (pt 0 0)))",
                  kPartAttrNoTextStyle},
        ErrorCase{"attr_textStyleRef_unquoted",
                  "(compDef \"X\" " HEADER " " PIN " (attr \"a\" \"b\" (textStyleRef H)))",
                  kPartAttrBadTextStyle},
        ErrorCase{"attr_textStyle_unknown",
                  "(compDef \"X\" " HEADER " " PIN " (attr \"a\" \"b\" (textStyleRef \"J\")))",
                  kPartAttrUnknownTextStyle}),
    test::CaseName());

#undef HEADER
#undef PIN

TEST(PartReaderTest, JustifyWordIsCheckedButNotStored) {
  PartHarness harness;
  ASSERT_TRUE(harness
                  .Read(R"lia((compDef "X" (compHeader (numPins 0) (numParts 0) (refDesPrefix "U"))
(attr "a" "b" (justify Center) (textStyleRef "H"))))lia")
                  .Ok());
  ASSERT_EQ(harness.library.partAttrs.size(), 1u);
  EXPECT_EQ(harness.library.partAttrs[0].justify, Justification::LowerLeft);
}

TEST(PartReaderTest, AFailedPartKeepsThePartsBeforeIt) {
  PartHarness harness;
  ASSERT_TRUE(harness
                  .Read(R"lia((compDef "P0" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
(compPin "1" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0)) (attr "a" "b" (textStyleRef "H"))))lia")
                  .Ok());
  EXPECT_EQ(harness
                .Read(R"lia((compDef "P1" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
(compPin "1" (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0)) (attr "a" "b" (textStyleRef "J"))))lia")
                .code,
            kPartAttrUnknownTextStyle);
  EXPECT_EQ(harness.library.parts.size(), 1u);
  EXPECT_EQ(harness.library.partPins.size(), 1u);
  EXPECT_EQ(harness.library.partAttrs.size(), 1u);
}

TEST(PartReaderTest, EveryTruncationIsReadOrRefusedCleanly) {
  std::string full = Crlf(R"lia((compDef "R(1)"
    (compHeader (numPins 2) (numParts 1) (refDesPrefix "R"))
    (compPin "1" (pinName "a") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0) (pinType Passive))
    (compPin 2 (partNum 1) (symPinNum 2) (gateEq 1) (pinEq 0))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "A"))
    (attachedPattern (patternNum 1) (patternName "DIP")
      (numPads 2)
      (padPinMap (padNum 1) (compPinRef "1") (padNum 2) (compPinRef 2)))
    (attr "Value" "1\"0k" (pt 1.5 mm 2 mm) (justify Left) (textStyleRef "H"))
  ))lia");
  ASSERT_EQ(full.back(), ')');
  full.pop_back();
  for (std::size_t length = 0; length <= full.size(); ++length) {
    // A copy of exactly this length, so that ASan sees any read past the end.
    const std::string record = full.substr(0, length);
    Library library = Fixture();
    MessageLog log;
    ReadContext context{library, FileUnits::Mil, log};
    const ReadStatus status = ReadPart(record, context);
    if (status.Ok()) {
      EXPECT_EQ(library.parts.size(), 1u) << length;
    } else {
      EXPECT_TRUE(library.parts.empty()) << length;
      EXPECT_TRUE(library.partPins.empty()) << length;
      EXPECT_TRUE(library.partAttrs.empty()) << length;
      if (status.stop != nullptr) {
        EXPECT_GE(status.stop, record.data()) << length;
        EXPECT_LE(status.stop, record.data() + record.size()) << length;
      }
    }
  }
}

}  // namespace
}  // namespace lorventa
