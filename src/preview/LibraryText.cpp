/*
 * Draws one CP1251 string on a canvas, anchored, justified and turned, with a line over each
 * stretch enclosed by a pair of '~' marks. The text style is first resolved to a font in pixels,
 * which is set on the canvas before anything is measured, since both the justification offset and
 * the overlines depend on measured extents. The marks are taken out before measuring, so they take
 * up no room.
 */
#include "preview/LibraryText.h"

#include "core/Cp1251.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace lorventa {
namespace {

// Windows keeps 31 characters of a face name.
constexpr std::size_t kMaxFaceLength = 31;
// A font taller than twice the largest image is never wanted and slow to make.
constexpr int kMaxFontPixels = 2 * kFileLimit;

// At least 1 pixel, so tiny text at a small scale still gets a usable font: 0.01 mm at 10 pixels
// per mm gives 0.1, raised to 1.
int FontPixels(double millimetres, double scale) {
  return std::clamp(ToPixel(millimetres * scale), 1, kMaxFontPixels);
}

// The offset of the text's top-left corner from its anchor, y up, before turning.
struct Offset {
  int dx = 0;
  int dy = 0;
};

// With y up, a lower anchor lifts the top-left corner by the full height and an upper one leaves
// it in place. Halves are whole pixels: a width of 7 shifts by 3.
Offset OffsetFor(Justification justify, int cx, int cy) {
  switch (justify) {
    case Justification::LowerLeft:
      return {0, cy};
    case Justification::LowerCenter:
      return {-(cx / 2), cy};
    case Justification::LowerRight:
      return {-cx, cy};
    case Justification::Left:
      return {0, cy / 2};
    case Justification::Center:
      return {-(cx / 2), cy / 2};
    case Justification::Right:
      return {-cx, cy / 2};
    case Justification::UpperLeft:
      return {0, 0};
    case Justification::UpperCenter:
      return {-(cx / 2), 0};
    case Justification::UpperRight:
      return {-cx, 0};
  }
  return {0, cy};
}

}  // namespace

FontSpec LibraryTextFont(const TextStyle* style, double scale, int captionLineHeight) {
  FontSpec font;
  font.weight = 600;
  font.lineHeight = std::max(captionLineHeight, 1);
  if (style == nullptr) {
    return font;
  }
  // Cut while still CP1251, where a byte is a character; cutting the UTF-8 could split a Cyrillic
  // letter.
  font.family = Cp1251ToUtf8(std::string_view(style->ttFontFace).substr(0, kMaxFaceLength));
  // The TrueType height counts only together with a face name; otherwise the stroke height is
  // used, and failing both, the caption height set above stays.
  if (!style->ttFontFace.empty() && style->ttFontHeight > 0) {
    font.lineHeight = FontPixels(style->ttFontHeight, scale);
  } else if (style->strokeFontHeight > 0) {
    font.lineHeight = FontPixels(style->strokeFontHeight, scale);
  }
  font.weight = style->bold ? 900 : 600;
  font.italic = style->italic;
  font.underline = style->underline;
  return font;
}

void DrawLibraryText(Canvas& canvas,
                     std::span<const TextStyle> textStyles,
                     std::string_view text,
                     double x,
                     double y,
                     double rotation,
                     Justification justify,
                     int textStyle,
                     const PictureMapping& mapping,
                     ColourValue colour,
                     int captionLineHeight) {
  const TextStyle* style = textStyle >= 0 && static_cast<std::size_t>(textStyle) < textStyles.size()
                               ? &textStyles[static_cast<std::size_t>(textStyle)]
                               : nullptr;
  const FontSpec font = LibraryTextFont(style, mapping.scale, captionLineHeight);
  canvas.SetFont(font);
  canvas.SetTextColour(colour);

  // The text as drawn, without its marks, and where each mark stood in it.
  std::string plain;
  plain.reserve(text.size());
  std::vector<std::size_t> marks;
  for (const char c : text) {
    if (c == '~') {
      marks.push_back(plain.size());
    } else {
      plain.push_back(c);
    }
  }
  // An unpaired last mark is closed at the end of the text.
  if (marks.size() % 2 == 1) {
    marks.push_back(plain.size());
  }
  const std::string utf8 = Cp1251ToUtf8(plain);
  const TextSize size = canvas.TextExtent(utf8);
  if (size.width == 0) {
    return;
  }

  const Offset offset = OffsetFor(justify, size.width, size.height);
  const double radians = rotation / kDegreesPerRadian;
  const double cosine = std::cos(radians);
  const double sine = std::sin(radians);
  // Lower left, 10 pixels high, turned 90 degrees: (0, 10) becomes (-10, 0), so the corner lies
  // left of the anchor.
  const double turnedX = offset.dx * cosine - offset.dy * sine;
  const double turnedY = offset.dx * sine + offset.dy * cosine;
  const double left = mapping.Column(x) + turnedX;
  const double top = mapping.Row(y) - turnedY;
  canvas.Text({ToPixel(left), ToPixel(top)}, rotation, utf8);

  if (marks.empty()) {
    return;
  }
  // Grows with height and weight: at 40 pixels, 2.4 for weight 600 and 3.6 for 900, before
  // rounding.
  const int penWidth = std::max(ToPixel(size.height * 0.05 * font.weight * 0.002), 1);
  canvas.SetPen(colour, penWidth);
  // Along the text's top edge: its direction on the picture, rows growing downward.
  const auto along = [&](std::size_t mark) {
    const double width = canvas.TextExtent(Cp1251ToUtf8(plain.substr(0, mark))).width;
    return PixelPoint{ToPixel(left + width * cosine), ToPixel(top - width * sine)};
  };
  // "ab~cd~e" has marks at 2 and 4, so the line runs over "cd".
  for (std::size_t i = 0; i + 1 < marks.size(); i += 2) {
    canvas.Line(along(marks[i]), along(marks[i + 1]));
  }
}

}  // namespace lorventa
