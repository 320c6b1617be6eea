// The .c file: one schematic decal per checked symbol with its labels, pieces, texts and
// terminals, then one pin decal per distinct pin length; the pin-length limit.
#include "export/pads/FontDescriptor.h"
#include "export/pads/PadsTestSupport.h"
#include "support/CaseName.h"

#include <functional>

namespace lorventa::pads {
namespace {

struct FontCase {
  const char* name;
  bool bold;
  bool italic;
  bool underline;
  std::string face;
  std::string expected;
};

class FontDescriptorTest : public testing::TestWithParam<FontCase> {};

// The style sits at index 0 of the library's table, and FontDescriptor gets the library plus that
// index, not the style itself.
TEST_P(FontDescriptorTest, StyleWordThenFace) {
  const FontCase& c = GetParam();
  Library library;
  TextStyle& style = library.textStyles.emplace_back();
  style.bold = c.bold;
  style.italic = c.italic;
  style.underline = c.underline;
  style.ttFontFace = c.face;
  EXPECT_EQ(FontDescriptor(library, 0), c.expected);
}

// The set flags are joined by commas in the fixed order Bold, Italic, Underline; with none set the
// word is Regular. One space follows even if the face is empty. The limit of 255 characters covers
// the whole descriptor: "Regular " takes 8, so 247 of the 300 x's remain.
INSTANTIATE_TEST_SUITE_P(
    Codes,
    FontDescriptorTest,
    testing::Values(FontCase{"regular", false, false, false, "Arial", "Regular Arial"},
                    FontCase{"bold", true, false, false, "Arial", "Bold Arial"},
                    FontCase{"italic", false, true, false, "Arial", "Italic Arial"},
                    FontCase{"bold_italic", true, true, false, "Arial", "Bold,Italic Arial"},
                    FontCase{"underline", false, false, true, "Arial", "Underline Arial"},
                    FontCase{"bold_underline", true, false, true, "A", "Bold,Underline A"},
                    FontCase{"italic_underline", false, true, true, "A", "Italic,Underline A"},
                    FontCase{"all_three", true, true, true, "A", "Bold,Italic,Underline A"},
                    FontCase{"no_truetype_face", false, false, false, "", "Regular "},
                    FontCase{"cut_at_255", false, false, false, std::string(300, 'x'),
                             "Regular " + std::string(247, 'x')}),
    test::CaseName{});

// An index with no style behind it still gives a style word. The parameterized suite runs as
// Codes/FontDescriptorTest, so this plain test can share the name.
TEST(FontDescriptorTest, AStyleOutsideTheTableIsRegularWithoutFace) {
  EXPECT_EQ(FontDescriptor(Library{}, kNoIndex), "Regular ");
}

class SchematicDecalsTest : public PadsExportTest {
 protected:
  // At scale 40 each source gives a different number: the TrueType height 2.5 becomes 100, the
  // TrueType stroke 0.25 becomes 10 and the plain stroke width 0.2 becomes 8. Labels and texts are
  // expected with 10, the pin sizes in a symbol header with 8.
  SchematicDecalsTest() {
    TextStyle bold;
    bold.name = "T";
    bold.ttFontFace = "Arial";
    bold.ttFontHeight = 2.5;
    bold.ttStrokeWidth = 0.25;
    bold.strokeWidth = 0.2;
    bold.bold = true;
    kBold = AddTextStyle(bold);
    // No TrueType block: its texts take the stroke font's height and width.
    TextStyle plain;
    // Its height stays unset, so records in this style show height 0 unless a setting forces one;
    // the stroke width gives 4 at scale 40.
    plain.name = "S";
    plain.strokeWidth = 0.1;
    kPlain = AddTextStyle(plain);
  }

  // Both labels start in the bold style at the symbol origin, so a pin that leaves them there has
  // offsets of minus its own position: x 2.5 gives -100. The reference points into
  // library.symbolPins, so finish one pin before adding the next.
  SymbolPin& AddPin(int symbol, int pinNum, double x, double y, float rotation, double length) {
    SymbolPin& pin = library.symbolPins.emplace_back();
    pin.key = symbol;
    pin.pinNum = pinNum;
    pin.x = x;
    pin.y = y;
    pin.rotation = rotation;
    pin.pinLength = length;
    pin.desTextStyle = kBold;
    pin.nameTextStyle = kBold;
    return pin;
  }
  Attr& AddAttr(int symbol, std::string name, double x, double y, int style) {
    Attr& attr = library.symbolAttrs.emplace_back();
    attr.key = symbol;
    attr.name = std::move(name);
    attr.x = x;
    attr.y = y;
    attr.textStyle = style;
    return attr;
  }
  Text& AddText(int symbol, std::string text, double x, double y, double rotation, int style) {
    Text& item = library.symbolTexts.emplace_back();
    item.key = symbol;
    item.text = std::move(text);
    item.x = x;
    item.y = y;
    item.rotation = rotation;
    item.textStyle = style;
    return item;
  }
  void AddLine(int symbol, double x1, double y1, double x2, double y2, double width) {
    library.symbolLines.push_back({symbol, x1, y1, x2, y2, width});
  }

  // The code is the pin length in hundredths of a millimetre, padded to three digits: 2.5 mm
  // becomes PIN250. The length is the x of the line's far end in output units, negative because
  // the line runs left from 0 0. The default width 10 fits scale 40 with the pin width setting
  // untouched.
  std::string PinDecal(int code, int length, int width = 10) const {
    return Sprintf("\r\nPIN%03i 32000 32000 0 0 0 0 2 1 0 0 0\r\nTIMESTAMP %s\r\n", code, kStamp)
           + "\"Default Font\"\r\n\"Default Font\"\r\n0 0 0 0 0 0 \"Default Font\"\r\nREF-DES\r\n"
             "0 0 0 0 0 0 \"Default Font\"\r\nPART-TYPE\r\n"
           + Sprintf("OPEN 2 %i 0 -1\r\n0 0\r\n%i 0\r\n", width, length);
  }

  int kBold = 0;
  int kPlain = 0;
};

// Every record kind of a symbol, in the symbol scale 40 (2.5 mm becomes 100).
TEST_F(SchematicDecalsTest, WritesEveryRecordOfASymbolInItsOrder) {
  settings.SetFlag(FlagSetting::PS_P2_5__2_54, true);
  settings.SetFlag(FlagSetting::PS_OnSymbolTypeHeightDef, true);
  settings.SetRealText(RealSetting::PS_SymbolTypeHeightDef, "4");

  const int op = AddSymbol("OP AMP").index;
  // Collection order is pin 2 before pin 1; the first pin's style has no height, so the header's
  // pin sizes come from the second, its flags from both (16 from the first, 8 from the second).
  SymbolPin& in = AddPin(op, 2, -2.5, 0, 180, 2.5);
  // Label positions are absolute, but a terminal holds offsets from its pin. Here (-1.25, 0.25)
  // minus (-2.5, 0) is (1.25, 0.25), or 50 10 scaled; at rotation 180 x changes sign, giving -50
  // 10. Mirroring also turns LowerLeft from 0 into 2 and Left from 16 into 18.
  in.desX = -1.25;
  in.desY = 0.25;
  in.desTextStyle = kPlain;
  in.desJustify = Justification::LowerLeft;
  in.nameX = 0.5;
  in.nameTextStyle = kPlain;
  in.nameJustify = Justification::Left;
  in.dispPinDes = false;
  in.dispPinName = true;
  SymbolPin& out = AddPin(op, 1, 0, -5, 90, 1.25);
  // A pin at 90 has its offsets swapped: (0.25, 2.5) from the pin becomes 100 10, and the name's
  // (-0.5, 1.25) becomes 50 -20.
  out.desX = 0.25;
  out.desY = -2.5;
  out.desJustify = Justification::Center;
  // The turned number label mirrors the justification of both labels: LowerRight goes from 2 to 0,
  // while Center stays 17.
  out.desRotation = 180;
  out.nameX = -0.5;
  out.nameY = -3.75;
  out.nameJustify = Justification::LowerRight;
  out.dispPinDes = true;
  out.dispPinName = false;

  // RefDes and Type come first in the file, as REF-DES and PART-TYPE, whatever their place here;
  // the others follow in collection order, so Value precedes Part. These five attributes give a
  // label count of 4.
  Attr& value = AddAttr(op, "Value", 2.5, -2.5, kBold);
  // A label's 90 degrees is written as 900, but a text's angle is not multiplied: the 270 of Lo
  // below comes out as 90.
  value.rotation = 90;
  value.justify = Justification::UpperRight;
  value.visible = true;
  AddAttr(op, "RefDes", 0, 5, kBold).visible = false;
  AddAttr(op, "Type", 0, 7.5, kPlain).justify = Justification::Center;
  AddAttr(op, "RefDes", 1, 1, kBold);    // a second RefDes gets no label
  // Labels and texts cut the fraction where lines round: 0.04 times 40 is 1.6, written as 1 here
  // and for Lo, but as 2 for the line's x.
  AddAttr(op, "Part", 0.04, 0, kPlain);  // invisible: flag 2
  AddLine(op, 0.04, 2.5, 5, 0, 0);       // %.0f rounds, a width of 0 becomes 1
  AddLine(op, 0, 0, 0, -2.5, 0.25);
  library.symbolCircles.push_back({op, 2.5, 2.5, 1.25, 0.125});
  // The start point carries the start angle, the sweep and the box of the full circle, -50 -50 50
  // 50; the end point stands alone. The width scales to 0.5 and is still written as 1, so the
  // minimum covers more than zero.
  SymbolArc arc;
  arc.key = op;
  arc.startX = 1.25;
  arc.endY = 1.25;
  arc.radius = 1.25;
  arc.sweepAngle = 90;
  arc.width = 0.0125;
  library.symbolArcs.push_back(arc);
  // The triangle gets its first point again at the end, so its three points are counted as 4.
  library.symbolPolys.push_back({
      op, {{0, 0}, {2.5, 0}, {0, 2.5}},
       0, true
  });
  AddText(op, "Hi", 1.25, -1.25, 180, kBold).justify = Justification::UpperRight;
  AddText(op, "Lo", 0.04, 0, 270, kPlain);

  // A symbol without items still gets a header with zero counts and the default font. OFF is not
  // selected, so the expected file goes straight from EMPTY to the pin decals.
  AddSymbol("EMPTY");
  AddSymbol("OFF");
  selection.symbols = {true, true, false};

  ASSERT_EQ(Export(), ExportOutcome::Finished);
  // The whole file is compared, so record order counts too. Terminals go by pin number, yet the
  // pin decals start with PIN250, the length of the pin collected first. The header's 4 5 2 2
  // count labels, pieces, texts and terminals.
  EXPECT_EQ(File(".c"),
            "*PADS-LIBRARY-SCH-DECALS-V2007*\r\n"
            "\r\nOP_AMP 32000 32000 100 8 100 8 4 5 2 2 27\r\nTIMESTAMP "
                + kStamp
                + "\r\n\"Bold Arial\"\r\n\"Bold Arial\"\r\n"
                  "0 200 0 0 100 10 \"Bold Arial\"\r\nREF-DES\r\n"
                  "0 300 0 17 160 4 \"Regular \"\r\nPART-TYPE\r\n"
                  "100 -100 900 34 100 10 \"Bold Arial\"\r\nValue\r\n"
                  "1 0 0 0 0 4 \"Regular \"\r\nPart\r\n"
                  "OPEN 2 1 0 -1\r\n2 100\r\n200 0\r\n"
                  "OPEN 2 10 0 -1\r\n0 0\r\n0 -100\r\n"
                  "CIRCLE 2 5 0 -1\r\n150 100\r\n50 100\r\n"
                  "OPEN 2 1 0 -1\r\n50 0 0.0 90.0 -50 -50 50 50\r\n0 50\r\n"
                  "COPCLS 4 1 0 -1\r\n0 0\r\n100 0\r\n0 100\r\n0 0\r\n"
                  "50 -50 0 0 100 10 0 34 0 0 \"Bold Arial\"\r\nHi\r\n"
                  "1 0 90 0 0 4 0 0 0 0 \"Regular \"\r\nLo\r\n"
                  "T0 -200 90 0 100 10 0 17 50 -20 0 0 PIN125\r\nP0 0 0 0 0 0 0 2 0\r\n"
                  "T-100 0 0 2 -50 10 0 2 -120 0 0 18 PIN250\r\nP0 0 0 0 0 0 0 2 0\r\n"
                  "\r\nEMPTY 32000 32000 0 0 0 0 0 0 0 0 0\r\nTIMESTAMP "
                + kStamp + "\r\n\"Default Font\"\r\n\"Default Font\"\r\n" + PinDecal(250, -100)
                + PinDecal(125, -50) + "\r\n*END*\r\n");
  // The log is in CP1251, so the UTF-8 literal is converted before the search. The first number
  // counts log entries, the second decals: the renaming note has only the first, and the pin
  // decals continue after the symbols at 3.
  EXPECT_NE(log.MemoryText().find(Utf8ToCp1251(
                "\r\n\tУГО:\r\n"
                "1:\tИмя УГО \"OP AMP\" записано как \"OP_AMP\": поля записей PADS разделяются "
                "пробелами.\r\n"
                "2:\t1:\tOP AMP\r\n3:\t2:\tEMPTY\r\n4:\t3:\tPIN250\r\n5:\t4:\tPIN125\r\n")),
            std::string::npos)
      << Cp1251ToUtf8(log.MemoryText());
}

// A pin whose number exceeds the pin count and two pins of one number are all terminals, in
// ascending number, ties in collection order.
TEST_F(SchematicDecalsTest, EveryPinIsATerminalInAscendingNumber) {
  settings.SetFlag(FlagSetting::PS_P2_5__2_54, true);
  const int s = AddSymbol("S").index;
  // The two pins numbered 1 must keep their order, x 2.5 before x 5, and number 7 goes last
  // although it was added first: T100, T200, T300.
  AddPin(s, 7, 7.5, 0, 0, 2.5);
  AddPin(s, 1, 2.5, 0, 0, 2.5);
  AddPin(s, 1, 5, 0, 0, 2.5);
  ASSERT_EQ(Export(), ExportOutcome::Finished);
  const std::string c = File(".c");
  EXPECT_NE(c.find("\r\nS 32000 32000 100 8 100 8 0 0 0 3 8\r\n"), std::string::npos) << c;
  const std::string pins =
      "T100 0 0 0 -100 0 0 0 -100 0 0 0 PIN250\r\nP0 0 0 0 0 0 0 2 0\r\n"
      "T200 0 0 0 -200 0 0 0 -200 0 0 0 PIN250\r\nP0 0 0 0 0 0 0 2 0\r\n"
      "T300 0 0 0 -300 0 0 0 -300 0 0 0 PIN250\r\nP0 0 0 0 0 0 0 2 0\r\n";
  // Searching for the terminals, one decal and the end mark as a single run shows that three pins
  // of one length share one PIN250 decal.
  EXPECT_NE(c.find(pins + PinDecal(250, -100) + "\r\n*END*\r\n"), std::string::npos) << c;
}

// The terminal string holds x, y, the rotation and a code that is 2 for left and 4 for down, then
// for the number label and the name label each the offset, a 0 and the justification code.
struct PinQuadrantCase {
  const char* name;
  float rotation;
  Justification desJustify;
  float desRotation;
  Justification nameJustify;
  float nameRotation;
  const char* terminal;
};

class PinQuadrantTest : public SchematicDecalsTest,
                        public testing::WithParamInterface<PinQuadrantCase> {};

// Pin far end (2.5, 2.5); number label at (3.75, 5), name label at (1.25, 3.75): offsets
// (50, 100) and (-50, 50) in scale 40.
TEST_P(PinQuadrantTest, TurnsAndMirrorsItsLabels) {
  const PinQuadrantCase& c = GetParam();
  settings.SetFlag(FlagSetting::PS_P2_5__2_54, true);
  const int s = AddSymbol("S").index;
  SymbolPin& pin = AddPin(s, 1, 2.5, 2.5, c.rotation, 2.5);
  pin.desX = 3.75;
  pin.desY = 5;
  pin.desJustify = c.desJustify;
  pin.desRotation = c.desRotation;
  pin.nameX = 1.25;
  pin.nameY = 3.75;
  pin.nameJustify = c.nameJustify;
  pin.nameRotation = c.nameRotation;
  ASSERT_EQ(Export(), ExportOutcome::Finished);
  const std::string c1 = File(".c");
  EXPECT_NE(c1.find(std::string("\r\n") + c.terminal + " PIN250\r\nP0 0 0 0 0 0 0 2 0\r\n"),
            std::string::npos)
      << c1;
}

using J = Justification;
// Rotation picks a quadrant, and 316 still counts as right. Up turns the offset (50, 100) into
// (100, 50), left into (-50, 100) and down into (-100, 50). A justification code adds 0, 1 or 2
// for left, centre or right to 0, 16 or 32 for lower, middle or upper; mirroring swaps left and
// right, so UpperLeft goes from 32 to 34. A number label at 180 or 270 mirrors both labels even
// when the pin points right.
INSTANTIATE_TEST_SUITE_P(
    Quadrants,
    PinQuadrantTest,
    testing::Values(PinQuadrantCase{"right", 0, J::LowerLeft, 0, J::Right, 0,
                                    "T100 100 0 0 50 100 0 0 -50 50 0 18"},
                    PinQuadrantCase{"right_at_316", 316, J::UpperCenter, 0, J::Left, 0,
                                    "T100 100 0 0 50 100 0 33 -50 50 0 16"},
                    PinQuadrantCase{"up", 90, J::LowerLeft, 0, J::UpperRight, 0,
                                    "T100 100 90 0 100 50 0 0 50 -50 0 34"},
                    PinQuadrantCase{"left_mirrors_the_labels", 180, J::LowerLeft, 0, J::LowerRight,
                                    0, "T100 100 0 2 -50 100 0 2 50 50 0 0"},
                    PinQuadrantCase{"down", 270, J::Left, 0, J::Center, 0,
                                    "T100 100 90 4 -100 50 0 18 -50 -50 0 17"},
                    PinQuadrantCase{"turned_number_label_mirrors_both", 0, J::LowerLeft, 180,
                                    J::Left, 0, "T100 100 0 0 50 100 0 2 -50 50 0 18"},
                    PinQuadrantCase{"label_at_270_mirrors", 0, J::UpperLeft, 270, J::UpperRight, 90,
                                    "T100 100 0 0 50 100 0 34 -50 50 0 32"}),
    test::CaseName{});

struct SettingCase {
  const char* name;
  std::function<void(Settings&)> set;
  const char* record;
};

class SchematicSettingsTest : public SchematicDecalsTest,
                              public testing::WithParamInterface<SettingCase> {};

// One symbol: a pin ending at (2.5, 0), a line of width 0.25, a text and a RefDes label; each
// case looks at the record its setting changes.
TEST_P(SchematicSettingsTest, ChangesItsRecord) {
  GetParam().set(settings);
  const int s = AddSymbol("S").index;
  AddPin(s, 1, 2.5, 0, 0, 2.5);
  AddLine(s, 0, 0, 2.5, 0, 0.25);
  AddText(s, "x", 0, 0, 0, kBold);
  AddAttr(s, "RefDes", 0, 2.5, kBold).visible = true;
  ASSERT_EQ(Export(), ExportOutcome::Finished);
  const std::string c = File(".c");
  EXPECT_NE(c.find(GetParam().record), std::string::npos) << c;
}

INSTANTIATE_TEST_SUITE_P(
    Settings,
    SchematicSettingsTest,
    testing::Values(
        // 2.5 mm is 98.4 mil, rounded by %.0f; the pin decal's length is truncated.
        SettingCase{"mil", [](Settings&) {}, "\r\nT98 0 0 0 -98 0 0 0 -98 0 0 0 PIN250\r\n"},
        SettingCase{"mil_pin_decal", [](Settings&) {}, "OPEN 2 9 0 -1\r\n0 0\r\n-98 0\r\n"},
        SettingCase{"grid", [](Settings& s) { s.SetFlag(FlagSetting::PS_P2_5__2_54, true); },
                    "\r\nT100 0 0 0 -100 0 0 0 -100 0 0 0 PIN250\r\n"},
        SettingCase{"forced_pin_heights",
                    [](Settings& s) {
                      // The text "4" gives 160 for the number height; "abc" is not a number and
                      // ends as 1 mm, hence 40. Both widths keep the style's 8.
                      s.SetFlag(FlagSetting::PS_P2_5__2_54, true);
                      s.SetFlag(FlagSetting::PS_OnSymbolPinDesHeightDef, true);
                      s.SetRealText(RealSetting::PS_SymbolPinDesHeightDef, "4");
                      s.SetFlag(FlagSetting::PS_OnSymbolPinNameHeightDef, true);
                      s.SetRealText(RealSetting::PS_SymbolPinNameHeightDef, "abc");
                    },
                    "\r\nS 32000 32000 160 8 40 8 1 1 1 1 8\r\n"},
        SettingCase{"forced_line_width",
                    [](Settings& s) {
                      s.SetFlag(FlagSetting::PS_P2_5__2_54, true);
                      s.SetFlag(FlagSetting::PS_OnSymbolLineWidthDef, true);
                      // A decimal comma is accepted: 0,5 mm scales to 20 and replaces the line's
                      // own 10.
                      s.SetRealText(RealSetting::PS_SymbolLineWidthDef, "0,5");
                    },
                    "\r\nOPEN 2 20 0 -1\r\n0 0\r\n100 0\r\n"},
        SettingCase{"forced_line_width_of_zero_is_one",
                    [](Settings& s) {
                      s.SetFlag(FlagSetting::PS_OnSymbolLineWidthDef, true);
                      s.SetRealText(RealSetting::PS_SymbolLineWidthDef, "0");
                    },
                    "\r\nOPEN 2 1 0 -1\r\n0 0\r\n98 0\r\n"},
        SettingCase{"forced_text_height_not_a_number",
                    [](Settings& s) {
                      s.SetFlag(FlagSetting::PS_P2_5__2_54, true);
                      s.SetFlag(FlagSetting::PS_OnSymbolTextHeightDef, true);
                      // Text that is not a number ends as 10 mm here, so 400, unlike the 1 mm of
                      // the pin name height.
                      s.SetRealText(RealSetting::PS_SymbolTextHeightDef, "x");
                    },
                    "\r\n0 0 0 0 400 10 0 0 0 0 \"Bold Arial\"\r\nx\r\n"},
        SettingCase{"forced_refdes_height",
                    [](Settings& s) {
                      s.SetFlag(FlagSetting::PS_P2_5__2_54, true);
                      s.SetFlag(FlagSetting::PS_OnSymbolRefDesHeightDef, true);
                      s.SetRealText(RealSetting::PS_SymbolRefDesHeightDef, "5");
                    },
                    "\r\n0 100 0 0 200 10 \"Bold Arial\"\r\nREF-DES\r\n"},
        SettingCase{"pin_line_width",
                    [](Settings& s) {
                      s.SetFlag(FlagSetting::PS_P2_5__2_54, true);
                      // The pin decal's width has no minimum of 1: a setting of 0 is written as 0,
                      // unlike the width of a symbol's lines.
                      s.SetRealText(RealSetting::PS_SymbolLinePinWidth, "0");
                    },
                    "OPEN 2 0 0 -1\r\n0 0\r\n-100 0\r\n"}),
    test::CaseName{});

class PinLengthLimitTest : public SchematicDecalsTest {
 protected:
  // Pins of whole millimetres: every symbol brings one new pin length.
  void AddSymbols(int count) {
    // Symbol i has one pin of i millimetres, so the number of distinct lengths equals the count.
    for (int i = 1; i <= count; ++i) {
      const int s = AddSymbol(Sprintf("S%i", i)).index;
      AddPin(s, 1, 0, 0, 0, i);
    }
  }
};

TEST_F(PinLengthLimitTest, NineHundredNinetyNineLengthsAreWritten) {
  AddSymbols(999);
  ASSERT_EQ(Export(), ExportOutcome::Finished);
  const std::string c = File(".c");
  EXPECT_NE(c.find("\r\nPIN99900 32000 32000"), std::string::npos);
  EXPECT_TRUE(folder.files.contains("lib.d"));
  EXPECT_TRUE(folder.files.contains("lib.p"));
}

// The thousandth length ends the run before its symbol: the .c ends after the symbol before, with
// no pin decal but its end marker; the .d and .p are left as they were; the box text is shown.
TEST_F(PinLengthLimitTest, TheThousandthLengthEndsTheRunBeforeItsSymbol) {
  AddSymbols(1001);
  folder.existing = {"lib.d"};
  folder.files["lib.d"] = "old";
  ASSERT_EQ(Export(), ExportOutcome::Stopped);
  const std::string c = File(".c");
  EXPECT_NE(c.find("\r\nS999 32000"), std::string::npos);
  EXPECT_EQ(c.find("\r\nS1000 "), std::string::npos);
  // Terminals name their decals after a space, so a line that starts with PIN can only be a pin
  // decal.
  EXPECT_EQ(c.find("\r\nPIN"), std::string::npos);
  EXPECT_TRUE(EndsWith(c, "\r\nP0 0 0 0 0 0 0 2 0\r\n\r\n*END*\r\n")) << "ends after a terminal";
  EXPECT_EQ(folder.files.at("lib.d"), "old");
  EXPECT_FALSE(folder.files.contains("lib.p"));
  EXPECT_EQ(closingText, "Слишком много разных длин пинов в библиотеке!") << "the error box";
  EXPECT_TRUE(EndsWith(log.MemoryText(),
                       Utf8ToCp1251("\r\n999:\t999:\tS999\r\n\r\n1000:\tСлишком много разных "
                                    "длин пинов в библиотеке! Библиотека для PADS не "
                                    "сформирована.\r\n")));
}

}  // namespace
}  // namespace lorventa::pads
