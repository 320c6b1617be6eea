#pragma once
// A canvas that writes every call as one line of text ("pen 0x0000FF 1", "rect 150,125 170,135"),
// so a test compares a picture's drawing with what the formulas give. Texts measure simply: every
// character is charWidth pixels wide, and a line is the font's line height (or its em height when
// it is asked for by em), so expected positions can be worked out by hand. Colours are written as
// the settings hold them, 0x00BBGGRR.

#include "preview/ImageWriter.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lorventa::test {

inline int CodePoints(std::string_view utf8) {
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

inline TextSize RecordedExtent(const FontSpec& font, std::string_view utf8, int charWidth) {
  return {CodePoints(utf8) * charWidth, font.lineHeight > 0 ? font.lineHeight : font.pixelSize};
}

class RecordingCanvas : public RasterImage {
 public:
  explicit RecordingCanvas(int charWidth = 6) : mCharWidth(charWidth) {}

  void SetPen(ColourValue colour, int width) override {
    calls.push_back("pen " + Hex(colour) + " " + std::to_string(width));
  }
  void SetBrush(std::optional<ColourValue> fill) override {
    calls.push_back(fill ? "brush " + Hex(*fill) : std::string("brush none"));
  }
  void SetFont(const FontSpec& font) override {
    mFont = font;
    std::string line = "font " + font.family;
    line += font.lineHeight > 0 ? " line" + std::to_string(font.lineHeight)
                                : " px" + std::to_string(font.pixelSize);
    line += " w" + std::to_string(font.weight);
    line += font.italic ? " italic" : "";
    line += font.underline ? " underline" : "";
    calls.push_back(line);
  }
  void SetTextColour(ColourValue colour) override { calls.push_back("textcolour " + Hex(colour)); }
  void FillRect(const PixelRect& rect, ColourValue colour) override {
    calls.push_back("fill " + Rect(rect) + " " + Hex(colour));
  }
  void Line(PixelPoint from, PixelPoint to) override {
    calls.push_back("line " + Point(from) + " " + Point(to));
  }
  void Rectangle(const PixelRect& rect) override { calls.push_back("rect " + Rect(rect)); }
  void RoundRect(const PixelRect& rect, int cornerWidth, int cornerHeight) override {
    calls.push_back("roundrect " + Rect(rect) + " " + std::to_string(cornerWidth) + ","
                    + std::to_string(cornerHeight));
  }
  void Ellipse(const PixelRect& box) override { calls.push_back("ellipse " + Rect(box)); }
  void Arc(const PixelRect& box, double startDegrees, double sweepDegrees) override {
    calls.push_back("arc " + Rect(box) + " " + Number(startDegrees) + " " + Number(sweepDegrees));
  }
  void Polygon(std::span<const PixelPoint> points) override {
    std::string line = "polygon";
    for (const PixelPoint& point : points) {
      line += " " + Point(point);
    }
    calls.push_back(line);
  }
  void Text(PixelPoint topLeft, double degrees, std::string_view utf8) override {
    calls.push_back("text " + Point(topLeft) + " " + Number(degrees) + " \"" + std::string(utf8)
                    + "\"");
  }
  TextSize TextExtent(std::string_view utf8) override {
    return RecordedExtent(mFont, utf8, mCharWidth);
  }
  std::optional<std::string> Encode(std::string_view format) override {
    return std::string(format) + " " + std::to_string(calls.size()) + " calls";
  }

  // The calls from the first one equal to first, up to (not including) the next one that starts
  // with stopPrefix; empty when first was never called.
  std::vector<std::string> From(std::string_view first, std::string_view stopPrefix = {}) const {
    std::vector<std::string> part;
    const auto start = std::find(calls.begin(), calls.end(), first);
    for (auto it = start; it != calls.end(); ++it) {
      if (it != start && !stopPrefix.empty() && it->starts_with(stopPrefix)) {
        break;
      }
      part.push_back(*it);
    }
    return part;
  }
  bool Has(std::string_view call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  std::vector<std::string> calls;

 private:
  static std::string Hex(ColourValue colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(colour));
    return text;
  }
  static std::string Point(PixelPoint point) {
    return std::to_string(point.x) + "," + std::to_string(point.y);
  }
  static std::string Rect(const PixelRect& rect) {
    return Point({rect.left, rect.top}) + " " + Point({rect.right, rect.bottom});
  }
  static std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }

  int mCharWidth;
  FontSpec mFont;
};

// An image writer whose images are recording canvases: an image's bytes name its format and its
// number of calls, and the size of every image made is kept.
class RecordingImageWriter : public ImageWriter {
 public:
  std::unique_ptr<RasterImage> CreateImage(int width, int height) override {
    sizes.push_back({width, height});
    return std::make_unique<RecordingCanvas>();
  }
  bool CanWrite(std::string_view format) override { return formats.contains(std::string(format)); }
  TextSize Measure(const FontSpec& font, std::string_view utf8) override {
    return RecordedExtent(font, utf8, 6);
  }

  std::vector<TextSize> sizes;  // width × height of each image made
  std::set<std::string> formats{"bmp", "png", "jpg"};
};

}  // namespace lorventa::test
