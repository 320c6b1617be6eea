// Library texts as drawing calls, on a mapping of 10 px/mm with the origin at (100, 100): a point
// (x, y) lands at column 100 + 10x and row 100 − 10y. A character measures 6 pixels, a line the
// font's line height; so with a 2 mm style a text is 6 per character wide and 20 high.
#include "preview/LibraryText.h"
#include "support/CaseName.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lorventa {
namespace {

using Calls = std::vector<std::string>;

constexpr PictureMapping kMapping{10, 100, 100, 0, 0};

std::vector<TextStyle> Styles() {
  std::vector<TextStyle> styles(5);
  styles[0].ttFontFace = "Arial";
  styles[0].ttFontHeight = 2;
  styles[1] = styles[0];
  styles[1].ttFontHeight = 5;
  styles[1].bold = true;
  styles[1].italic = true;
  styles[2].strokeFontFace = "Quality";  // no TrueType block: the stroke height
  styles[2].strokeFontHeight = 1.5;
  styles[3].ttFontFace = "Arial";  // heights of zero: the caption line
  styles[4].ttFontFace = std::string(40, 'F');
  styles[4].ttFontHeight = 1;
  return styles;
}

struct TextCase {
  const char* name;
  const char* text;
  double x, y, rotation;
  Justification justify;
  int style;
  Calls expected;
};

class LibraryTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(LibraryTextTest, PlacedByJustificationTurnedAndOverbarred) {
  const TextCase& param = GetParam();
  test::RecordingCanvas canvas;
  const std::vector<TextStyle> styles = Styles();
  DrawLibraryText(canvas, styles, param.text, param.x, param.y, param.rotation, param.justify,
                  param.style, kMapping, 0x0000FF, 15);
  EXPECT_EQ(canvas.calls, param.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts,
    LibraryTextTest,
    testing::Values(
        // Anchor (100, 100); the top-left corner is a line height above it.
        TextCase{
            "lower_left",
            "AB",
            0,
            0,
            0,
            Justification::LowerLeft,
            0,
            {"font Arial line20 w600", "textcolour 0x0000FF", "text 100,80 0 \"AB\""}
},
        // cx = 18 is halved with integer division: 9.
        TextCase{"lower_center_odd_width",
                 "ABC",
                 0,
                 0,
                 0,
                 Justification::LowerCenter,
                 0,
                 {"font Arial line20 w600", "textcolour 0x0000FF", "text 91,80 0 \"ABC\""}},
        TextCase{"upper_right",
                 "ABCD",
                 0,
                 0,
                 0,
                 Justification::UpperRight,
                 0,
                 {"font Arial line20 w600", "textcolour 0x0000FF", "text 76,100 0 \"ABCD\""}},
        TextCase{"right_middle",
                 "AB",
                 1,
                 1,
                 0,
                 Justification::Right,
                 0,
                 {"font Arial line20 w600", "textcolour 0x0000FF", "text 98,80 0 \"AB\""}},
        // Centre of a 30 × 20 text at (1, 2) = (110, 80), turned 90: (−15, 10) becomes (−10, −15),
        // so the corner is at (100, 95); the bar over "ABC" runs 18 pixels up from it.
        TextCase{"center_turned_90_with_overbar",
                 "~ABC~DE",
                 1,
                 2,
                 90,
                 Justification::Center,
                 0,
                 {"font Arial line20 w600", "textcolour 0x0000FF", "text 100,95 90 \"ABCDE\"",
                  "pen 0x0000FF 1", "line 100,95 100,77"}},
        // Turned 180 about (100, 100): the corner of a LowerLeft text goes below the anchor.
        TextCase{"lower_left_turned_180",
                 "AB",
                 0,
                 0,
                 180,
                 Justification::LowerLeft,
                 0,
                 {"font Arial line20 w600", "textcolour 0x0000FF", "text 100,120 180 \"AB\""}},
        // A single mark at the start runs to the end of the text.
        TextCase{"single_mark_overbars_all",
                 "~AB",
                 0,
                 0,
                 0,
                 Justification::UpperLeft,
                 0,
                 {"font Arial line20 w600", "textcolour 0x0000FF", "text 100,100 0 \"AB\"",
                  "pen 0x0000FF 1", "line 100,100 112,100"}},
        TextCase{"two_bars",
                 "~A~B~C~",
                 0,
                 0,
                 0,
                 Justification::UpperLeft,
                 0,
                 {"font Arial line20 w600", "textcolour 0x0000FF", "text 100,100 0 \"ABC\"",
                  "pen 0x0000FF 1", "line 100,100 106,100", "line 112,100 118,100"}},
        // Black weight, 50 pixels: the bar is 50 × 0.05 × 900 × 0.002 = 4.5, so 4 pixels.
        TextCase{"bold_italic_thick_bar",
                 "A~B~",
                 0,
                 0,
                 0,
                 Justification::UpperLeft,
                 1,
                 {"font Arial line50 w900 italic", "textcolour 0x0000FF", "text 100,100 0 \"AB\"",
                  "pen 0x0000FF 4", "line 106,100 112,100"}},
        TextCase{"stroke_height_without_truetype",
                 "A",
                 0,
                 0,
                 0,
                 Justification::UpperLeft,
                 2,
                 {"font  line15 w600", "textcolour 0x0000FF", "text 100,100 0 \"A\""}},
        TextCase{"zero_height_takes_the_caption",
                 "A",
                 0,
                 0,
                 0,
                 Justification::LowerLeft,
                 3,
                 {"font Arial line15 w600", "textcolour 0x0000FF", "text 100,85 0 \"A\""}},
        TextCase{"no_style_takes_the_caption",
                 "A",
                 0,
                 0,
                 0,
                 Justification::LowerLeft,
                 7,
                 {"font  line15 w600", "textcolour 0x0000FF", "text 100,85 0 \"A\""}},
        TextCase{"face_cut_to_31",
                 "A",
                 0,
                 0,
                 0,
                 Justification::UpperLeft,
                 4,
                 {"font " + std::string(31, 'F') + " line10 w600", "textcolour 0x0000FF",
                  "text 100,100 0 \"A\""}},
        TextCase{"nothing_but_marks_draws_nothing",
                 "~~",
                 0,
                 0,
                 0,
                 Justification::LowerLeft,
                 0,
                 {"font Arial line20 w600", "textcolour 0x0000FF"}}),
    test::CaseName{});

TEST(LibraryTextTest, CyrillicIsDrawnAsUtf8) {
  test::RecordingCanvas canvas;
  const std::vector<TextStyle> styles = Styles();
  DrawLibraryText(canvas, styles, "\xC4\xE8\xEE\xE4", 0, 0, 0, Justification::UpperLeft, 0,
                  kMapping, 0, 15);
  EXPECT_EQ(canvas.calls.back(), "text 100,100 0 \"Диод\"");
}

TEST(LibraryTextTest, AnyNumberOfMarks) {
  test::RecordingCanvas canvas;
  const std::vector<TextStyle> styles = Styles();
  std::string text;
  for (int i = 0; i < 200; ++i) {
    text += "~A";
  }
  DrawLibraryText(canvas, styles, text, 0, 0, 0, Justification::UpperLeft, 0, kMapping, 0, 15);
  EXPECT_EQ(std::count_if(canvas.calls.begin(), canvas.calls.end(),
                          [](const std::string& call) { return call.starts_with("line"); }),
            100);
  EXPECT_EQ(canvas.calls.back(), "line 1288,100 1294,100");
}

}  // namespace
}  // namespace lorventa
