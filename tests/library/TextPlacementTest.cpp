/*
 * Checks how texts are brought into a form without mirroring and with one line per entry.
 * NormalizeTextPlacement works out a new rotation and justification for one text, and
 * SplitTextLines breaks a text at its written line breaks and places each line around the anchor.
 * NormalizeTexts applies both to a whole library in place, and it treats symbol and cell texts
 * differently. The first two are tested with tables of cases, the last with small libraries built
 * by hand.
 */
#include "library/TextPlacement.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorventa {
namespace {

using J = Justification;

struct PlacementCase {
  const char* name;
  double rotation;
  bool flipped;
  J justify;
  double newRotation;
  J newJustify;
};

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

// Rotations are compared exactly, without a tolerance, so an angle has to come out as precisely 0,
// 45, 90 or 180.
TEST_P(PlacementTest, Normalizes) {
  const PlacementCase& c = GetParam();
  const TextPlacement placement = NormalizeTextPlacement(c.rotation, c.flipped, c.justify);
  EXPECT_EQ(placement.rotation, c.newRotation);
  EXPECT_EQ(placement.justify, c.newJustify);
}

// Mirroring swaps left and right at 0 and 180 degrees, but top and bottom at 90. A rotation of 270
// becomes 90, and that half turn swaps both directions: LowerLeft becomes UpperRight. With a flip
// as well, the two swaps of top and bottom cancel out, so LowerLeft at 270 becomes LowerRight at
// 90. At 45 degrees a flipped text keeps its justification.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PlacementTest,
    testing::Values(
        PlacementCase{"flipped_0_left_right_swap", 0, true, J::LowerLeft, 0, J::LowerRight},
        PlacementCase{"flipped_0_middle_row", 0, true, J::Right, 0, J::Left},
        PlacementCase{"flipped_180_left_right_swap", 180, true, J::UpperRight, 180, J::UpperLeft},
        PlacementCase{"flipped_180_center_stays", 180, true, J::UpperCenter, 180, J::UpperCenter},
        PlacementCase{"flipped_90_top_bottom_swap", 90, true, J::LowerLeft, 90, J::UpperLeft},
        PlacementCase{"flipped_90_upper_center", 90, true, J::UpperCenter, 90, J::LowerCenter},
        PlacementCase{"flipped_90_left_has_no_partner", 90, true, J::Left, 90, J::Left},
        PlacementCase{"flipped_270_left_right_swap", 270, true, J::Right, 90, J::Left},
        PlacementCase{"flipped_270_lower_left", 270, true, J::LowerLeft, 90, J::LowerRight},
        PlacementCase{"unflipped_270_upper_center", 270, false, J::UpperCenter, 90, J::LowerCenter},
        PlacementCase{"unflipped_270_lower_left", 270, false, J::LowerLeft, 90, J::UpperRight},
        PlacementCase{"unflipped_270_left", 270, false, J::Left, 90, J::Right},
        PlacementCase{"unflipped_270_center", 270, false, J::Center, 90, J::Center},
        PlacementCase{"flipped_45_unchanged", 45, true, J::LowerLeft, 45, J::LowerLeft},
        PlacementCase{"unflipped_90_unchanged", 90, false, J::LowerLeft, 90, J::LowerLeft},
        PlacementCase{"unflipped_0_unchanged", 0, false, J::UpperRight, 0, J::UpperRight}),
    test::CaseName());

// The raw strings passed in contain the four characters backslash, r, backslash, n, not control
// characters, because that is how a line break is written in these texts. The key is set so that
// the split test can check that it reaches the lines.
Text MakeText(std::string content, J justify, double rotation = 0) {
  Text text;
  text.key = 7;
  text.text = std::move(content);
  text.justify = justify;
  text.rotation = rotation;
  return text;
}

// Expected text and anchor of one line after the split; key, justification and rotation are
// compared with the original text instead.
struct Placed {
  std::string text;
  double x;
  double y;
};

struct SplitCase {
  const char* name;
  Text text;
  double lineHeight;
  std::vector<Placed> lines;
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

// The sizes must match before the loop, which indexes both lists with the same k. Each line has to
// carry over the key, justification and rotation of the text it came from, since only the text and
// the anchor may change.
TEST_P(SplitTest, PlacesEachLine) {
  const SplitCase& c = GetParam();
  const std::vector<Text> lines = SplitTextLines(c.text, c.lineHeight);
  ASSERT_EQ(lines.size(), c.lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k].text, c.lines[k].text) << k;
    EXPECT_NEAR(lines[k].x, c.lines[k].x, 1e-12) << k;
    EXPECT_NEAR(lines[k].y, c.lines[k].y, 1e-12) << k;
    EXPECT_EQ(lines[k].key, c.text.key);
    EXPECT_EQ(lines[k].justify, c.text.justify);
    EXPECT_EQ(lines[k].rotation, c.text.rotation);
  }
}

// Takes the text by value, so it can wrap a MakeText call inside the table. Cases without it
// expect their anchor at (0, 0).
Text At(Text text, double x, double y) {
  text.x = x;
  text.y = y;
  return text;
}

// The row of the justification decides which line stays on the anchor: the last for lower, the
// first for upper, and the middle of the block for the centre row, so two lines of height 2 go to
// 1 and -1. The offset turns with the text: at 90 degrees the lines of the block around (10, 5) go
// to x 9, 10 and 11. Empty lines are dropped and take up no height, which puts "b" at -1 after two
// breaks. Backslashes are read in pairs, so an escaped one before "r" starts no break.
INSTANTIATE_TEST_SUITE_P(Cases,
                         SplitTest,
                         testing::Values(
                             SplitCase{
                                 "lower_left_two_lines",
                                 MakeText(R"(ab\r\ncd)", J::LowerLeft),
                                 2,
                                 {{"ab", 0, 2}, {"cd", 0, 0}}
},
                             SplitCase{"upper_left_two_lines",
                                       MakeText(R"(ab\r\ncd)", J::UpperLeft),
                                       2,
                                       {{"ab", 0, 0}, {"cd", 0, -2}}},
                             SplitCase{"center_three_lines_at_90",
                                       At(MakeText(R"(a\r\nb\r\nc)", J::Center, 90), 10, 5),
                                       1,
                                       {{"a", 9, 5}, {"b", 10, 5}, {"c", 11, 5}}},
                             SplitCase{"middle_row_two_lines_centre_on_anchor",
                                       MakeText(R"(a\r\nb)", J::Right),
                                       2,
                                       {{"a", 0, 1}, {"b", 0, -1}}},
                             SplitCase{"zero_height_keeps_every_line_at_anchor",
                                       At(MakeText(R"(a\r\nb\r\nc)", J::LowerCenter), 3, 4),
                                       0,
                                       {{"a", 3, 4}, {"b", 3, 4}, {"c", 3, 4}}},
                             SplitCase{"two_breaks_in_a_row",
                                       MakeText(R"(a\r\n\r\nb)", J::UpperLeft),
                                       1,
                                       {{"a", 0, 0}, {"b", 0, -1}}},
                             SplitCase{"leading_and_trailing_breaks",
                                       MakeText(R"(\r\na\r\n)", J::LowerLeft),
                                       1,
                                       {{"a", 0, 0}}},
                             SplitCase{"single_line_unchanged",
                                       At(MakeText("plain", J::UpperRight, 30), 1, 2),
                                       5,
                                       {{"plain", 1, 2}}},
                             SplitCase{"escaped_backslash_before_r_is_no_break",
                                       MakeText(R"(C:\\rom)", J::LowerLeft),
                                       1,
                                       {{R"(C:\\rom)", 0, 0}}},
                             SplitCase{"only_breaks", MakeText(R"(\r\n\r\n)", J::LowerLeft), 1, {}},
                             SplitCase{"empty", MakeText("", J::LowerLeft), 1, {}}),
                         test::CaseName());

TEST(NormalizeTextsTest, UnflipsSymbolTextsAndSplitsSymbolAndCellTexts) {
  Library library;
  TextStyle style;
  // This height is the distance between the lines of texts with style 0, which is why "one" is
  // expected at y 2 below.
  style.ttFontHeight = 2;
  library.textStyles.push_back(style);

  SymbolPin pin;
  pin.key = 0;
  pin.flipped = true;
  pin.desFlipped = true;
  pin.desRotation = 0;
  pin.desJustify = J::LowerLeft;
  // Not mirrored, but at 270 degrees, so the name still has to change: it goes to 90 and
  // UpperCenter becomes LowerCenter. The designator takes the other path, a flip at 0 degrees.
  pin.nameFlipped = false;
  pin.nameRotation = 270;
  pin.nameJustify = J::UpperCenter;
  library.symbolPins.push_back(pin);

  Attr symbolAttr;
  symbolAttr.key = 0;
  symbolAttr.flipped = true;
  symbolAttr.rotation = 90;
  symbolAttr.justify = J::LowerRight;
  library.symbolAttrs.push_back(symbolAttr);
  // The same values go into a symbol attribute and a cell attribute, so any difference afterwards
  // comes from the list they are in. At 90 degrees the flip turns LowerRight into UpperRight for
  // the symbol only.
  Attr cellAttr = symbolAttr;
  library.cellAttrs.push_back(cellAttr);

  Text symbolText = MakeText(R"(one\r\ntwo)", J::LowerLeft);
  symbolText.key = 0;
  symbolText.flipped = true;
  symbolText.textStyle = 0;
  library.symbolTexts.push_back(symbolText);
  // Has one line and no flip, so only its rotation of 270 needs work. It stands between the first
  // text and the place where that text's second line is added, which makes the order visible.
  Text plainSymbolText = MakeText("single", J::LowerLeft, 270);
  plainSymbolText.key = 1;
  library.symbolTexts.push_back(plainSymbolText);

  Text cellText = symbolText;
  cellText.key = LayerKey::For(0, 0, 1);
  library.cellTexts.push_back(cellText);
  Text breaksOnly = MakeText(R"(\r\n)", J::LowerLeft);
  breaksOnly.key = LayerKey::For(0, 0, 2);
  library.cellTexts.push_back(breaksOnly);

  NormalizeTexts(library);

  const SymbolPin& normalPin = library.symbolPins[0];
  EXPECT_FALSE(normalPin.flipped);
  EXPECT_FALSE(normalPin.desFlipped);
  EXPECT_EQ(normalPin.desJustify, J::LowerRight);
  EXPECT_EQ(normalPin.desRotation, 0);
  EXPECT_EQ(normalPin.nameRotation, 90);
  EXPECT_EQ(normalPin.nameJustify, J::LowerCenter);

  EXPECT_FALSE(library.symbolAttrs[0].flipped);
  EXPECT_EQ(library.symbolAttrs[0].justify, J::UpperRight);
  EXPECT_TRUE(library.cellAttrs[0].flipped);  // cell attributes keep their mirroring
  EXPECT_EQ(library.cellAttrs[0].justify, J::LowerRight);

  // Symbol texts: unflipped (LowerLeft becomes LowerRight), first line in place, second appended.
  ASSERT_EQ(library.symbolTexts.size(), 3u);
  EXPECT_EQ(library.symbolTexts[0].text, "one");
  EXPECT_FALSE(library.symbolTexts[0].flipped);
  EXPECT_EQ(library.symbolTexts[0].justify, J::LowerRight);
  EXPECT_NEAR(library.symbolTexts[0].y, 2, 1e-12);
  EXPECT_EQ(library.symbolTexts[1].text, "single");
  EXPECT_EQ(library.symbolTexts[1].rotation, 90);
  EXPECT_EQ(library.symbolTexts[1].justify, J::UpperRight);
  EXPECT_EQ(library.symbolTexts[2].text, "two");
  // An added line takes the key of the text it was split from, here 0, and not that of the entry
  // before it in the list, which is 1.
  EXPECT_EQ(library.symbolTexts[2].key, 0);
  EXPECT_EQ(library.symbolTexts[2].justify, J::LowerRight);
  EXPECT_NEAR(library.symbolTexts[2].y, 0, 1e-12);

  // Cell texts keep flip and justification; a text of breaks only is skipped by everybody.
  ASSERT_EQ(library.cellTexts.size(), 3u);
  EXPECT_EQ(library.cellTexts[0].text, "one");
  EXPECT_TRUE(library.cellTexts[0].flipped);
  EXPECT_EQ(library.cellTexts[0].justify, J::LowerLeft);
  // The entry is marked with kSkippedKey instead of being erased, so the texts behind it keep
  // their index. Code that walks this list has to expect such entries.
  EXPECT_EQ(library.cellTexts[1].key, kSkippedKey);
  EXPECT_EQ(library.cellTexts[2].text, "two");
  EXPECT_EQ(library.cellTexts[2].key, LayerKey::For(0, 0, 1));
  EXPECT_TRUE(library.cellTexts[2].flipped);
}

// First lines stay at the index of their text, and the further lines are added behind all original
// entries, text by text: "b" and "c" from the first, then "y" from the third. The library has no
// text styles here, so a text without a usable style must be accepted too.
TEST(NormalizeTextsTest, FurtherLinesFollowInTheOrderOfTheirTexts) {
  Library library;
  library.cellTexts = {MakeText(R"(a\r\nb\r\nc)", J::LowerLeft), MakeText("single", J::LowerLeft),
                       MakeText(R"(x\r\ny)", J::LowerLeft)};
  NormalizeTexts(library);
  std::vector<std::string> texts;
  for (const Text& text : library.cellTexts) {
    texts.push_back(text.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "single", "x", "b", "c", "y"}));
}

// A text of one line, however its backslashes escape, stays the text it was and where it was,
// whatever its row, its rotation and the style's line height.
TEST(NormalizeTextsTest, AOneLineTextKeepsItsTextAndPlace) {
  Library library;
  TextStyle style;
  style.ttFontHeight = 3;
  library.textStyles.push_back(style);
  // An escaped backslash before "r", a lone backslash at the end, an escaped quote.
  const std::vector<std::string> contents = {"single", R"(a\\rb)", R"(tail\)", R"(q\"x)"};
  for (const std::string& content : contents) {
    // One justification from each row, since each row shifts its lines by a different rule. With a
    // rotation of 30 degrees and a line height of 3, a wrongly counted extra line would move x and
    // y in at least one of them.
    for (const J justify : {J::LowerLeft, J::Center, J::UpperRight}) {
      Text text = MakeText(content, justify, 30);
      text.textStyle = 0;
      text.x = 12.5;
      text.y = -4.25;
      library.cellTexts.push_back(text);
    }
  }
  // NormalizeTexts changes the library in place, so the expected texts have to be copied first.
  const std::vector<Text> before = library.cellTexts;
  NormalizeTexts(library);
  ASSERT_EQ(library.cellTexts.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(library.cellTexts[i].text, before[i].text);
    // Compared exactly: both coordinates have an exact binary form, and a text of one line must
    // not even pick up a rounding error.
    EXPECT_EQ(library.cellTexts[i].x, 12.5) << before[i].text;
    EXPECT_EQ(library.cellTexts[i].y, -4.25) << before[i].text;
  }
}

}  // namespace
}  // namespace lorventa
