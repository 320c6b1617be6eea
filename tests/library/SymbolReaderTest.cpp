/*
 * Checks how ReadSymbol turns a symbolDef list into pins, graphics, a bounding box and a content
 * class. Small builders put the text of a symbol together, Record wraps it, and ReadOne runs the
 * reader and returns the newest symbol, while pins and graphics are looked up in the fixture's
 * library. Each test starts from its own fixture, so the indexes it compares begin at 0. The error
 * cases check the code, the line where reading stopped and that a failed read adds nothing. The
 * last test reads one record with many kinds of item in full and then passes it to the prefix
 * check.
 */
#include "library/CellReader.h"
#include "library/ReaderTestSupport.h"
#include "library/SymbolReader.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace lorventa {
namespace {

using test::ReaderFixture;
using test::Record;

// Text styles "(PinStyle)" (0) and "(Default)" (1).
std::unique_ptr<ReaderFixture> MakeFixture(FileUnits units = FileUnits::MM) {
  auto fixture = std::make_unique<ReaderFixture>(units);
  // The order of these two calls fixes the style indexes the tests compare: a text that refers to
  // "(Default)" must come out with 1. Swapping them would break the checks of desTextStyle and
  // nameTextStyle.
  fixture->AddTextStyle("(PinStyle)");
  fixture->AddTextStyle("(Default)");
  return fixture;
}

// Gives neither pinLength nor rotation, so the reader falls back to a length of 7.62 and an angle
// of 0. The far end of this pin therefore lies at (7.62, 0), which matters wherever a test checks
// the box of a symbol that contains it.
constexpr const char* kPin =
    "(pin (pinNum 1) (pt 0 0) (pinDes (text (pt 0 0) \"1\" (textStyleRef \"(PinStyle)\"))) "
    "(pinName (text (pt 0 0) \"A\" (textStyleRef \"(PinStyle)\"))))";
constexpr const char* kLine = "(line (pt 0 0) (pt 10 0) (width 1))";

// A symbol with its pins on line 3 and its graphics on line 4.
std::string SymbolWith(std::string_view pins, std::string_view graphics = kLine) {
  // Pin and Graphic hard-code the lines produced here, so adding or removing a line break means
  // changing their numbers too. Pins that contain line breaks of their own push the graphics
  // further down.
  return "(symbolDef \"S_1\"\n  (originalName \"S\")\n  " + std::string(pins) + "\n  "
         + std::string(graphics) + "\n)";
}

// Reads a record that is expected to succeed; a failure is reported with its code and line, but
// the test goes on. The result refers to an element inside the library, so take what is needed
// from it before reading another symbol into the same fixture, which may move the elements.
const Symbol& ReadOne(ReaderFixture& fixture, std::string_view wholeList) {
  const std::string record = Record(wholeList);
  const ReadStatus status = ReadSymbol(record, fixture.context);
  EXPECT_TRUE(status.Ok()) << status.code << " on line " << test::StopLine(record, status);
  // Calling back() on an empty container is undefined, so a failed first read yields a default
  // symbol instead. It is static because the function returns a reference, which must outlive the
  // call.
  if (fixture.library.symbols.empty()) {
    static const Symbol kNone;
    return kNone;
  }
  return fixture.library.symbols.back();
}

// ---- Pins

TEST(SymbolPinTest, FarEndAloneEntersTheBox) {
  auto fixture = MakeFixture();
  // The pin starts at (0, 0), points to 180 degrees and gives no length, so its far end is 7.62 to
  // the left. The stored x and y are those of the far end, not of the pt in the text. The graphics
  // are empty, so only the pin can set the box.
  const Symbol& symbol =
      ReadOne(*fixture, SymbolWith(R"lia((pin (pinNum 5) (pt 0 0) (rotation 180.0)
    (pinDes (text (pt -2 0) "" (textStyleRef "(PinStyle)")))
    (pinName (text (pt 1 0) "" (textStyleRef "(Default)"))))
  )lia",
                                   ""));
  ASSERT_EQ(fixture->library.symbolPins.size(), 1u);
  const SymbolPin& pin = fixture->library.symbolPins[0];
  EXPECT_EQ(pin.key, 0);
  EXPECT_EQ(pin.pinNum, 5);
  EXPECT_DOUBLE_EQ(pin.x, -7.62);
  // The sine of 180 degrees in floating point is a tiny number and not exactly 0. The first check
  // repeats the formula to match that value, the second allows for the remainder.
  EXPECT_DOUBLE_EQ(pin.y, 7.62 * std::sin(180 / kDegreesPerRadian));
  EXPECT_NEAR(pin.y, 0, 1e-12);
  EXPECT_EQ(pin.rotation, 180.0f);
  EXPECT_DOUBLE_EQ(pin.pinLength, 7.62);
  EXPECT_TRUE(pin.dispPinDes);
  EXPECT_FALSE(pin.dispPinName);
  EXPECT_EQ(pin.desText, "5") << "an empty designator shows the pin number";
  // An empty name is replaced by "none_" and the pin number, here 5. nameAsRead keeps the empty
  // string, so the replacement can still be told from a name that was in the record.
  EXPECT_EQ(pin.pinName, "none_5");
  EXPECT_EQ(pin.nameAsRead, "");
  EXPECT_EQ(pin.desTextStyle, 0);
  EXPECT_EQ(pin.nameTextStyle, 1);
  EXPECT_EQ(pin.desJustify, Justification::LowerLeft);
  EXPECT_EQ(pin.nameJustify, Justification::LowerLeft);
  EXPECT_DOUBLE_EQ(pin.desX, -2);
  EXPECT_DOUBLE_EQ(pin.nameX, 1);

  EXPECT_EQ(symbol.pinCount, 1);
  EXPECT_EQ(symbol.index, 0);
  EXPECT_EQ(symbol.family, kNoIndex);
  // With a single far end in the box, minimum and maximum coincide. The texts at x -2 and 1 do not
  // widen it either.
  EXPECT_DOUBLE_EQ(symbol.minX, -7.62);
  EXPECT_DOUBLE_EQ(symbol.maxX, -7.62) << "the pin's own point stays outside the box";
  EXPECT_DOUBLE_EQ(symbol.minY, pin.y);
  EXPECT_DOUBLE_EQ(symbol.maxY, pin.y);
}

// The record asks for the name to be shown, yet the flag comes out false because the name is empty
// and "none_12" is only a substitute. The designator is hidden for another reason, its explicit
// False, and keeps its text "D12".
TEST(SymbolPinTest, NameWithoutTextIsNoneAndNeverShown) {
  auto fixture = MakeFixture();
  ReadOne(*fixture,
          SymbolWith("(pin (pinNum 12) (pt 0 0) (pinDisplay (dispPinName True) (dispPinDes False)) "
                     "(pinDes (text (pt 0 0) \"D12\" (textStyleRef \"(PinStyle)\"))) "
                     "(pinName (text (pt 0 0) \"\" (textStyleRef \"(PinStyle)\"))))"));
  const SymbolPin& pin = fixture->library.symbolPins.at(0);
  EXPECT_EQ(pin.pinName, "none_12");
  EXPECT_FALSE(pin.dispPinName);
  EXPECT_FALSE(pin.dispPinDes);
  EXPECT_EQ(pin.desText, "D12");
}

// The pin, its designator and its name can each hold a point, a rotation and a flip under the same
// keywords. Values are set in one zone and left out of the others, so a search that runs past the
// end of its zone shows up here. The designator must be "32" from pinDes, not "14" from
// defaultPinDes.
TEST(SymbolPinTest, EachZoneKeepsItsOwnFields) {
  auto fixture = MakeFixture(FileUnits::Mil);
  ReadOne(*fixture, SymbolWith(R"lia((pin (pinNum 14) (pt 300.0 -1600.0) (pinLength 200.0)
      (pinDisplay (dispPinName True) )
      (pinDes (text (pt 235.0 -1600.0) "32" (textStyleRef "(PinStyle)") (rotation 90.0) (isFlipped True) (extent 3.4 mm 3.0 mm) )
      )
      (pinName (text (pt 320.0 -1600.0) "P15" (textStyleRef "(Default)") (justify Right) (extent 4.9 mm 3.0 mm) )
      )
      (defaultPinDes "14")
    ))lia"));
  const SymbolPin& pin = fixture->library.symbolPins.at(0);
  EXPECT_EQ(pin.rotation, 0.0f) << "the designator's rotation is not the pin's";
  EXPECT_FALSE(pin.flipped);
  EXPECT_DOUBLE_EQ(pin.pinLength, 5.08);
  // Mils become millimetres by 0.0254: the point 300 gives 7.62 and the length 200 gives 5.08, so
  // the far end is at 12.7. Had the designator's 90 degrees been taken for the pin's, the length
  // would have gone into y instead.
  EXPECT_DOUBLE_EQ(pin.x, 300 * 0.0254 + 5.08);
  EXPECT_DOUBLE_EQ(pin.y, -1600 * 0.0254);
  EXPECT_TRUE(pin.dispPinName);
  EXPECT_EQ(pin.desText, "32");
  EXPECT_EQ(pin.desRotation, 90.0f);
  EXPECT_TRUE(pin.desFlipped);
  EXPECT_EQ(pin.desJustify, Justification::LowerLeft);
  EXPECT_DOUBLE_EQ(pin.desX, 235 * 0.0254);
  EXPECT_EQ(pin.pinName, "P15");
  EXPECT_EQ(pin.nameAsRead, "P15");
  EXPECT_EQ(pin.nameRotation, 0.0f);
  EXPECT_FALSE(pin.nameFlipped);
  EXPECT_EQ(pin.nameJustify, Justification::Right);
  EXPECT_EQ(pin.nameTextStyle, 1);
  EXPECT_DOUBLE_EQ(pin.nameX, 320 * 0.0254);
}

// Reads two symbols with the same name, the first with one pin and the second with two. Pins of
// all symbols share one list, and the key tells which symbol each belongs to: 0, 1, 1.
TEST(SymbolPinTest, PinsCarryTheSymbolIndex) {
  auto fixture = MakeFixture();
  ReadOne(*fixture, SymbolWith(kPin));
  ReadOne(*fixture, SymbolWith(std::string(kPin) + "\n  " + kPin));
  ASSERT_EQ(fixture->library.symbolPins.size(), 3u);
  EXPECT_EQ(fixture->library.symbolPins[0].key, 0);
  EXPECT_EQ(fixture->library.symbolPins[1].key, 1);
  EXPECT_EQ(fixture->library.symbolPins[2].key, 1);
  EXPECT_EQ(fixture->library.symbols.at(1).pinCount, 2);
  EXPECT_EQ(fixture->library.symbolLines.at(1).key, 1);
  // A repeated name still adds a second symbol, but the lookup keeps pointing to the first. Names
  // and original names are looked up separately, so "S" is found only among the original names and
  // "S_1" among the names.
  EXPECT_EQ(fixture->library.symbolNames.Find("S_1"), 0) << "the first symbol of a name is found";
  EXPECT_EQ(fixture->library.symbols.at(0).originalName, "S");
  EXPECT_EQ(fixture->library.symbolOriginalNames.Find("S"), 0);
  EXPECT_EQ(fixture->library.symbolNames.Find("S"), kNoIndex);
}

// Puts a tab or a line break where a space usually stands between a keyword and its value, in the
// pin itself as well as in its display, designator and name zones. A reader that looked for the
// keyword plus one space would miss the value and leave the default.
TEST(SymbolPinTest, AnyBlankSeparatesThePinKeywords) {
  auto fixture = MakeFixture();
  const Symbol& symbol =
      ReadOne(*fixture, SymbolWith("(pin\n    (pinNum 3) (pt 1\t2) (isFlipped\tTrue)"
                                   " (pinDisplay (dispPinName\nTrue) (dispPinDes\t"
                                   "False))\n"
                                   "    (pinDes (text (pt 0 0) \"3\" (textStyleRef "
                                   "\"(PinStyle)\") (justify\nRight)))\n"
                                   "    (pinName (text (pt 0 0) \"C\" (textStyleRef "
                                   "\"(PinStyle)\") (isFlipped\tTrue))))"));
  EXPECT_EQ(symbol.pinCount, 1);
  EXPECT_EQ(symbol.content, SymbolContent::PinsThenGraphics);
  const SymbolPin& pin = fixture->library.symbolPins.at(0);
  EXPECT_EQ(pin.pinNum, 3);
  EXPECT_DOUBLE_EQ(pin.x, 1 + 7.62);
  EXPECT_DOUBLE_EQ(pin.y, 2);
  EXPECT_TRUE(pin.flipped);
  EXPECT_TRUE(pin.dispPinName);
  EXPECT_FALSE(pin.dispPinDes);
  EXPECT_EQ(pin.desJustify, Justification::Right);
  EXPECT_TRUE(pin.nameFlipped);
}

// ---- Content class

struct ContentCase {
  const char* name;
  std::string body;  // what follows the symbol's name
  SymbolContent content;
  int pins;
  // Counts the lines the reader stored, not those written in the body. The two differ where a
  // foreign list ends the symbol early.
  std::size_t lines;
};

class SymbolContentTest : public testing::TestWithParam<ContentCase> {};

// The body is joined directly to the quoted name, so each one that is not empty brings its own
// leading space. The fixture is new for each case, which makes the size of symbolLines the count
// for this one symbol.
TEST_P(SymbolContentTest, ClassifiesPinsAndGraphics) {
  const ContentCase& c = GetParam();
  auto fixture = MakeFixture();
  const Symbol& symbol = ReadOne(*fixture, "(symbolDef \"S\"" + c.body + ")");
  EXPECT_EQ(symbol.content, c.content);
  EXPECT_EQ(symbol.pinCount, c.pins);
  EXPECT_EQ(fixture->library.symbolLines.size(), c.lines);
}

// The class depends on what comes before the first graphic. After the pins, one unknown list gives
// PinsForeignGraphics and two give Other; without pins, even an originalName before the line gives
// Other. Once a graphic has been read, an unknown list ends the symbol: the malformed "(line (pt 0
// 0))" behind it raises no error, and the line after "(other)" is not counted because the
// attribute before it was already a graphic.
INSTANTIATE_TEST_SUITE_P(
    Contents,
    SymbolContentTest,
    testing::Values(
        ContentCase{"pins_then_graphics",
                    " (originalName \"S\") " + std::string(kPin) + " " + kLine,
                    SymbolContent::PinsThenGraphics, 1, 1},
        ContentCase{"no_pins_line_first", std::string(" ") + kLine + " " + kLine,
                    SymbolContent::NoPins, 0, 2},
        ContentCase{"no_pins_original_name_first", std::string(" (originalName \"S\") ") + kLine,
                    SymbolContent::Other, 0, 1},
        ContentCase{"pins_one_foreign_list_then_graphics",
                    " " + std::string(kPin) + " (pinGroup 1) " + kLine,
                    SymbolContent::PinsForeignGraphics, 1, 1},
        ContentCase{"pins_two_foreign_lists_then_graphics",
                    " " + std::string(kPin) + " (a 1) (b 2) " + kLine, SymbolContent::Other, 1, 1},
        ContentCase{"foreign_list_after_a_graphic_ends_the_symbol",
                    " " + std::string(kPin) + " " + kLine + " (isFlipped False) " + kLine
                        + " (line (pt 0 0))",
                    SymbolContent::PinsThenGraphics, 1, 1},
        ContentCase{
            "attribute_counts_as_graphic",
            std::string(" (attr \"Type\" \"\" (textStyleRef \"(Default)\")) (other) ") + kLine,
            SymbolContent::NoPins, 0, 0},
        ContentCase{"nothing_at_all", "", SymbolContent::NoPins, 0, 0}),
    test::CaseName());

// ---- Graphics and the box

TEST(SymbolGraphicsTest, BoxGrowsWithDrawnItemsOnly) {
  auto fixture = MakeFixture();
  // Each side of the box comes from a different item. The poly gives minX -5 and maxY 7, the pin's
  // far end 40 + 10 gives maxX 50, and the circle around (20, 0) with radius 2 gives minY -2. The
  // attribute at (100, 100) and the text at (-100, -100) lie well outside and must leave the box
  // alone.
  const Symbol& symbol = ReadOne(*fixture, R"lia((symbolDef "Box"
  (pin (pinNum 1) (pt 40 0) (pinLength 10) (pinDes (text (pt 0 0) "1" (textStyleRef "(PinStyle)"))) (pinName (text (pt 0 0) "A" (textStyleRef "(PinStyle)"))))
  (line (pt 0 0) (pt 10 5) )
  (arc (pt 20 0) (radius 2) (startAngle 0) (sweepAngle 360) )
  (arc (pt 0 0) (radius 1) (startAngle 180) (sweepAngle 90) )
  (poly (pt -5 7) (pt 0 0) (pt 1 1) )
  (attr "RefDes" "" (pt 100 100) (textStyleRef "(Default)") )
  (text (pt -100 -100) "far away" (textStyleRef "(Default)") )
))lia");
  EXPECT_DOUBLE_EQ(symbol.minX, -5);
  EXPECT_DOUBLE_EQ(symbol.maxX, 50);
  EXPECT_DOUBLE_EQ(symbol.minY, -2);
  EXPECT_DOUBLE_EQ(symbol.maxY, 7);
  const Library& library = fixture->library;
  ASSERT_EQ(library.symbolLines.size(), 1u);
  EXPECT_EQ(library.symbolLines[0].width, 0) << "a symbol line may have no width";
  // A sweep of 360 degrees is stored as a circle, so the two arc lists end up in different
  // containers with one entry each.
  ASSERT_EQ(library.symbolCircles.size(), 1u);
  EXPECT_EQ(library.symbolCircles[0].width, 0);
  ASSERT_EQ(library.symbolArcs.size(), 1u);
  EXPECT_EQ(library.symbolArcs[0].width, 0) << "a symbol arc may have no width";
  EXPECT_DOUBLE_EQ(library.symbolArcs[0].startAngle, 180);
  // The arc runs from 180 to 270 degrees around (0, 0), so its lowest point is its end at (0, -1).
  // The tolerance covers the rounding of sine and cosine.
  EXPECT_NEAR(library.symbolArcs[0].minY, -1, 1e-12);
  ASSERT_EQ(library.symbolPolys.size(), 1u);
  EXPECT_EQ(library.symbolPolys[0].points.size(), 3u);
  ASSERT_EQ(library.symbolAttrs.size(), 1u);
  EXPECT_TRUE(library.symbolAttrs[0].visible) << "a symbol attribute without isVisible is shown";
  ASSERT_EQ(library.symbolTexts.size(), 1u);
  EXPECT_TRUE(library.symbolTexts[0].visible);
  EXPECT_EQ(library.symbolTexts[0].text, "far away");
}

// The starting box is inside out, with the minimum far above the maximum, so that the first drawn
// point replaces both. Code that uses the box of a symbol without pins or graphics must expect
// this state. The class is Other because the originalName is there; a body with nothing in it is
// NoPins.
TEST(SymbolGraphicsTest, EmptySymbolKeepsTheStartingBox) {
  auto fixture = MakeFixture();
  const Symbol& symbol = ReadOne(*fixture, "(symbolDef \"Empty\" (originalName \"Empty\"))");
  EXPECT_EQ(symbol.minX, 200000000);
  EXPECT_EQ(symbol.minY, 200000000);
  EXPECT_EQ(symbol.maxX, -200000000);
  EXPECT_EQ(symbol.maxY, -200000000);
  EXPECT_EQ(symbol.content, SymbolContent::Other);
}

// An explicit False hides both attributes and texts, the counterpart of the default seen in the
// box test, where leaving isVisible out means shown.
TEST(SymbolGraphicsTest, AttributeVisibilityFollowsIsVisible) {
  auto fixture = MakeFixture();
  ReadOne(
      *fixture,
      SymbolWith(
          kPin,
          R"lia((attr "Value" "10k" (pt 1 2) (isVisible False) (justify Center) (textStyleRef "(Default)") (rotation 90) )
  (text (pt 3 4) "note" (isVisible False) (textStyleRef "(Default)") ))lia"));
  const Attr& attr = fixture->library.symbolAttrs.at(0);
  EXPECT_EQ(attr.key, 0);
  EXPECT_FALSE(attr.visible);
  EXPECT_EQ(attr.value, "10k");
  EXPECT_EQ(attr.justify, Justification::Center);
  EXPECT_DOUBLE_EQ(attr.rotation, 90);
  EXPECT_FALSE(fixture->library.symbolTexts.at(0).visible);
}

// Accepts a bare "rotation 90" among the lists of an attribute or a text. In the attribute the
// number is ended by the parenthesis that closes the whole item, in the text by a blank with
// another list behind it.
TEST(SymbolGraphicsTest, RotationWithoutItsParenthesisIsRead) {
  auto fixture = MakeFixture();
  ReadOne(*fixture,
          SymbolWith(kPin, R"lia((attr "Value" "10k" (textStyleRef "(Default)") rotation 90)
  (text (pt 3 4) "note" rotation 45 (textStyleRef "(Default)") ))lia"));
  EXPECT_DOUBLE_EQ(fixture->library.symbolAttrs.at(0).rotation, 90);
  EXPECT_DOUBLE_EQ(fixture->library.symbolTexts.at(0).rotation, 45);
}

TEST(SymbolGraphicsTest, TriplePointArcsAndCirclesAsInPatterns) {
  auto fixture = MakeFixture();
  // The first point is the centre, the other two are start and end. From (-1, 0) to (1, 0) the arc
  // runs counterclockwise through (0, -1), so it starts at 180 and sweeps 180. In the second item
  // start and end are equal, which makes a full circle with radius 1 around (5, 5) and lifts maxY
  // to 6.
  const Symbol& symbol = ReadOne(
      *fixture, SymbolWith(kPin, R"lia((triplePointArc (pt 0 0) (pt -1 0) (pt 1 0) (width 0.1) )
  (triplePointArc (pt 5 5) (pt 6 5) (pt 6 5) (width 0.1) ))lia"));
  ASSERT_EQ(fixture->library.symbolArcs.size(), 1u);
  const Arc& arc = fixture->library.symbolArcs[0];
  EXPECT_NEAR(arc.startAngle, 180, 1e-9);
  EXPECT_NEAR(arc.sweepAngle, 180, 1e-9);
  EXPECT_NEAR(arc.minY, -1, 1e-12);
  ASSERT_EQ(fixture->library.symbolCircles.size(), 1u);
  EXPECT_DOUBLE_EQ(fixture->library.symbolCircles[0].radius, 1);
  EXPECT_DOUBLE_EQ(symbol.maxX, 7.62) << "the pin's far end";
  EXPECT_DOUBLE_EQ(symbol.maxY, 6);
  EXPECT_NEAR(symbol.minY, -1, 1e-12);
}

// Places the points at x 0 to count - 1 on one horizontal line; only their number matters to the
// test.
std::string PolyWithPoints(int count) {
  std::string poly = "(poly";
  for (int i = 0; i < count; ++i) {
    poly += " (pt " + std::to_string(i) + " 0)";
  }
  return poly + ")";
}

// Tests both sides of the limit in one fixture: 255 points are stored, 256 fail with their own
// code. The symbol count stays at 1 because the failed record adds no symbol, although its pin was
// valid.
TEST(SymbolGraphicsTest, TwoHundredFiftyFivePolygonPointsFitAndOneMoreFails) {
  auto fixture = MakeFixture();
  ReadOne(*fixture, SymbolWith(kPin, PolyWithPoints(kMaxPolyPoints)));
  EXPECT_EQ(fixture->library.symbolPolys.at(0).points.size(), 255u);
  const std::string tooMany = Record(SymbolWith(kPin, PolyWithPoints(kMaxPolyPoints + 1)));
  EXPECT_EQ(ReadSymbol(tooMany, fixture->context).code, kSymbolPolyTooManyPoints);
  EXPECT_EQ(fixture->library.symbols.size(), 1u);
}

// ---- Errors

using test::ErrorCase;

class SymbolErrorTest : public testing::TestWithParam<ErrorCase> {};

// A valid symbol is read first, so the library already has contents that a failed read could
// disturb. The sizes before and after must match, which catches pins or graphics stored before the
// error was met. The name must not be registered either, or a lookup would lead to a symbol that
// does not exist.
TEST_P(SymbolErrorTest, FailsWithItsCodeAndLeavesTheLibrary) {
  const ErrorCase& c = GetParam();
  auto fixture = MakeFixture();
  ReadOne(*fixture, "(symbolDef \"Good\" " + std::string(kPin) + " " + kLine + ")");
  const auto before = test::Sizes(fixture->library);
  const std::string record = Record(c.text);
  const ReadStatus status = ReadSymbol(record, fixture->context);
  EXPECT_EQ(status.code, c.code);
  EXPECT_EQ(test::StopLine(record, status), c.line);
  EXPECT_EQ(test::Sizes(fixture->library), before);
  EXPECT_EQ(fixture->library.symbolNames.Find("S_1"), kNoIndex);
}

// A pin with the given zones (line 3).
std::string PinWith(std::string_view own, std::string_view des, std::string_view name) {
  // An empty argument leaves its zone out, which is how the cases for a missing designator or name
  // are made.
  return SymbolWith("(pin " + std::string(own) + " " + std::string(des) + " " + std::string(name)
                    + ")");
}
// Valid zones for the pin cases. A case breaks the zone it is about and keeps the others readable,
// so the expected code can be traced to one cause.
constexpr const char* kOwn = "(pinNum 1) (pt 0 0)";
constexpr const char* kDes = "(pinDes (text (pt 0 0) \"1\" (textStyleRef \"(PinStyle)\")))";
constexpr const char* kName = "(pinName (text (pt 0 0) \"A\" (textStyleRef \"(PinStyle)\")))";

// The 3 is the line on which SymbolWith puts the pins, so the text must come from PinWith or keep
// the same layout.
ErrorCase Pin(const char* name, std::string text, int code) {
  return {name, std::move(text), code, 3};
}
ErrorCase Graphic(const char* name, std::string_view item, int code) {
  return {name, SymbolWith(kPin, item), code, 4};
}

// Some codes cover both a missing and a malformed value, such as kPinPointBad and
// kSymbolLineFirstPointBad, while poly and triplePointArc have separate codes for the two. In the
// case where a value runs into the designator, "(rotation" is left open and an extra parenthesis
// after the name balances it, so the pin still ends on its own line. Unlike line and arc,
// triplePointArc fails when it has no width.
INSTANTIATE_TEST_SUITE_P(
    Codes,
    SymbolErrorTest,
    testing::Values(
        ErrorCase{"no_name", "(symbolDef S\n (line (pt 0 0) (pt 1 1)))", kSymbolNameNotQuoted, 2},
        ErrorCase{"name_not_closed", "(symbolDef \"S_1\n (line (pt 0 0) (pt 1 1)))",
                  kSymbolNameUnclosed, 1},
        ErrorCase{"pin_cut_off", "(symbolDef \"S_1\"\n (pin (pinNum 1) (pt 0 0)",
                  kPinRunsPastRecord, 2},
        Pin("pin_without_number", PinWith("(pt 0 0)", kDes, kName), kPinNumMissing),
        Pin("pin_without_designator", PinWith(kOwn, "", kName), kPinDesMissing),
        Pin("pin_without_point", PinWith("(pinNum 1)", kDes, kName), kPinPointBad),
        Pin("pin_point_malformed", PinWith("(pinNum 1) (pt 0)", kDes, kName), kPinPointBad),
        Pin("pin_value_runs_into_the_designator",
            PinWith("(pinNum 1) (pt 0 0) (rotation", kDes, std::string(kName) + ")"),
            kPinValueRunsToEnd),
        Pin("pin_without_name", PinWith(kOwn, kDes, ""), kPinNameMissing),
        Pin("designator_without_point",
            PinWith(kOwn, "(pinDes (text \"1\" (textStyleRef \"(PinStyle)\")))", kName),
            kPinDesPointBad),
        Pin("designator_not_quoted",
            PinWith(kOwn, "(pinDes (text (pt 0 0) (textStyleRef (PinStyle))))", kName),
            kPinDesTextNotQuoted),
        Pin("designator_without_style",
            PinWith(kOwn, "(pinDes (text (pt 0 0) \"1\"))", kName),
            kPinDesStyleRefBad),
        Pin("designator_style_unknown",
            PinWith(kOwn, "(pinDes (text (pt 0 0) \"1\" (textStyleRef \"X\")))", kName),
            kPinDesStyleUnknown),
        Pin("name_without_point",
            PinWith(kOwn, kDes, "(pinName (text \"A\" (textStyleRef \"(PinStyle)\")))"),
            kPinNamePointBad),
        Pin("name_not_quoted",
            PinWith(kOwn, kDes, "(pinName (text (pt 0 0) (textStyleRef (PinStyle))))"),
            kPinNameTextNotQuoted),
        Pin("name_without_style",
            PinWith(kOwn, kDes, "(pinName (text (pt 0 0) \"A\"))"),
            kPinNameStyleRefBad),
        Pin("name_style_unknown",
            PinWith(kOwn, kDes, "(pinName (text (pt 0 0) \"A\" (textStyleRef \"Y\")))"),
            kPinNameStyleUnknown),
        ErrorCase{"graphic_cut_off", "(symbolDef \"S_1\"\n (line (pt 0 0) (pt 1 1)",
                  kSymbolItemRunsPastRecord, 2},
        Graphic("line_without_points", "(line (width 1))", kSymbolLineFirstPointBad),
        Graphic("line_first_point_malformed", "(line (pt 0) (pt 1 1))", kSymbolLineFirstPointBad),
        Graphic("line_without_second_point", "(line (pt 0 0))", kSymbolLineSecondPointBad),
        Graphic("arc_without_centre",
                "(arc (radius 1) (startAngle 0) (sweepAngle 90))",
                kSymbolArcCenterBad),
        Graphic("arc_without_radius",
                "(arc (pt 0 0) (startAngle 0) (sweepAngle 90))",
                kSymbolArcRadiusMissing),
        Graphic("arc_without_start",
                "(arc (pt 0 0) (radius 1) (sweepAngle 90))",
                kSymbolArcStartAngleMissing),
        Graphic("arc_without_sweep",
                "(arc (pt 0 0) (radius 1) (startAngle 0))",
                kSymbolArcSweepAngleMissing),
        Graphic("poly_without_points", "(poly)", kSymbolPolyPointMissing),
        Graphic("poly_point_malformed", "(poly (pt 0 0) (pt 1))", kSymbolPolyPointMalformed),
        Graphic("attr_not_quoted", "(attr Type (textStyleRef X))", kSymbolAttrNameNotQuoted),
        Graphic("attr_justify_unknown",
                "(attr \"Type\" \"\" (justify Middle) (textStyleRef \"(Default)\"))",
                kSymbolAttrJustifyUnknown),
        Graphic("attr_style_unknown",
                "(attr \"Type\" \"\" (textStyleRef \"Nope\"))",
                kSymbolAttrStyleUnknown),
        Graphic("text_point_malformed",
                "(text (pt 0) \"x\" (textStyleRef \"(Default)\"))",
                kSymbolTextPointMalformed),
        Graphic("text_without_string", "(text (pt 0 0))", kSymbolTextNotQuoted),
        Graphic("text_without_style", "(text (pt 0 0) \"x\")", kSymbolTextStyleMissing),
        Graphic("three_points_without_centre",
                "(triplePointArc (width 1))",
                kSymbolTriplePointArcFirstPointMissing),
        Graphic("three_points_centre_malformed",
                "(triplePointArc (pt 0) (pt 1 0) (pt 0 1) (width 1))",
                kSymbolTriplePointArcFirstPointMalformed),
        Graphic("three_points_without_first_point",
                "(triplePointArc (pt 0 0) (width 1))",
                kTriplePointArcSecondPointMissing),
        Graphic("three_points_second_point_malformed",
                "(triplePointArc (pt 0 0) (pt 1 0) (pt 0) (width 1))",
                kTriplePointArcThirdPointMalformed),
        Graphic("three_points_without_width",
                "(triplePointArc (pt 0 0) (pt 1 0) (pt 0 1))",
                kTriplePointArcWidthMissing)),
    test::CaseName());

// ---- Every prefix of a record

TEST(SymbolReaderPrefixTest, EveryPrefixOfASymbol) {
  // Quoted strings here contain parentheses, an escaped quote and even a whole "(line (pt 9 9))",
  // none of which may count as structure. Cutting the record can therefore end inside a string, an
  // escape, a number or a list.
  const std::string record = Record(R"lia((symbolDef "G(1)_1"
  (originalName "G(1)")
  (pin (pinNum 1) (pt 0 0) (rotation 180.0) (pinLength 300) (isFlipped True)
    (pinDisplay (dispPinName True) (dispPinDes False))
    (pinDes (text (pt -65 0) "1" (textStyleRef "(PinStyle)") (isFlipped True) (justify Right) ))
    (pinName (text (pt 20 0) "A\"B" (textStyleRef "(PinStyle)") (rotation 90) ))
    (defaultPinDes "1")
  )
  (pin (pinNum 2) (pt 0 -100) (pinDes (text (pt 0 0) "" (textStyleRef "(PinStyle)"))) (pinName (text (pt 0 0) "" (textStyleRef "(PinStyle)"))))
  (line (pt 0 0) (pt 100 0) (width 10) )
  (arc (pt 0 0) (radius 50) (startAngle -90) (sweepAngle 180) )
  (arc (pt 0 0) (radius 50) (startAngle 0) (sweepAngle 360) (width 1) )
  (triplePointArc (pt 0 0) (pt 1 0) (pt 0 1) (width 0.2) )
  (poly (pt 0 0) (pt 10 0) (pt 10 10) )
  (attr "RefDes" "U?" (pt 1 2) (justify LowerCenter) (textStyleRef "(Default)") (rotation 90) )
  (text (pt 3 4) "(line (pt 9 9))" (isVisible False) (textStyleRef "(Default)") )
))lia");
  // The complete record must be readable first, or the prefixes would test little. The temporary
  // fixture lives until the end of the full expression, so the context stays valid during the
  // call.
  ASSERT_TRUE(ReadSymbol(record, MakeFixture()->context).Ok());
  // Passes a function that makes fixtures instead of a single one, so a prefix can be read into a
  // library that holds only the two text styles.
  test::ReadEveryPrefix(record, ReadSymbol, [] { return MakeFixture(); });
}

}  // namespace
}  // namespace lorventa
