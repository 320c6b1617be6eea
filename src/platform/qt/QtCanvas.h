#pragma once
// The renderers' canvas on a QImage through QPainter, for previews and image files alike. Shapes
// follow the window toolkits the pictures were designed for: a rectangle (l, t, r, b) covers the
// pixels l to r − 1 and t to b − 1, and nothing is antialiased, so a picture comes out the same
// pixel for pixel on every machine (texts aside: they depend on the installed fonts).

#include "platform/qt/QtFonts.h"
#include "preview/ImageWriter.h"

#include <QImage>
#include <QPainter>

#include <optional>
#include <string>

namespace lorventa::qt {

class QtCanvas : public RasterImage {
 public:
  // A white width × height image (at least 1 × 1) at 96 pixels per inch.
  QtCanvas(int width, int height, QtFonts& fonts);
  ~QtCanvas() override;

  void SetPen(ColourValue colour, int width) override;
  void SetBrush(std::optional<ColourValue> fill) override;
  void SetFont(const FontSpec& font) override;
  void SetTextColour(ColourValue colour) override;
  void FillRect(const PixelRect& rect, ColourValue colour) override;
  void Line(PixelPoint from, PixelPoint to) override;
  void Rectangle(const PixelRect& rect) override;
  void RoundRect(const PixelRect& rect, int cornerWidth, int cornerHeight) override;
  void Ellipse(const PixelRect& box) override;
  void Arc(const PixelRect& box, double startDegrees, double sweepDegrees) override;
  void Polygon(std::span<const PixelPoint> points) override;
  void Text(PixelPoint topLeft, double degrees, std::string_view utf8) override;
  TextSize TextExtent(std::string_view utf8) override;

  std::optional<std::string> Encode(std::string_view format) override;
  // The picture as drawn; drawing ends.
  QImage TakeImage();

 private:
  void EndDrawing();

  QImage mImage;
  QPainter mPainter;
  QtFonts& mFonts;
  const QtFonts::Entry* mFont = nullptr;
  QColor mTextColour = Qt::black;
};

// 0x00BBGGRR, as the settings keep colours.
QColor ColourOf(ColourValue colour);

}  // namespace lorventa::qt
