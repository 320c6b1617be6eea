#pragma once
// What the renderers draw on: a pixel canvas in the manner of the window toolkits the pictures
// were designed for (a pen, a brush, a font, shapes and texts at whole pixel coordinates, rows
// growing downward). The Qt canvas draws previews and image files; a recording canvas in the tests
// turns the calls into text. Colours are the settings' values, 0x00BBGGRR; texts are UTF-8.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lorventa {

using ColourValue = std::int32_t;

constexpr ColourValue kBlack = 0x000000;
constexpr ColourValue kNavy = 0x800000;

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// Left and top inclusive, right and bottom exclusive: (0, 0, 3, 2) covers 3 × 2 pixels.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A font by what the pictures ask of it. Exactly one of the two heights is set: captions give the
// em height (their size in points at the picture's pixels per inch), library texts the height of a
// whole line, so that a text of a 2 mm style takes 2 mm of the drawing.
struct FontSpec {
  std::string family;  // UTF-8; empty: the application's default family
  int pixelSize = 0;   // em height in pixels
  int lineHeight = 0;  // line height in pixels
  int weight = 400;    // 100 to 900: 400 regular, 600 demi-bold, 700 bold, 900 black
  bool italic = false;
  bool underline = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct TextSize {
  int width = 0;
  int height = 0;  // the line height of the font
  friend bool operator==(const TextSize&, const TextSize&) = default;
};

// Text measurement before there is a picture to draw on: a caption decides the picture's width.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual TextSize Measure(const FontSpec& font, std::string_view utf8) = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Outlines and lines; a width of 0 or 1 is one pixel. Nothing is antialiased.
  virtual void SetPen(ColourValue colour, int width) = 0;
  // The fill of rectangles, ellipses and polygons; nullopt leaves them hollow.
  virtual void SetBrush(std::optional<ColourValue> fill) = 0;
  virtual void SetFont(const FontSpec& font) = 0;
  virtual void SetTextColour(ColourValue colour) = 0;

  // Fills the rectangle, no outline, whatever pen and brush are set.
  virtual void FillRect(const PixelRect& rect, ColourValue colour) = 0;
  virtual void Line(PixelPoint from, PixelPoint to) = 0;
  virtual void Rectangle(const PixelRect& rect) = 0;
  // Corners are quarters of an ellipse cornerWidth × cornerHeight pixels across.
  virtual void RoundRect(const PixelRect& rect, int cornerWidth, int cornerHeight) = 0;
  virtual void Ellipse(const PixelRect& box) = 0;
  // Part of the outline of the ellipse in box, from startDegrees through sweepDegrees,
  // counter-clockwise as seen (0 degrees points right).
  virtual void Arc(const PixelRect& box, double startDegrees, double sweepDegrees) = 0;
  virtual void Polygon(std::span<const PixelPoint> points) = 0;
  // The text in the current font and text colour, its top-left corner at topLeft, turned
  // counter-clockwise as seen about that corner; no background.
  virtual void Text(PixelPoint topLeft, double degrees, std::string_view utf8) = 0;
  virtual TextSize TextExtent(std::string_view utf8) = 0;
};

}  // namespace lorventa
