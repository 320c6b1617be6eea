/*
 * Lays out one symbol and paints it, in two separate steps. LayOutSymbol settles the size, scale,
 * rules and caption metrics in a SymbolPicture, which refers to the symbol by its index, so
 * DrawSymbol has to be given the same library. DrawSymbol paints from back to front, and each
 * later layer may cover the earlier ones. Colours and the Show flags are read again at drawing
 * time, not kept in the picture. The symbol's index doubles as the key under which library.keys
 * finds its items.
 */
#include "preview/SymbolRenderer.h"

#include "core/Cp1251.h"
#include "preview/LibraryText.h"
#include "preview/PictureDrawing.h"

#include <cmath>
#include <vector>

namespace lorventa {
namespace {

// A symbol of texts alone keeps the reader's empty box: it is fitted to what is drawn of its
// polygons and texts, else to 2 × 2 mm.
Box BoxOf(const Library& library, std::size_t symbol, const Settings& settings) {
  // The index is not checked here; LayOutSymbol does that before it calls.
  const Symbol& record = library.symbols[symbol];
  Box box{record.minX, record.minY, record.maxX, record.maxY};
  if (!box.Empty()) {
    return box;
  }
  // A box counts as empty when just one axis is reversed, so the record's values are dropped
  // completely. Starting from the infinities, the first point added becomes both minimum and
  // maximum.
  box = Box{};
  const auto key = static_cast<ItemKey>(symbol);
  if (settings.Flag(FlagSetting::ShowSymbolLine)) {
    for (const int i : library.keys.symbolPolys.Find(key)) {
      for (const Point& point : library.symbolPolys[static_cast<std::size_t>(i)].points) {
        box.Add(point.x, point.y);
      }
    }
  }
  if (settings.Flag(FlagSetting::ShowSymbolText)) {
    for (const int i : library.keys.symbolTexts.Find(key)) {
      const Text& text = library.symbolTexts[static_cast<std::size_t>(i)];
      if (text.visible) {
        // Only the anchor counts, not the extent of the text. A single text therefore gives a 0 ×
        // 0 box, which is not Empty, and the fit then stops at kMaxFittedScale.
        box.Add(text.x, text.y);
      }
    }
  }
  return box.Empty() ? Box::AroundOrigin() : box;
}

// Since y points up in the drawing, the top row comes from y + radius. With scale 10, originX 19,
// baseY 103 and minimums of 0, a circle of radius 1 at (5, 2.5) gives columns 59 to 79 and rows 68
// to 88.
PixelRect CircleBox(const PictureMapping& mapping, double x, double y, double radius) {
  const PixelPoint topLeft = mapping.Point(x - radius, y + radius);
  const PixelPoint bottomRight = mapping.Point(x + radius, y - radius);
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Paints the lines, arcs and circles, then the pins with their labels, and the filled polygons
// last, so a polygon covers whatever lies under it. DrawSymbol calls this only while
// ShowSymbolLine is on, which makes the pin labels depend on that flag as well as on their own.
void DrawGraphics(Canvas& canvas,
                  const Library& library,
                  const Settings& settings,
                  const SymbolPicture& picture) {
  const PictureMapping mapping = picture.geometry.Mapping();
  const WindowRules& rules = picture.rules;
  const KeyIndexes& keys = library.keys;
  const auto key = static_cast<ItemKey>(picture.symbol);
  const ColourValue colour = settings.Colour(ColourSetting::ColorSymbolLine);
  const int s = picture.captionMetrics.lineHeight;

  if (!keys.symbolLines.Find(key).empty() || !keys.symbolArcs.Find(key).empty()
      || !keys.symbolCircles.Find(key).empty()) {
    // Keeps the circles unfilled. Once is enough for the three loops below, as they change only
    // the pen.
    canvas.SetBrush(std::nullopt);
  }
  for (const int i : keys.symbolLines.Find(key)) {
    const Line& line = library.symbolLines[static_cast<std::size_t>(i)];
    canvas.SetPen(colour, LinePenWidth(line.width, mapping.scale, rules));
    canvas.Line(mapping.Point(line.x1, line.y1), mapping.Point(line.x2, line.y2));
  }
  for (const int i : keys.symbolArcs.Find(key)) {
    const SymbolArc& arc = library.symbolArcs[static_cast<std::size_t>(i)];
    if (arc.sweepAngle == 0) {
      continue;  // the toolkit's arc between equal ends would be a whole circle
    }
    canvas.SetPen(colour, LinePenWidth(arc.width, mapping.scale, rules));
    canvas.Arc(CircleBox(mapping, arc.centerX, arc.centerY, arc.radius), arc.startAngle,
               arc.sweepAngle);
  }
  for (const int i : keys.symbolCircles.Find(key)) {
    const Circle& circle = library.symbolCircles[static_cast<std::size_t>(i)];
    canvas.SetPen(colour, LinePenWidth(circle.width, mapping.scale, rules));
    canvas.Ellipse(CircleBox(mapping, circle.centerX, circle.centerY, circle.radius));
  }

  const bool numbers = settings.Flag(FlagSetting::ShowSymbolPinNum);
  const bool names = settings.Flag(FlagSetting::ShowSymbolPinName);
  for (const int i : keys.symbolPins.Find(key)) {
    const SymbolPin& pin = library.symbolPins[static_cast<std::size_t>(i)];
    const double radians = pin.rotation / kDegreesPerRadian;
    // A pin is drawn with the minimum pen whatever the scale. The pen is set again for each pin
    // because the labels of the one before may have left another colour.
    canvas.SetPen(colour, rules.lineMin);
    // The stroke runs from the pin's point against its rotation: a pin at (10, 5) of length 2.5
    // ends at (7.5, 5) for 0 degrees and at (10, 2.5) for 90.
    canvas.Line(mapping.Point(pin.x, pin.y),
                mapping.Point(pin.x - std::cos(radians) * pin.pinLength,
                              pin.y - std::sin(radians) * pin.pinLength));
    // A label needs both the pin's own flag and the setting. It has its own anchor, rotation and
    // style, so it does not follow the pin's line.
    if (pin.dispPinDes && numbers) {
      DrawLibraryText(canvas, library.textStyles, pin.desText, pin.desX, pin.desY, pin.desRotation,
                      pin.desJustify, pin.desTextStyle, mapping,
                      settings.Colour(ColourSetting::ColorSymbolPinNum), s);
    }
    if (pin.dispPinName && names) {
      DrawLibraryText(canvas, library.textStyles, pin.pinName, pin.nameX, pin.nameY,
                      pin.nameRotation, pin.nameJustify, pin.nameTextStyle, mapping,
                      settings.Colour(ColourSetting::ColorSymbolPinName), s);
    }
  }

  std::vector<PixelPoint> points;
  for (const int i : keys.symbolPolys.Find(key)) {
    const Poly& poly = library.symbolPolys[static_cast<std::size_t>(i)];
    canvas.SetPen(colour, rules.lineMin);
    canvas.SetBrush(colour);
    // The vector is shared by all polygons to reuse its memory, so the points of the previous one
    // must go first.
    points.clear();
    for (const Point& point : poly.points) {
      points.push_back(mapping.Point(point.x, point.y));
    }
    canvas.Polygon(points);
  }
}

}  // namespace

SymbolPicture LayOutSymbol(const Library& library,
                           const Settings& settings,
                           std::size_t symbol,
                           RenderMode mode,
                           int pixelsPerInch) {
  SymbolPicture picture;
  picture.mode = mode;
  picture.symbol = symbol;
  picture.captionMetrics = CaptionMetricsOf(settings, pixelsPerInch);
  // The metrics have to be ready by now, as the margin in the rules is raised to the caption band.
  picture.rules = SymbolWindowRules(settings, picture.captionMetrics);
  // For an index past the end the rules and metrics are still filled in, but hasSymbol stays false
  // and the geometry 0 × 0, and DrawSymbol then paints nothing.
  if (symbol >= library.symbols.size()) {
    return picture;
  }
  picture.hasSymbol = true;
  picture.caption = Cp1251ToUtf8(library.symbols[symbol].name);
  picture.geometry = FitPicture(BoxOf(library, symbol, settings), picture.rules.width,
                                picture.rules.height, picture.rules, mode);
  return picture;
}

void DrawSymbol(Canvas& canvas,
                const Library& library,
                const Settings& settings,
                const SymbolPicture& picture) {
  // The index is checked again because the library may have become shorter since the layout.
  if (!picture.hasSymbol || picture.symbol >= library.symbols.size()) {
    return;
  }
  const PictureGeometry& geometry = picture.geometry;
  canvas.FillRect({0, 0, geometry.width, geometry.height},
                  settings.Colour(ColourSetting::BackgroundGraph));
  DrawGrid(canvas, geometry, settings, picture.mode);
  DrawFrame(canvas, geometry, picture.rules.widthFix, picture.mode);
  if (settings.Flag(FlagSetting::ShowSymbolLine)) {
    DrawGraphics(canvas, library, settings, picture);
  }
  if (settings.Flag(FlagSetting::ShowSymbolText)) {
    // This is the same mapping as in DrawGraphics, so texts and graphics line up. The texts come
    // after the polygons and are not hidden by their fill.
    const PictureMapping mapping = geometry.Mapping();
    const ColourValue colour = settings.Colour(ColourSetting::ColorSymbolText);
    for (const int i : library.keys.symbolTexts.Find(static_cast<ItemKey>(picture.symbol))) {
      const Text& text = library.symbolTexts[static_cast<std::size_t>(i)];
      if (text.visible) {
        DrawLibraryText(canvas, library.textStyles, text, mapping, colour,
                        picture.captionMetrics.lineHeight);
      }
    }
  }
  // Drawn last, so that no part of the symbol covers the caption.
  DrawGridStepCaption(canvas, geometry, picture.captionMetrics, settings, picture.mode);
}

}  // namespace lorventa
