/*
 * Builds symbols record by record, exports them and compares the text of each symbol's own file in
 * the lib_Symbols folder. Pins, lines, texts and attributes name their symbol by index, so the key
 * indexes and the selection are made after the last record. Coordinates and heights turn into
 * whole units, and rotations and justifications into small codes, which the scale and pin code
 * tests take one at a time. The last test covers two symbols that would land in one file.
 */
#include "export/expedition/ExpeditionFixture.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace lorventa::test {
namespace {

// Symbols are built here record by record, so every code and height is the one given.
class SymbolFilesTest : public ExpeditionFixture {
 protected:
  // Records refer to a style by its place in this list, so the order matters: 0 is the default of
  // AddPin(), 1 has just a stroke font and 2 is the large one. Their heights of 2.5, 2 and 5 mm
  // come out as 10, 8 and 20 units, which shows in the output which style was used.
  SymbolFilesTest() {
    TextStyle pins;  // TrueType 2.5 mm: 10 units on the inch grid
    pins.name = "PS";
    pins.strokeFontFace = "Quality";
    pins.strokeFontHeight = 1;
    pins.ttFontFace = "Arial";
    pins.ttFontHeight = 2.5;
    library.textStyles.push_back(pins);
    TextStyle stroke;  // no TrueType block: its stroke font's 2 mm stand in
    stroke.name = "Stroke";
    stroke.strokeFontFace = "Quality";
    stroke.strokeFontHeight = 2;
    library.textStyles.push_back(stroke);
    TextStyle big;
    big.name = "Big";
    big.ttFontFace = "Arial";
    big.ttFontHeight = 5;
    library.textStyles.push_back(big);
  }

  int AddSymbol(const std::string& name) {
    const int index = static_cast<int>(library.symbols.size());
    Symbol& symbol = library.symbols.emplace_back();
    symbol.index = index;
    symbol.name = Utf8ToCp1251(name);
    return index;
  }

  // Returns a reference into the pin list, which the next AddPin() may move, so finish with one
  // pin before adding another. The symbol must already exist.
  SymbolPin& AddPin(int symbol, int number, double x, double y, float rotation, double length) {
    SymbolPin& pin = library.symbolPins.emplace_back();
    pin.key = symbol;
    pin.pinNum = number;
    pin.x = x;
    pin.y = y;
    pin.rotation = rotation;
    pin.pinLength = length;
    pin.desText = std::to_string(number);
    pin.pinName = "P" + std::to_string(number);
    pin.desTextStyle = 0;
    pin.nameTextStyle = 0;
    // Keeps the symbol's own pin count in step with the list.
    ++library.symbols[static_cast<std::size_t>(symbol)].pinCount;
    return pin;
  }

  // Call it after the last record: it indexes the records by symbol and checks everything.
  void Ready() {
    RebuildKeyIndexes(library);
    selection = Selection::AllChecked(library);
  }

  std::string File(const std::string& name) const {
    const auto found = output.files.find("lib_Symbols/" + name);
    return found == output.files.end() ? "<none>" : found->second;
  }
};

// The file name is filtered to R_C.1, but the K line keeps R/C. Coordinates grow by 4 units per
// mm, so the box from -2.5, -5 to 25, 5 becomes -10 -20 100 20.
TEST_F(SymbolFilesTest, WritesEveryRecordOfASymbol) {
  const int sym = AddSymbol("R/C");
  Symbol& symbol = library.symbols[0];
  symbol.content = SymbolContent::PinsThenGraphics;
  symbol.minX = -2.5;
  symbol.minY = -5;
  symbol.maxX = 25;
  symbol.maxY = 5;

  // Its far end at (0, 2.5), so its own point is 7.62 mm further right: 30.48 units.
  SymbolPin& first = AddPin(sym, 1, 0, 2.5, 180, 7.62);
  // The Pin Type record takes its point from the designator but its rotation and justification
  // from the name: here -10 12 with code 8, where Pin Number at the same point has 9.
  first.dispPinName = true;
  first.desX = -2.5;
  first.desY = 3;
  first.desJustify = Justification::LowerRight;
  first.nameX = 1;
  first.nameY = 2;
  first.nameJustify = Justification::Left;
  first.nameFlipped = true;
  first.pinName = "A";

  SymbolPin& second = AddPin(sym, 2, 25, -2.5, 90, 2.5);
  // A hidden designator is still written, with 0 where a shown one has 3.
  second.dispPinDes = false;
  second.desX = 26;
  second.desY = -1;
  second.desJustify = Justification::UpperLeft;
  second.desRotation = 270;
  // Style 2 would give a height of 20; the expected 16 shows that the forced height wins over the
  // pin's style.
  second.desTextStyle = 2;
  second.nameX = 24;
  second.nameY = -1;
  second.nameJustify = Justification::Center;
  second.nameRotation = 90;
  second.nameTextStyle = 2;
  second.pinName = "B";

  library.symbolLines.push_back({sym, 0, 5, 25, 5, 0.25});
  // A circle is written as an arc that ends where it starts: centre 40 and radius 10 give the
  // points 50 0, 30 0 and 50 0.
  library.symbolCircles.push_back({sym, 10, 0, 2.5, 0.25});
  Arc arc;
  arc.key = sym;
  arc.startX = 20;
  arc.midX = 22.5;
  arc.midY = 2.5;
  arc.endX = 25;
  library.symbolArcs.push_back(arc);
  Text text;
  text.key = sym;
  text.text = "R1";
  text.x = 5;
  text.y = -3;
  text.rotation = 180;
  text.justify = Justification::UpperCenter;
  text.textStyle = 1;
  library.symbolTexts.push_back(text);
  // An exact copy but for the key. The expected file has a single T line, so a record with the
  // skipped key must not be written.
  Text skipped = text;
  skipped.key = kSkippedKey;
  library.symbolTexts.push_back(skipped);
  Attr value;
  value.key = sym;
  value.name = "Value";
  value.value = "10k";
  value.y = -4;
  value.visible = true;
  value.textStyle = 2;
  library.symbolAttrs.push_back(value);
  // Has no value and is not visible, but is still written, as Type= with 0 for hidden.
  Attr type;
  type.key = sym;
  type.name = "Type";
  type.textStyle = 2;
  library.symbolAttrs.push_back(type);
  // A polygon gets no record in the file; the log counts it in a message ahead of the symbol's own
  // line.
  Poly poly;
  poly.key = sym;
  poly.points = {
      {0, 0},
      {1, 0},
      {1, 1}
  };
  library.symbolPolys.push_back(poly);
  Ready();

  ASSERT_TRUE(Export());
  // The forced pin heights (4 mm) reach the name and both designator records: 16 units.
  EXPECT_EQ(File("R_C.1"), HkpBytes(R"sym(V 51
K 123456789012 R/C
Y 1
D -10 -20 100 20
Z 10
i 2
P 1 0 10 30 10 0 2 0
L 4 8 16 0 8 1 1 0 A
A -10 12 16 0 8 0 Pin Type=
A -10 12 16 0 9 3 Pin Number=1
P 2 100 -10 100 -20 0 3 0
L 96 -4 16 1 5 1 0 0 B
A 104 -4 16 1 5 0 Pin Type=
A 104 -4 16 3 1 0 Pin Number=2
l 2 0 20 100 20
a 50 0 30 0 50 0
a 80 0 90 10 100 0
T 20 -12 8 2 4 R1
U 0 -16 20 0 3 3 Value=10k
U 0 0 20 0 3 0 Type=
E
)sym"));
  EXPECT_TRUE(
      LogHas("\r\n\tУГО:\r\n1:\tУГО \"R/C\": не записаны многоугольники (1).\r\n"
             "2:\t1:\tR/C\r\n"))
      << LogText();
}

struct SymbolScaleCase {
  const char* name;
  bool inchGrid;  // MG_P2_5__2_54
  int units;      // MG_Units
  bool forced;
  // Texts rather than numbers, so that a row can hold letters or nothing at all.
  const char* pinNameHeight;  // MG_SymbolPinNameHeightDef
  const char* pinDesHeight;   // MG_SymbolPinDesHeightDef
  const char* records;        // the pin's L and A records and the line
};

class SymbolScaleTest : public SymbolFilesTest,
                        public testing::WithParamInterface<SymbolScaleCase> {};

// A point at 25 mm is 100 units on the inch grid and 98 without it; 2.5 mm is 10 either way. The
// forced heights are given in the HKP unit, a text that is no number standing for 4 mm.
TEST_P(SymbolScaleTest, ScalesPointsAndHeights) {
  // Name and designator have their x and y swapped, so a mix-up of the axes or of the two labels
  // would show.
  const SymbolScaleCase& given = GetParam();
  const int sym = AddSymbol("S");
  SymbolPin& pin = AddPin(sym, 1, 25, 2.5, 0, 0);
  pin.nameX = 25;
  pin.nameY = 2.5;
  pin.desX = 2.5;
  pin.desY = 25;
  library.symbolLines.push_back({sym, 25, 2.5, 2.5, 25, 0});
  // The settings can follow because Ready() deals with the records and the selection alone.
  Ready();
  settings.SetFlag(FlagSetting::MG_P2_5__2_54, given.inchGrid);
  settings.SetChoice(ChoiceSetting::MG_Units, given.units);
  settings.SetFlag(FlagSetting::MG_OnSymbolPinNameHeightDef, given.forced);
  settings.SetFlag(FlagSetting::MG_OnSymbolPinDesHeightDef, given.forced);
  settings.SetRealText(RealSetting::MG_SymbolPinNameHeightDef, given.pinNameHeight);
  settings.SetRealText(RealSetting::MG_SymbolPinDesHeightDef, given.pinDesHeight);
  ASSERT_TRUE(Export());
  const std::string file = File("S.1");
  const std::size_t from = file.find("\r\nL ");
  ASSERT_NE(from, std::string::npos) << file;
  // Takes the text from the L record up to the closing E line. The 2 skips the line end that was
  // part of the search text, and is taken off the length again.
  EXPECT_EQ(file.substr(from + 2, file.find("E\r\n") - from - 2), HkpBytes(given.records));
}

INSTANTIATE_TEST_SUITE_P(
    Settings,
    SymbolScaleTest,
    testing::Values(SymbolScaleCase{"inch_grid_forced_in_mm", true, 0, true, "4", "2",
                                    "L 100 10 16 0 3 1 0 0 P1\n"
                                    "A 10 100 8 0 3 0 Pin Type=\n"
                                    "A 10 100 8 0 3 3 Pin Number=1\n"
                                    "l 2 100 10 10 100\n"},
                    SymbolScaleCase{"plain_units_forced_in_mm", false, 0, true, "4", "2",
                                    "L 98 10 16 0 3 1 0 0 P1\n"
                                    "A 10 98 8 0 3 0 Pin Type=\n"
                                    "A 10 98 8 0 3 3 Pin Number=1\n"
                                    "l 2 98 10 10 98\n"},
                    SymbolScaleCase{"forced_in_mil", true, 2, true, "100", "50",
                                    "L 100 10 10 0 3 1 0 0 P1\n"
                                    "A 10 100 5 0 3 0 Pin Type=\n"
                                    "A 10 100 5 0 3 3 Pin Number=1\n"
                                    "l 2 100 10 10 100\n"},
                    SymbolScaleCase{"letters_stand_for_4_mm", true, 2, true, "abc", "",
                                    "L 100 10 16 0 3 1 0 0 P1\n"
                                    "A 10 100 16 0 3 0 Pin Type=\n"
                                    "A 10 100 16 0 3 3 Pin Number=1\n"
                                    "l 2 100 10 10 100\n"},
                    SymbolScaleCase{"not_forced_takes_the_text_styles", true, 0, false, "4", "2",
                                    "L 100 10 10 0 3 1 0 0 P1\n"
                                    "A 10 100 10 0 3 0 Pin Type=\n"
                                    "A 10 100 10 0 3 3 Pin Number=1\n"
                                    "l 2 100 10 10 100\n"}),
    CaseName());

struct PinCodeCase {
  const char* name;
  float rotation;  // of the pin and of its name label
  // Goes into the P record. Up and down share the value 3, so it does not tell the two apart.
  int side;
  // Counts quarter turns, and goes into the L and Pin Type records.
  int orientation;
};

class PinCodeTest : public SymbolFilesTest, public testing::WithParamInterface<PinCodeCase> {};

TEST_P(PinCodeTest, SideAndOrientationFromWholeDegrees) {
  const int sym = AddSymbol("S");
  SymbolPin& pin = AddPin(sym, 1, 0, 0, GetParam().rotation, 0);
  // The designator keeps rotation 0, which is why the Pin Number record has a fixed 0 in the
  // expected text.
  pin.nameRotation = GetParam().rotation;
  Ready();
  ASSERT_TRUE(Export());
  EXPECT_EQ(File("S.1"),
            HkpBytes(Sprintf("V 51\nK 123456789012 S\nY 0\nD 0 0 0 0\nZ 10\ni 1\n"
                             "P 1 0 0 0 0 0 %i 0\n"
                             "L 0 0 16 %i 3 1 0 0 P1\n"
                             "A 0 0 16 %i 3 0 Pin Type=\n"
                             "A 0 0 16 0 3 3 Pin Number=1\nE\n",
                             GetParam().side, GetParam().orientation, GetParam().orientation)));
}

// The last row shows that degrees are cut, not rounded: 89.9 counts as 89, which is no quarter
// turn and falls back to 0 for both codes.
INSTANTIATE_TEST_SUITE_P(Rotations,
                         PinCodeTest,
                         testing::Values(PinCodeCase{"right", 0, 0, 0},
                                         PinCodeCase{"up", 90, 3, 1},
                                         PinCodeCase{"left", 180, 2, 2},
                                         PinCodeCase{"down", 270, 3, 3},
                                         PinCodeCase{"almost_up_counts_as_89", 89.9F, 0, 0}),
                         CaseName());

// A symbol without pins or graphics has nothing to widen its box: it is written empty, not
// inverted.
TEST_F(SymbolFilesTest, ASymbolWithoutPinsHasAnEmptyBox) {
  AddSymbol("ПУСТОЙ");
  library.symbols[0].content = SymbolContent::NoPins;
  Ready();
  ASSERT_TRUE(Export());
  // The file is looked up by its UTF-8 name, while its content is compared as CP1251.
  EXPECT_EQ(File("ПУСТОЙ.1"),
            HkpBytes("V 51\nK 123456789012 ПУСТОЙ\nY 2\nD 0 0 0 0\nZ 10\ni 0\nE\n"));
}

// "R/C" and "R_C" both become R_C.1: the second would replace the first, or be asked about.
TEST_F(SymbolFilesTest, ASymbolWhoseFileNameIsTakenIsNotWritten) {
  AddSymbol("R/C");
  AddSymbol("R_C");
  // Pin 7 belongs to the second symbol, so its P record would reveal that the first had been
  // replaced.
  AddPin(1, 7, 0, 0, 0, 0);
  Ready();
  // The folder already holds the file, so writing R/C asks once. R_C has to be dropped before it
  // gets that far, or there would be a second question.
  output.existing = {"lib_Symbols/R_C.1"};
  ASSERT_TRUE(Export());
  EXPECT_EQ(File("R_C.1").find("P 7"), std::string::npos);
  // Stops the test if the count is wrong, as the next line reads the first question.
  ASSERT_EQ(output.questions.size(), 1U);
  EXPECT_EQ(output.questions[0].text, "Файл \"R_C.1\" уже существует!");
  EXPECT_TRUE(
      LogHas("1:\t1:\tR/C\r\n2:\t\"R_C\" не записан: после фильтра имя \"R_C.1\" совпадает с "
             "уже записанным \"R/C\".\r\n"))
      << LogText();
  EXPECT_NE(closingText.find("УГО - 1;"), std::string::npos);
  // The symbol left out still counts as a step, though not in the closing total.
  EXPECT_EQ(progress.steps, 2);
}

}  // namespace
}  // namespace lorventa::test
