#pragma once
// An image writer for fuzzing the image set: pictures of any size cost nothing, every drawing call
// is taken and forgotten, text is measured as six pixels a character, and a picture encodes as a
// few bytes. The layout and drawing walk of every cell and symbol still runs in full.

#include "preview/ImageWriter.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorventa::fuzz {

class NullImage : public RasterImage {
 public:
  void SetPen(ColourValue, int) override {}
  void SetBrush(std::optional<ColourValue>) override {}
  void SetFont(const FontSpec& font) override { mFont = font; }
  void SetTextColour(ColourValue) override {}
  void FillRect(const PixelRect&, ColourValue) override {}
  void Line(PixelPoint, PixelPoint) override {}
  void Rectangle(const PixelRect&) override {}
  void RoundRect(const PixelRect&, int, int) override {}
  void Ellipse(const PixelRect&) override {}
  void Arc(const PixelRect&, double, double) override {}
  void Polygon(std::span<const PixelPoint>) override {}
  void Text(PixelPoint, double, std::string_view) override {}
  TextSize TextExtent(std::string_view utf8) override { return Size(mFont, utf8); }
  std::optional<std::string> Encode(std::string_view format) override {
    return std::string(format);
  }

  static TextSize Size(const FontSpec& font, std::string_view utf8) {
    return {static_cast<int>(utf8.size()) * 6, font.lineHeight};
  }

 private:
  FontSpec mFont;
};

class NullImageWriter : public ImageWriter {
 public:
  TextSize Measure(const FontSpec& font, std::string_view utf8) override {
    return NullImage::Size(font, utf8);
  }
  std::unique_ptr<RasterImage> CreateImage(int, int) override {
    return std::make_unique<NullImage>();
  }
  bool CanWrite(std::string_view format) override { return format == "bmp"; }
};

}  // namespace lorventa::fuzz
