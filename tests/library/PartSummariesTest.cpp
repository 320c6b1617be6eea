/*
 * Checks the two lists BuildPartSummaries makes for a part: the graphics of its cell and the
 * symbols of its pins. Each case builds a small Library in memory, adds parts with AddPart, runs
 * BuildPartSummaries and compares graphicEntries or symbolEntries with the expected lines, order
 * included. Parts and pins have to be in place before the summaries are built. Expected Russian
 * lines are converted to CP1251 first, because the strings are compared byte for byte.
 */
#include "core/Cp1251.h"
#include "library/PartSummaries.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace lorventa {
namespace {

// Symbols S0..S39; cell "DIP" with graphics G0.. as given (true: the graphic has pads).
Library Fixture(std::initializer_list<bool> graphicsWithPads) {
  Library library;
  for (int i = 0; i < 40; ++i) {
    // Index and name both follow the position, so a pin reference of 5 is expected to come out as
    // "S5".
    Symbol symbol;
    symbol.index = i;
    symbol.name = "S" + std::to_string(i);
    library.symbols.push_back(symbol);
  }
  Cell cell;
  cell.name = "DIP";
  // Counts graphics without pads too, so that names and layer keys keep matching the position in
  // the cell.
  int g = 0;
  for (const bool pads : graphicsWithPads) {
    CellGraphic graphic;
    graphic.name = "G" + std::to_string(g);
    if (pads) {
      graphic.AddLayer(kPadLayer, LayerKey::For(0, g, kPadLayer));
    }
    cell.graphics.push_back(graphic);
    ++g;
  }
  library.cells.push_back(cell);
  return library;
}

// Appends a part and one pin per row of four symbol slots. The pins of all parts share one list,
// and only the key, here the part's position, ties a pin to its part.
void AddPart(Library& library, int cell, std::vector<std::array<int, 4>> pinSymbols) {
  Part part;
  part.index = static_cast<int>(library.parts.size());
  part.cell = cell;
  library.parts.push_back(part);
  for (const auto& refs : pinSymbols) {
    PartPin pin;
    pin.key = part.index;
    pin.symbolRefs = refs;
    library.partPins.push_back(pin);
  }
}

std::vector<std::string> Cp(std::initializer_list<const char*> utf8) {
  std::vector<std::string> lines;
  for (const char* line : utf8) {
    lines.push_back(Utf8ToCp1251(line));
  }
  return lines;
}

std::vector<std::string> Graphics(int count) {
  std::vector<std::string> lines;
  for (int g = 0; g < count; ++g) {
    lines.push_back("DIP.G" + std::to_string(g));
  }
  return lines;
}

// A cell of -1 stands for a part without a pattern: the placeholder line is expected even though
// the library's cell has a graphic with pads.
struct GraphicCase {
  const char* name;
  std::vector<bool> pads;  // per graphic: it has pads
  int cell;
  std::vector<std::string> lines;
};

class GraphicEntriesTest : public testing::TestWithParam<GraphicCase> {};

TEST_P(GraphicEntriesTest, ListsGraphicsWithPads) {
  // Starts with no graphics because the pads of a case are a vector, which cannot be passed as an
  // initializer list; the loop adds them instead.
  Library library = Fixture({});
  for (std::size_t g = 0; g < GetParam().pads.size(); ++g) {
    CellGraphic graphic;
    graphic.name = "G" + std::to_string(g);
    if (GetParam().pads[g]) {
      graphic.AddLayer(kPadLayer, LayerKey::For(0, static_cast<int>(g), kPadLayer));
    }
    library.cells[0].graphics.push_back(graphic);
  }
  AddPart(library, GetParam().cell, {});
  BuildPartSummaries(library);
  ASSERT_EQ(library.partSummaries.size(), 1u);
  EXPECT_EQ(library.partSummaries[0].graphicEntries, GetParam().lines);
}

// The closing line comes on top of the fifteen names here, making sixteen lines, whereas WithEtc
// overwrites a name.
std::vector<std::string> FifteenAndEtc() {
  std::vector<std::string> lines = Graphics(15);
  lines.push_back(Utf8ToCp1251(" и т.д."));
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    GraphicEntriesTest,
    testing::Values(
        GraphicCase{
            "no_pattern", {true                     },
             -1, Cp({"(Нет корпуса)"}
             )
},
        GraphicCase{"first_graphic_without_pads", {false, true}, 0, Cp({"(Нет корпуса)"})},
        GraphicCase{"stops_at_first_graphic_without_pads",
                    {true, true, false, true},
                    0,
                    {"DIP.G0", "DIP.G1"}},
        GraphicCase{"fifteen_graphics_all_listed", std::vector<bool>(15, true), 0, Graphics(15)},
        GraphicCase{"twenty_graphics_end_with_etc", std::vector<bool>(20, true), 0,
                    FifteenAndEtc()}),
    test::CaseName());

struct SymbolCase {
  const char* name;
  std::vector<std::array<int, 4>> pins;
  std::vector<std::string> lines;
};

class SymbolEntriesTest : public testing::TestWithParam<SymbolCase> {};

// A pin counts through its first slot: if that is empty or its symbol is already listed, the whole
// pin adds nothing. With pins {1, 2} and {2, 7} the first gives S1 and S2, and the second is
// passed over, so S7 never appears.
TEST_P(SymbolEntriesTest, ListsEachNormalSymbolOnce) {
  Library library = Fixture({true});
  AddPart(library, 0,
          {
              {0, -1, -1, -1}
  });  // another part before, so keys matter
  AddPart(library, 0, GetParam().pins);
  BuildPartSummaries(library);
  ASSERT_EQ(library.partSummaries.size(), 2u);
  EXPECT_EQ(library.partSummaries[1].symbolEntries, GetParam().lines);
  EXPECT_EQ(library.partSummaries[0].symbolEntries, std::vector<std::string>{"S0"});
}

// Each pin brings one new line, so count must not exceed the 40 symbols of Fixture.
std::vector<std::array<int, 4>> DistinctPins(int count) {
  std::vector<std::array<int, 4>> pins;
  for (int i = 0; i < count; ++i) {
    pins.push_back({i, -1, -1, -1});
  }
  return pins;
}

std::vector<std::string> Names(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    lines.push_back("S" + std::to_string(i));
  }
  return lines;
}

// The last name gives way to the closing line, so lines must not be empty. Names(16) becomes S0 to
// S14 and the closing line. Names(19) covers a pin that starts at fifteen lines and adds four: S15
// to S17 stay, S18 is overwritten, and the next pin's S19 is left out.
std::vector<std::string> WithEtc(std::vector<std::string> lines) {
  lines.back() = Utf8ToCp1251("\r\n и т.д.");
  return lines;
}

constexpr int kNo = kNoIndex;

INSTANTIATE_TEST_SUITE_P(
    Cases,
    SymbolEntriesTest,
    testing::Values(
        SymbolCase{
            "no_symbols", {{kNo, kNo, kNo, kNo}, {kNo, 3, kNo, kNo}},
             Cp({"(Нет УГО)"                   }
             )
},
        SymbolCase{"no_pins", {}, Cp({"(Нет УГО)"})},
        SymbolCase{"four_gates_share_one_symbol",
                   {{5, kNo, kNo, kNo}, {5, kNo, kNo, kNo}, {5, kNo, kNo, kNo}, {5, kNo, kNo, kNo}},
                   {"S5"}},
        SymbolCase{"ieee_follows_its_normal_symbol",
                   {{1, 2, kNo, kNo}, {1, 2, kNo, kNo}, {3, 4, kNo, kNo}},
                   {"S1", "S2", "S3", "S4"}},
        SymbolCase{"every_slot_in_order", {{1, 2, 3, 4}}, {"S1", "S2", "S3", "S4"}},
        SymbolCase{"normal_already_listed_as_alternative",
                   {{1, 2, kNo, kNo}, {2, 7, kNo, kNo}},
                   {"S1", "S2"}},
        SymbolCase{"fifteen_lines_fit", DistinctPins(15), Names(15)},
        SymbolCase{"sixteenth_line_gives_way", DistinctPins(20), WithEtc(Names(16))},
        SymbolCase{"a_four_line_pin_runs_past_sixteen",
                   {{0, 1, 2, kNo},
                    {3, 4, 5, kNo},
                    {6, 7, 8, kNo},
                    {9, 10, 11, kNo},
                    {12, 13, 14, kNo},
                    {15, 16, 17, 18},
                    {19, kNo, kNo, kNo}},
                   WithEtc(Names(19))}),
    test::CaseName());

}  // namespace
}  // namespace lorventa
