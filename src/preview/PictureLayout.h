#pragma once
// The layout of one picture as plain values, shared by the cell and the symbol renderer and by
// both of their modes: the size of the graphics area, the scale and the placement of the drawing,
// the grid step. Preview mode and file mode compute it alike and differ only in the limits: a
// preview with a fixed scale is kept within 400 × 400 pixels, an image file within 8192 pixels a
// side. Every size is computed in floating point and every pixel coordinate converted saturating,
// so a stray huge coordinate in a library gives a clipped drawing, never an overflow.

#include "preview/Canvas.h"
#include "preview/ViewSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lorventa {

enum class RenderMode { Preview, File };

constexpr int kPreviewLimit = 400;
constexpr int kFileLimit = 8192;
// A graphic of one point (a pad whose shapes are 0 × 0) would be fitted at some 260 000 px/mm.
constexpr double kMaxFittedScale = 1000;
// Far outside any picture, and well inside what the painters handle without overflow.
constexpr double kPixelCoordinateLimit = 1 << 22;

// Truncation toward zero, as every pixel coordinate of the pictures is made, saturating. Real
// arithmetic leaves whole values a hair short (a text turned by 90 degrees lands at 99.999999999
// for 100), so values that close to a whole number count as that number.
inline int ToPixel(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  const double clamped = std::clamp(value, -kPixelCoordinateLimit, kPixelCoordinateLimit);
  return static_cast<int>(clamped + (clamped < 0 ? -1e-7 : 1e-7));
}

struct Box {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  bool Empty() const { return !(minX <= maxX && minY <= maxY); }
  void Add(double x, double y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  // A 2 × 2 mm box about the origin, for a picture with nothing to box.
  static Box AroundOrigin() { return {-1, -1, 1, 1}; }
};

// Where a point of the drawing (millimetres, y up) lands in the picture (pixels, rows down).
struct PictureMapping {
  double scale = 1;
  double originX = 0;
  double baseY = 0;
  double minX = 0;
  double minY = 0;

  double Column(double x) const { return originX + (x - minX) * scale; }
  double Row(double y) const { return baseY - (y - minY) * scale; }
  PixelPoint Point(double x, double y) const { return {ToPixel(Column(x)), ToPixel(Row(y))}; }
};

struct PictureGeometry {
  int width = 0;   // G
  int height = 0;  // H: the graphics area; a cell's pad legend lies below it
  Box box;         // the extents the drawing is fitted to
  double scale = 1;
  double originX = 0;
  double baseY = 0;
  double gridStep = 10;  // millimetres
  bool limited = false;  // a preview kept within its 400-pixel limit: the frame shows it
  bool capped = false;   // an image kept within its 8192-pixel limit: the export logs it

  PictureMapping Mapping() const { return {scale, originX, baseY, box.minX, box.minY}; }
};

// Fits the box into a graphics area of width × height pixels (the fit, then the fixed scale with
// its growth and limits, then the grid step). proportionalHeight is the height the window's
// proportions give when it grows.
PictureGeometry FitPicture(
    const Box& box, double width, double height, const WindowRules& rules, RenderMode mode);

// 1 mm from 20 px/mm up, 2.5 mm from 10, 5 mm from 5, 10 mm below.
double GridStepFor(double scale);

// The pen width of a line of the drawing: the minimum when it is fixed or wider than the line.
int LinePenWidth(double lineWidth, double scale, const WindowRules& rules);

}  // namespace lorventa
