// The font every export writes a text with: a style P-CAD wrote without a TrueType block falls
// back to its stroke font, so no text is written 0 high.
#include "library/TextFont.h"

#include <gtest/gtest.h>

namespace lorventa {
namespace {

TEST(TextFontTest, AStyleWithoutATrueTypeBlockUsesItsStrokeFont) {
  TextStyle stroke;
  stroke.strokeFontFace = "Quality";
  stroke.strokeFontHeight = 1.5;
  stroke.strokeWidth = 0.15;
  const TextFont fromStroke = FontOf(stroke);
  EXPECT_EQ(fromStroke.face, "Quality");
  EXPECT_EQ(fromStroke.height, 1.5);
  EXPECT_EQ(fromStroke.strokeWidth, 0.15);
  EXPECT_FALSE(fromStroke.trueType);

  TextStyle trueType = stroke;
  trueType.ttFontFace = "Arial";
  trueType.ttFontHeight = 2.5;
  trueType.ttStrokeWidth = 0.25;
  const TextFont fromTrueType = FontOf(trueType);
  EXPECT_EQ(fromTrueType.face, "Arial");
  EXPECT_EQ(fromTrueType.height, 2.5);
  EXPECT_EQ(fromTrueType.strokeWidth, 0.25);
  EXPECT_TRUE(fromTrueType.trueType);
}

}  // namespace
}  // namespace lorventa
