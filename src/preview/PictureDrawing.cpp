/*
 * Draws what lies around the drawing itself, working from a finished PictureGeometry and leaving
 * it unchanged. DrawGrid gets the lines that cross the picture from LinesInside, once for columns
 * and once for rows, and strokes the axes apart from the rest. The frame and the caption need only
 * the size of the graphics area. The three drawing functions first decide from the mode, the
 * settings or the geometry whether they apply, and set the pen, brush or font they need without
 * restoring the former one.
 */
#include "preview/PictureDrawing.h"

#include "core/Cp1251.h"
#include "core/Printf.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace lorventa {
namespace {

struct GridLine {
  double k;   // the line's world coordinate in grid steps
  int pixel;  // its column or row
};

// The lines offset + slope × k (k whole) that land on a pixel from 0 to limit − 1. The range is
// worked out from the picture, not counted from the origin, so a drawing far from the origin costs
// no more than one beside it.
std::vector<GridLine> LinesInside(double offset, double slope, int limit) {
  std::vector<GridLine> lines;
  // ToPixel cuts toward zero, so a position just above −1 still lands on pixel 0; hence −1 and not
  // 0. With offset 75, slope 20 and limit 150 the ends are −3.8 and 3.75, k runs from −4 to 4, and
  // the pixels −5 and 155 are dropped below.
  double from = (-1 - offset) / slope;
  double to = (limit - offset) / slope;
  // Rows come with a negative slope, which swaps the two ends.
  if (from > to) {
    std::swap(from, to);
  }
  // One step more on each side makes up for rounding in the divisions; the pixel test removes what
  // is too much.
  const double first = std::ceil(from) - 1;
  const double last = std::floor(to) + 1;
  for (double k = first; k <= last; ++k) {
    const int pixel = ToPixel(offset + slope * k);
    if (pixel >= 0 && pixel < limit) {
      lines.push_back({k, pixel});
    }
  }
  return lines;
}

}  // namespace

std::string GridStepText(double step) {
  return Sprintf("Шаг сетки %gмм", step);
}

FontSpec CaptionFont(const Settings& settings, const CaptionMetrics& caption, int weight) {
  FontSpec font;
  font.family = Cp1251ToUtf8(settings.Text(TextSetting::FontName));
  font.pixelSize = caption.pixelSize;
  font.weight = weight;
  return font;
}

void DrawGrid(Canvas& canvas,
              const PictureGeometry& geometry,
              const Settings& settings,
              RenderMode mode) {
  if (!settings.Flag(FlagSetting::ShowGrid)
      || (mode == RenderMode::File && settings.Flag(FlagSetting::SS_UnShowGrid))) {
    return;
  }
  const double pitch = geometry.gridStep * geometry.scale;
  // The negated test also turns away a NaN pitch, and a pitch of zero never reaches the divisions
  // in LinesInside.
  if (!(pitch >= 2)) {
    return;  // lines closer than 2 pixels would only fill the picture
  }
  const int g = geometry.width;
  const int h = geometry.height;
  const Box& box = geometry.box;
  const auto columns = LinesInside(geometry.originX - box.minX * geometry.scale, pitch, g);
  // FitPicture leaves about as much room above the box as below it, so h − baseY stands for the
  // box's top row and the sum for the row of y = 0. The slope is negative because rows grow
  // downward.
  const auto rows = LinesInside(h - geometry.baseY + box.maxY * geometry.scale, -pitch, h);

  const ColourValue grid = settings.Colour(ColourSetting::ColorGrid);
  const ColourValue axes =
      settings.Flag(FlagSetting::ShowGrid0) ? settings.Colour(ColourSetting::ColorGrid0) : grid;
  // k starts whole and grows by 1, so comparing it with 0 is exact. No match means that the axis
  // lies outside the picture.
  const auto axis = [](const std::vector<GridLine>& lines) {
    return std::find_if(lines.begin(), lines.end(),
                        [](const GridLine& line) { return line.k == 0; });
  };
  const auto rowAxis = axis(rows);
  const auto columnAxis = axis(columns);
  if (rowAxis != rows.end() || columnAxis != columns.end()) {
    canvas.SetPen(axes, 1);
    if (rowAxis != rows.end()) {
      canvas.Line({0, rowAxis->pixel}, {g, rowAxis->pixel});
    }
    if (columnAxis != columns.end()) {
      canvas.Line({columnAxis->pixel, 0}, {columnAxis->pixel, h});
    }
  }
  canvas.SetPen(grid, 1);
  for (const GridLine& row : rows) {
    // The axis is already drawn; drawing it again here would cover its own colour with that of the
    // grid.
    if (row.k != 0) {
      canvas.Line({0, row.pixel}, {g, row.pixel});
    }
  }
  for (const GridLine& column : columns) {
    if (column.k != 0) {
      canvas.Line({column.pixel, 0}, {column.pixel, h});
    }
  }
}

void DrawFrame(Canvas& canvas, const PictureGeometry& geometry, bool widthFix, RenderMode mode) {
  if (mode != RenderMode::Preview || !(widthFix || geometry.limited)) {
    return;
  }
  canvas.SetPen(kNavy, 3);
  // Without a brush only the outline is drawn, and the grid painted before it stays visible.
  canvas.SetBrush(std::nullopt);
  canvas.Rectangle({0, 0, geometry.width, geometry.height});
}

void DrawGridStepCaption(Canvas& canvas,
                         const PictureGeometry& geometry,
                         const CaptionMetrics& caption,
                         const Settings& settings,
                         RenderMode mode) {
  if (mode == RenderMode::File && settings.Flag(FlagSetting::SS_UnShowStepGrid)) {
    return;
  }
  canvas.SetFont(CaptionFont(settings, caption));
  canvas.SetTextColour(kBlack);
  const std::string text = GridStepText(geometry.gridStep);
  // TextExtent is given no font, so the caption font has to be set before this call.
  const TextSize size = canvas.TextExtent(text);
  canvas.Text({(geometry.width - size.width) / 2, geometry.height - caption.lineHeight - 4}, 0,
              text);
}

}  // namespace lorventa
