/*
 * Turns the extents of a drawing and the window rules into a picture size, a scale and a
 * placement. FitPicture works in passes over the same local values: the fit, the ceiling on the
 * scale, the fixed scale with its growth, and the limits of the mode. Each pass relies on what the
 * earlier ones left, and the placement and grid step are settled from the final scale.
 * LinePenWidth is separate and serves the renderers while they draw.
 */
#include "preview/PictureLayout.h"

namespace lorventa {
namespace {

// A margin wider than half the picture would turn the scale negative.
double RoomFor(double size, int margin) {
  return std::max(size - 2.0 * margin, 1.0);
}

}  // namespace

// The thresholds keep grid lines at least 20 pixels apart down to 2 px/mm. Under 0.2 px/mm even
// the 10 mm step is below 2 pixels, and DrawGrid draws nothing.
double GridStepFor(double scale) {
  if (scale >= 20) {
    return 1;
  }
  if (scale >= 10) {
    return 2.5;
  }
  if (scale >= 5) {
    return 5;
  }
  return 10;
}

// With a minimum of 1, a 0.2 mm line at 11 px/mm measures 2.2 and gets a pen of 2, while a 0.05 mm
// line measures 0.55 and gets 1. With a minimum of 0 a line thinner than a pixel gets width 0.
int LinePenWidth(double lineWidth, double scale, const WindowRules& rules) {
  const double width = lineWidth * scale;
  if (rules.lineWidthFix || rules.lineMin > width) {
    return rules.lineMin;
  }
  return ToPixel(width);
}

PictureGeometry FitPicture(
    const Box& box, double width, double height, const WindowRules& rules, RenderMode mode) {
  double g = width;
  double h = height;
  const int margin = rules.margin;
  const double w = box.maxX - box.minX;
  const double hBox = box.maxY - box.minY;

  double scale = 0;
  double originX = 0;
  double baseY = 0;
  // The 0.001 keeps the divisor above zero for a box without width or height. A 10 × 5 mm box in
  // 150 × 150 pixels with margin 19 gives sx 11.2 and sy 22.4; the smaller wins, so the width
  // fills the room and the height is centred.
  const double sx = RoomFor(g, margin) / (w + 0.001);
  const double sy = RoomFor(h, margin) / (hBox + 0.001);
  if (sx > sy) {
    scale = sy;
    originX = (g - w * sy) / 2;
    baseY = h - margin;
  } else {
    scale = sx;
    originX = margin;
    baseY = (hBox * sx + h) / 2;
  }
  if (scale > kMaxFittedScale) {
    scale = kMaxFittedScale;
    originX = (g - w * scale) / 2;
    baseY = (scale * hBox + h) / 2;
  }

  bool limited = false;
  bool capped = false;
  bool centre = false;
  if (rules.scaleFix) {
    scale = rules.fixedScale;
    // Pixels the window lacks at the fixed scale; a missing fraction is ignored. A 20 × 5 mm box
    // at 10 px/mm with margin 19 in 150 × 150 lacks 88 in width and nothing in height: the window
    // becomes 238 × 238 when proportional, else 238 × 150.
    const double needW = std::trunc((w + 0.001) * scale + 2.0 * margin - g);
    const double needH = std::trunc((hBox + 0.001) * scale + 2.0 * margin - h);
    if ((needW > 0 || needH > 0) && !rules.widthFix) {
      if (rules.proportional) {
        if (needH < needW) {
          g += needW;
          h = std::trunc(rules.height * g / rules.width);
        } else {
          h += needH;
          g = std::trunc(rules.width * h / rules.height);
        }
      } else {
        g += std::max(needW, 0.0);
        h += std::max(needH, 0.0);
      }
    }
    if (mode == RenderMode::Preview) {
      if (g > kPreviewLimit) {
        g = kPreviewLimit;
        scale = RoomFor(g, margin) / (w + 0.001);
        limited = true;
      }
      if (h > kPreviewLimit) {
        h = kPreviewLimit;
        scale = std::min(scale, RoomFor(h, margin) / (hBox + 0.001));
        limited = true;
      }
    }
    centre = true;
  }
  if (mode == RenderMode::File) {
    if (g > kFileLimit) {
      g = kFileLimit;
      scale = std::min(scale, RoomFor(g, margin) / (w + 0.001));
      capped = true;
    }
    if (h > kFileLimit) {
      h = kFileLimit;
      scale = std::min(scale, RoomFor(h, margin) / (hBox + 0.001));
      capped = true;
    }
    centre = centre || capped;
  }
  // Once the size or scale was replaced, the originX and baseY of the fit no longer match, so the
  // box is centred again with the final values.
  if (centre) {
    originX = (g - w * scale) / 2;
    baseY = (scale * hBox + h) / 2;
  }

  PictureGeometry geometry;
  geometry.width = ToPixel(g);
  geometry.height = ToPixel(h);
  geometry.box = box;
  geometry.scale = scale;
  geometry.originX = originX;
  geometry.baseY = baseY;
  geometry.gridStep = GridStepFor(scale);
  geometry.limited = limited;
  geometry.capped = capped;
  return geometry;
}

}  // namespace lorventa
