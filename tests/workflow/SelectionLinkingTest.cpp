// Linking of the pane checks over a small library read from text: what checking parts or cells
// checks besides, and that linking never unchecks a row.
#include "core/Cp1251.h"
#include "core/MessageLog.h"
#include "library/LibraryReader.h"
#include "support/CaseName.h"
#include "support/LiaText.h"
#include "workflow/SelectionLinking.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace lorventa {
namespace {

// The styles made here differ only in name, which is what the cases compare.
std::string PadStyle(std::string_view name) {
  return "  (padStyleDef \"" + std::string(name)
         + "\" (holeDiam 0)\n"
           "    (padShape (layerNumRef 1) (padShapeType Rect) (shapeWidth 1) (shapeHeight 1))\n"
           "    (padShape (layerNumRef 2) (padShapeType Rect) (shapeWidth 1) (shapeHeight 1))\n"
           "    (padShape (layerType Signal) (padShapeType Rect) (shapeWidth 1) (shapeHeight 1))\n"
           "  )\n";
}

std::string Symbol(std::string_view name) {
  return "  (symbolDef \"" + std::string(name) + "\"\n    (line (pt 0 0) (pt 5 0) (width 0.25)))\n";
}

// C1 places PA in its first graphic and PB in its second; C2 places PC and PA; C3 has no pads.
// PD is placed nowhere. P1 has two gates (S1 with its IEEE alternative S4, and S2) on C1; P2 has
// S3 on C2; P3 names a pattern and a symbol that do not exist; P4 has S3 and no pattern.
std::string LinkingLibrary() {
  std::string text = "(asciiHeader (fileUnits MM))\n(library \"t\"\n";
  // The order of definition becomes the row order. Expected lists such as "PA PB PC" follow it,
  // even where a cell places its pads in another order, as C2 does with PC before PA.
  text += PadStyle("PA") + PadStyle("PB") + PadStyle("PC") + PadStyle("PD");
  text += R"lia(  (textStyleDef "S"
    (font (fontType Stroke) (fontFamily SanSerif) (fontFace "Q") (fontHeight 2.0) (strokeWidth 0.2))
    (textStyleAllowTType False))
  (patternDefExtended "C1"
    (patternGraphicsDef (patternGraphicsNameDef "G1")
      (multiLayer (pad (padNum 1) (padStyleRef "PA") (pt 0 0))))
    (patternGraphicsDef (patternGraphicsNameDef "G2")
      (multiLayer (pad (padNum 1) (padStyleRef "PB") (pt 0 0)))))
  (patternDefExtended "C2"
    (patternGraphicsDef (patternGraphicsNameDef "G")
      (multiLayer (pad (padNum 1) (padStyleRef "PC") (pt 0 0))
                  (pad (padNum 2) (padStyleRef "PA") (pt 1 0)))))
  (patternDefExtended "C3"
    (patternGraphicsDef (patternGraphicsNameDef "G")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1)))))
)lia";
  // Symbols also keep this order. P1 attaches S1, S4 and then S2, yet its case expects "S1 S2 S4".
  text += Symbol("S1") + Symbol("S2") + Symbol("S3") + Symbol("S4");
  text += R"lia(  (compDef "P1" (compHeader (numPins 2) (numParts 2) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
    (compPin "2" (pinName "B") (partNum 2) (symPinNum 1) (gateEq 1) (pinEq 0))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "S1"))
    (attachedSymbol (partNum 1) (altType IEEE) (symbolName "S4"))
    (attachedSymbol (partNum 2) (altType Normal) (symbolName "S2"))
    (attachedPattern (patternNum 1) (patternName "C1") (numPads 0)))
  (compDef "P2" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "S3"))
    (attachedPattern (patternNum 1) (patternName "C2") (numPads 0)))
  (compDef "P3" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "NONE"))
    (attachedPattern (patternNum 1) (patternName "NOPE") (numPads 0)))
  (compDef "P4" (compHeader (numPins 1) (numParts 1) (refDesPrefix "U"))
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0))
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "S3")))
)
)lia";
  return test::Crlf(text);
}

// The text is parsed on the first call only, and the same library then serves every case. It is
// const because a change made by one case would reach the others; the reference stays valid until
// the program ends.
const Library& ReadLinkingLibrary() {
  static const Library library = [] {
    Library read;
    MessageLog log;
    log.CreateInMemory("t.log");
    const auto result = ReadLibraryText(LinkingLibrary(), read, log);
    // Reading can fail in two ways: no result at all, or a result that is not complete. The
    // message tells them apart, giving the error text for the first and the error code and line
    // for the second. EXPECT is used because ASSERT returns without a value, which a lambda
    // returning a Library cannot do.
    EXPECT_TRUE(result && result->complete)
        << (result ? "reader error " + std::to_string(result->errorCode) + " on line "
                         + std::to_string(result->errorLine)
                   : result.error().message)
        << "\n"
        << Cp1251ToUtf8(log.MemoryText());
    CompleteLibrary(read);
    return read;
  }();
  return library;
}

// The rows named (space-separated) checked, the others not.
template <class Record>
std::vector<bool> Rows(const std::vector<Record>& records, const std::string& names) {
  // One row per record, so the result fits the library's lists. Over the cells C1, C2 and C3, the
  // names "C1 C2" give {true, true, false}; an empty string leaves every row unchecked.
  std::vector<bool> rows(records.size(), false);
  std::istringstream in(names);
  for (std::string name; in >> name;) {
    bool found = false;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (records[i].name == name) {
        // The search goes on after a match, so records sharing a name would all be checked.
        rows[i] = found = true;
      }
    }
    // A misspelt name in a case fails here; otherwise the case would quietly start with fewer rows
    // checked than it says.
    EXPECT_TRUE(found) << name;
  }
  return rows;
}

// The names of the checked rows, space-separated, in row order.
template <class Record>
std::string Names(const std::vector<Record>& records, const std::vector<bool>& rows) {
  std::string names;
  // The second bound keeps the loop from reading past the end of a selection shorter than the
  // record list.
  for (std::size_t i = 0; i < records.size() && i < rows.size(); ++i) {
    if (rows[i]) {
      // The space goes before each name but the first, so the result has no trailing space and
      // compares equal to the lists in the cases. With no row checked it is "".
      names += (names.empty() ? "" : " ") + std::string(records[i].name);
    }
  }
  return names;
}

// One starting selection and the selection expected after linking. The lists of expected names
// hold all checked rows, not just the added ones, and must be in row order because they are
// compared with the output of Names.
struct LinkingCase {
  const char* name;
  bool fromParts;  // PropagateFromParts, else PropagateFromCells
  // Checked before (space-separated names); the parts stay as they are.
  const char* parts;
  const char* cells;
  const char* padStyles;
  const char* symbols;
  // Checked after.
  const char* wantCells;
  const char* wantPadStyles;
  const char* wantSymbols;
};

class SelectionLinkingTest : public testing::TestWithParam<LinkingCase> {};

TEST_P(SelectionLinkingTest, ChecksTheDependentRows) {
  const LinkingCase& c = GetParam();
  const Library& library = ReadLinkingLibrary();
  Selection selection;
  selection.parts = Rows(library.parts, c.parts);
  selection.cells = Rows(library.cells, c.cells);
  selection.padStyles = Rows(library.padStyles, c.padStyles);
  selection.symbols = Rows(library.symbols, c.symbols);
  // Linking from parts reaches cells, symbols and pad styles. Linking from cells reaches pad
  // styles only, so a part checked beforehand has no effect there.
  if (c.fromParts) {
    PropagateFromParts(library, selection);
  } else {
    PropagateFromCells(library, selection);
  }
  // Compared with the starting value: neither direction may change the parts.
  EXPECT_EQ(Names(library.parts, selection.parts), c.parts);
  EXPECT_EQ(Names(library.cells, selection.cells), c.wantCells);
  EXPECT_EQ(Names(library.padStyles, selection.padStyles), c.wantPadStyles);
  EXPECT_EQ(Names(library.symbols, selection.symbols), c.wantSymbols);
}

// In the first case P1 leads to C1, whose two graphics place PA and PB, and its two gates bring
// S1, S4 and S2. In the case with rows checked before, P2 adds C2, PA, PC and S3, while C3, PD and
// S1 stay although P2 does not use them.
INSTANTIATE_TEST_SUITE_P(
    Library,
    SelectionLinkingTest,
    testing::Values(LinkingCase{"part_checks_its_cell_every_gates_symbols_and_the_cells_pad_styles",
                                true, "P1", "", "", "", "C1", "PA PB", "S1 S2 S4"},
                    LinkingCase{"two_parts", true, "P1 P2", "", "", "", "C1 C2", "PA PB PC",
                                "S1 S2 S3 S4"},
                    LinkingCase{"part_whose_pattern_and_symbol_were_not_found_checks_nothing", true,
                                "P3", "", "", "", "", "", ""},
                    LinkingCase{"part_without_a_pattern_checks_its_symbol_only", true, "P4", "", "",
                                "", "", "", "S3"},
                    // PropagateFromParts ends with the pad styles of every checked cell, not only
                    // of the cells it checked itself.
                    LinkingCase{"from_parts_also_links_cells_checked_before", true, "P4", "C2", "",
                                "", "C2", "PA PC", "S3"},
                    LinkingCase{"no_part_checked", true, "", "", "", "", "", "", ""},
                    LinkingCase{"rows_checked_before_stay_checked", true, "P2", "C3", "PD", "S1",
                                "C2 C3", "PA PC PD", "S1 S3"},
                    LinkingCase{"cell_checks_the_pad_styles_of_every_graphic", false, "", "C1", "",
                                "", "C1", "PA PB", ""},
                    LinkingCase{"cell_without_pads", false, "", "C3", "", "", "C3", "", ""},
                    LinkingCase{"from_cells_leaves_the_parts_cells_and_symbols", false, "P1", "C2",
                                "", "", "C2", "PA PC", ""}),
    test::CaseName());

// Shares its suite name with the parameterised tests without a clash, because GoogleTest registers
// those under the prefix "Library/".
TEST(SelectionLinkingTest, UncheckingLinkedRowsUnchecksNothingElse) {
  const Library& library = ReadLinkingLibrary();
  // The sizes are asserted first because row 0 of both lists is indexed below.
  ASSERT_EQ(library.parts.size(), 4u);
  ASSERT_EQ(library.cells.size(), 3u);
  Selection selection = Selection::AllChecked(library);
  // P1 and C1 unchecked after everything was linked; their cell, symbols and pad styles stay.
  selection.parts[0] = false;
  // C1 can stay unchecked only because P1 is unchecked too: a checked P1 would bring it back. P2
  // is still checked, but it leads to C2.
  selection.cells[0] = false;
  // Taken after the two rows were cleared, so any difference later is the work of the linking. PB
  // is the telling row: only C1 places it, and it has to stay checked.
  const Selection before = selection;
  PropagateFromParts(library, selection);
  EXPECT_EQ(selection.parts, before.parts);
  EXPECT_EQ(selection.cells, before.cells);
  EXPECT_EQ(selection.padStyles, before.padStyles);
  EXPECT_EQ(selection.symbols, before.symbols);
  // Continues from the selection the first call left. C2 and C3 are still checked, and their pad
  // styles already are, so nothing may change.
  PropagateFromCells(library, selection);
  EXPECT_EQ(selection.cells, before.cells);
  EXPECT_EQ(selection.padStyles, before.padStyles);
}

}  // namespace
}  // namespace lorventa
