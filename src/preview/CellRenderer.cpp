/*
 * Lays out and draws the picture of one cell graphic in two steps. LayOutCell needs no canvas: it
 * measures the caption, collects the pad styles for the legend and fits the graphic's box into the
 * window, and stores the results in a CellPicture. DrawCell then paints from back to front:
 * background, grid and frame, pads, polygons, lines, arcs, circles, texts, and last the legend and
 * captions. Both steps must get the same library and settings, because the picture refers to cell,
 * graphic and pad styles by index and the visible layers are worked out again while drawing.
 */
#include "preview/CellRenderer.h"

#include "core/Cp1251.h"
#include "core/Printf.h"
#include "library/PcadLayer.h"
#include "preview/LibraryText.h"
#include "preview/PictureDrawing.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace lorventa {
namespace {

// Ties a layer number to the flag that shows the layer and the setting that colours it.
struct NamedLayer {
  int layer;
  FlagSetting show;
  ColourSetting colour;
};

// In this order: when an item matched several, the last one's colour would win.
constexpr std::array<NamedLayer, 7> kNamedLayers{
    {
     {PcadLayer::kTopAssy, FlagSetting::ShowTopAssy, ColourSetting::ColorTopAssy},
     {PcadLayer::kTopSilk, FlagSetting::ShowTopSilk, ColourSetting::ColorTopSilk},
     {PcadLayer::kTop, FlagSetting::ShowTop, ColourSetting::ColorTop},
     {PcadLayer::kBoard, FlagSetting::ShowBoard, ColourSetting::ColorBoard},
     {PcadLayer::kBottom, FlagSetting::ShowBottom, ColourSetting::ColorBottom},
     {PcadLayer::kBottomSilk, FlagSetting::ShowBottomSilk, ColourSetting::ColorBottomSilk},
     {PcadLayer::kBottomAssy, FlagSetting::ShowBottomAssy, ColourSetting::ColorBottomAssy},
     }
};

// The key that finds a shown layer's items in the library's indexes, which is the same for
// polygons, lines, arcs, circles and texts.
struct VisibleLayer {
  ItemKey key;
  ColourValue colour;
};

// The shown named layers the graphic has items on.
std::vector<VisibleLayer> VisibleLayers(const CellGraphic& graphic, const Settings& settings) {
  std::vector<VisibleLayer> layers;
  for (const NamedLayer& named : kNamedLayers) {
    if (!settings.Flag(named.show)) {
      continue;
    }
    // A graphic has no slot for a layer it does not use; such a layer is left out even when its
    // flag is on.
    if (const LayerSlot* slot = graphic.FindLayer(named.layer)) {
      layers.push_back({slot->key, settings.Colour(named.colour)});
    }
  }
  return layers;
}

// Sorts by position in the collection alone; the colour is only carried along.
struct LayerItem {
  int index;
  ColourValue colour;
  bool operator<(const LayerItem& other) const { return index < other.index; }
};

// The items of the visible layers, in collection order, each with its layer's colour.
std::vector<LayerItem> ItemsOf(const KeyIndex& index, std::span<const VisibleLayer> layers) {
  std::vector<LayerItem> items;
  for (const VisibleLayer& layer : layers) {
    for (const int i : index.Find(layer.key)) {
      items.push_back({i, layer.colour});
    }
  }
  // Items were gathered layer by layer. Sorting makes overlaps follow the library's order instead:
  // items 2 and 7 of one layer and 5 of another are drawn as 2, 5, 7.
  std::sort(items.begin(), items.end());
  return items;
}

// Pads are filed under a layer slot of their own, so the named layers' flags do not affect them.
// The result is a view into the key index, which must not change while it is in use.
std::span<const int> PadsOf(const Library& library, const CellGraphic& graphic) {
  const LayerSlot* slot = graphic.FindLayer(kPadLayer);
  if (slot == nullptr) {
    return {};
  }
  return library.keys.cellPads.Find(slot->key);
}

// Gives null for a style index outside the library; callers then skip the pad or legend entry.
const PadStyle* StyleOf(const Library& library, int padStyle) {
  if (padStyle < 0 || static_cast<std::size_t>(padStyle) >= library.padStyles.size()) {
    return nullptr;
  }
  return &library.padStyles[static_cast<std::size_t>(padStyle)];
}

// The stored extents leave out polygons and texts, so a graphic of only those has no box: it is
// fitted to the polygons' points and the texts' anchors that are drawn, else to 2 × 2 mm.
Box BoxOf(const Library& library, const CellGraphic& graphic, const Settings& settings) {
  Box box{graphic.minX, graphic.minY, graphic.maxX, graphic.maxY};
  if (!box.Empty()) {
    return box;
  }
  // The stored extents are dropped here, so the box grows from the added points alone.
  box = Box{};
  // Only shown layers count, so switching a layer on or off can change the scale of a graphic
  // without stored extents.
  for (const VisibleLayer& layer : VisibleLayers(graphic, settings)) {
    for (const int i : library.keys.cellPolys.Find(layer.key)) {
      for (const Point& point : library.cellPolys[static_cast<std::size_t>(i)].points) {
        box.Add(point.x, point.y);
      }
    }
    for (const int i : library.keys.cellTexts.Find(layer.key)) {
      const Text& text = library.cellTexts[static_cast<std::size_t>(i)];
      box.Add(text.x, text.y);
    }
  }
  return box.Empty() ? Box::AroundOrigin() : box;
}

// A pad shape centred on (column, row) in pixels, its size in millimetres at scale pixels per mm.
// Pen and brush are set by the caller; a mounting hole is drawn hollow and the fill put back.
void DrawPadShape(Canvas& canvas,
                  const PadShape& shape,
                  double width,
                  double height,
                  double column,
                  double row,
                  double scale,
                  ColourValue colour) {
  // A pad 2 mm wide at 10 pixels per mm and column 50 gets a half width of 10 and so spans columns
  // 40 to 60. A shape type not named below draws nothing.
  const double halfW = width * scale / 2;
  const double halfH = height * scale / 2;
  const PixelRect box{ToPixel(column - halfW), ToPixel(row - halfH), ToPixel(column + halfW),
                      ToPixel(row + halfH)};
  const std::string_view type = shape.shapeType;
  if (type == "Ellipse") {
    canvas.Ellipse(box);
  } else if (type == "Rect") {
    canvas.Rectangle(box);
  } else if (type == "RndRect") {
    // The corner size is a diameter. For a 2 × 1 mm pad at 20 pixels per mm it is 10, a radius of
    // 5 on a side of 20 pixels, so part of the short side stays straight.
    const int corner = ToPixel(scale * std::min(width, height) * 0.5);
    canvas.RoundRect(box, corner, corner);
  } else if (type == "Oval") {
    // Twice the corner of RndRect: the same 2 × 1 mm pad gets 20, a radius of 10, and its short
    // sides become half circles.
    const int corner = ToPixel(scale * std::min(width, height));
    canvas.RoundRect(box, corner, corner);
  } else if (type == "MtHole") {
    canvas.SetPen(colour, 1);
    canvas.SetBrush(std::nullopt);
    canvas.Ellipse(box);
    const int centreColumn = ToPixel(column);
    const int centreRow = ToPixel(row);
    canvas.Line({box.left, centreRow}, {box.right, centreRow});
    canvas.Line({centreColumn, box.top}, {centreColumn, box.bottom});
    // DrawPads sets the brush once before its loop, so without this the pads after a mounting hole
    // would come out hollow.
    canvas.SetBrush(colour);
  }
}

// Draws one side of the graphic's pads: shapeSlot picks the bottom or top shape from each pad's
// style and must be a valid index into its shapes.
void DrawPads(Canvas& canvas,
              const Library& library,
              const CellGraphic& graphic,
              const PictureMapping& mapping,
              int shapeSlot,
              ColourValue colour) {
  const std::span<const int> pads = PadsOf(library, graphic);
  if (pads.empty()) {
    return;
  }
  canvas.SetPen(colour, 1);
  canvas.SetBrush(colour);
  for (const int i : pads) {
    const PadInstance& pad = library.cellPads[static_cast<std::size_t>(i)];
    const PadStyle* style = StyleOf(library, pad.padStyle);
    if (style == nullptr) {
      continue;
    }
    const PadShape& shape = style->shapes[static_cast<std::size_t>(shapeSlot)];
    // A shape without a name counts as absent on this side, whatever its type and size say.
    if (shape.shapeName.empty()) {
      continue;
    }
    // Any angle but 0 and 180 stands the shape upright; a mounting hole is round anyway.
    const bool upright =
        pad.rotation != 0 && pad.rotation != 180 && std::string_view(shape.shapeType) != "MtHole";
    // The turn is made by swapping the sides: a 2 × 1 mm pad at 90 degrees is drawn 1 × 2 mm, and
    // so is one at 45 degrees.
    DrawPadShape(canvas, shape, upright ? shape.height : shape.width,
                 upright ? shape.width : shape.height, mapping.Column(pad.x), mapping.Row(pad.y),
                 mapping.scale, colour);
  }
}

// Writes one row per pad style below the drawing, in the order LayOutCell collected them: the top
// shape on the left, the style's name beside it.
void DrawLegend(Canvas& canvas,
                const Library& library,
                const Settings& settings,
                const CellPicture& picture) {
  const PictureGeometry& geometry = picture.geometry;
  const int s = picture.captionMetrics.lineHeight;
  const int h = geometry.height;
  if (picture.legendHeight > 0) {
    canvas.FillRect({0, h + 1, geometry.width, h + picture.legendHeight},
                    settings.Colour(ColourSetting::Background));
  }
  // The same condition makes LayOutCell set the legend height to 0; the two must stay alike, or
  // rows would be written where no space was kept for them.
  if (picture.mode == RenderMode::File && settings.Flag(FlagSetting::SS_UnShowPads)) {
    return;
  }
  const ColourValue colour = settings.Colour(ColourSetting::ColorPadTop);
  FontSpec nameFont;
  nameFont.family = Cp1251ToUtf8(settings.Text(TextSetting::FontName));
  // Asking for the font by line height makes a name exactly as high as its row.
  nameFont.lineHeight = s;
  nameFont.weight = 700;
  nameFont.underline = true;
  for (std::size_t i = 0; i < picture.legendStyles.size(); ++i) {
    const PadStyle* style = StyleOf(library, picture.legendStyles[i]);
    if (style == nullptr) {
      // The row stays blank and later styles keep their places, since a row's position comes from
      // i.
      continue;
    }
    // With a line height of 16 and a drawing 200 high, the rows start at 203, 219 and so on.
    const int top = static_cast<int>(i) * s + h + 3;
    const PadShape& shape = style->shapes[kTopShape];
    const double larger = std::max(shape.width, shape.height);
    // A 0 × 0 shape has no size to scale to the legend line: only its name is written.
    if (larger > 0) {
      canvas.SetPen(colour, 1);
      canvas.SetBrush(colour);
      // The larger side becomes two pixels less than the row: with a line height of 16, a 3 × 1.5
      // mm shape is drawn 14 × 7 pixels. Centred on column 12 it ends at 19, clear of the name at
      // 26.
      DrawPadShape(canvas, shape, shape.width, shape.height, s / 2 + 4, top + s / 2,
                   (s - 2) / larger, colour);
    }
    canvas.SetFont(nameFont);
    canvas.SetTextColour(kBlack);
    canvas.Text({s + 10, top}, 0, Cp1251ToUtf8(style->name));
  }
}

}  // namespace

// Counts the named graphics at the front, up to kMaxGraphics. The first unnamed one ends the
// count, so names "A", "", "B" give 1.
int NamedGraphicCount(const Cell& cell) {
  int count = 0;
  for (const CellGraphic& graphic : cell.graphics) {
    if (graphic.name.empty() || count == kMaxGraphics) {
      break;
    }
    ++count;
  }
  return count;
}

CellPicture LayOutCell(const Library& library,
                       const Settings& settings,
                       std::size_t cell,
                       int graphic,
                       RenderMode mode,
                       int pixelsPerInch,
                       TextMeasure& measure) {
  CellPicture picture;
  picture.mode = mode;
  picture.cell = cell;
  picture.graphic = graphic;
  picture.captionMetrics = CaptionMetricsOf(settings, pixelsPerInch);
  picture.rules = CellWindowRules(settings, picture.captionMetrics);
  const WindowRules& rules = picture.rules;
  // For an unknown cell the picture carries mode, metrics and rules, but no caption and no
  // geometry from a fit.
  if (cell >= library.cells.size()) {
    return picture;
  }
  const Cell& record = library.cells[cell];
  picture.graphicCount = NamedGraphicCount(record);
  // The count never exceeds the number of graphics, so this test also keeps the index below in
  // range. A negative graphic leaves the cell's name alone as the caption.
  picture.hasGraphic = graphic >= 0 && graphic < picture.graphicCount;
  if (!picture.hasGraphic) {
    picture.caption = Cp1251ToUtf8(record.name);
    return picture;
  }
  const CellGraphic& shown = record.graphics[static_cast<std::size_t>(graphic)];
  picture.caption = Cp1251ToUtf8(record.name) + "." + Cp1251ToUtf8(shown.name);

  double g = rules.width;
  if (!rules.widthFix) {
    const int captionWidth =
        measure.Measure(CaptionFont(settings, picture.captionMetrics, 700), picture.caption).width;
    // A long caption widens the window up to the maximum, and a short one never narrows it below
    // the rules' width. std::clamp requires that width not to exceed the maximum.
    g = std::clamp(captionWidth, rules.width, kMaxCellWindowWidth);
  }
  double h = rules.height;

  for (const int i : PadsOf(library, shown)) {
    const int style = library.cellPads[static_cast<std::size_t>(i)].padStyle;
    // Each style is listed once, at its first use: pads with styles 3, 1, 3, 2 give 3, 1, 2.
    if (std::find(picture.legendStyles.begin(), picture.legendStyles.end(), style)
        == picture.legendStyles.end()) {
      picture.legendStyles.push_back(style);
      // Testing right after the insertion stops the list at exactly the limit. Pads of further
      // styles are still drawn, but have no legend row.
      if (picture.legendStyles.size() == kMaxLegendStyles) {
        break;
      }
    }
  }
  // Three styles at a line height of 16 take 3 × 16 + 6 = 54 pixels; without pads a strip of 6
  // remains.
  picture.legendHeight =
      picture.captionMetrics.lineHeight * static_cast<int>(picture.legendStyles.size()) + 6;
  if (mode == RenderMode::File && settings.Flag(FlagSetting::SS_UnShowPads)) {
    picture.legendHeight = 0;
  }
  if (rules.proportional && !rules.widthFix) {
    // A window widened by its caption grows in height too: rules of 200 × 150 and a caption 301
    // wide give 150 × 301 / 200 = 225.75, cut to 225.
    h = std::trunc(rules.height * g / rules.width);
  }
  // The fit gets the height without the legend, which is added below the drawing and takes no room
  // from it.
  picture.geometry = FitPicture(BoxOf(library, shown, settings), g, h, rules, mode);
  return picture;
}

void DrawCell(Canvas& canvas,
              const Library& library,
              const Settings& settings,
              const CellPicture& picture) {
  // The graphic index is not tested again, so the library must be unchanged since LayOutCell
  // checked it.
  if (!picture.hasGraphic || picture.cell >= library.cells.size()) {
    return;
  }
  const Cell& record = library.cells[picture.cell];
  const CellGraphic& graphic = record.graphics[static_cast<std::size_t>(picture.graphic)];
  const PictureGeometry& geometry = picture.geometry;
  const PictureMapping mapping = geometry.Mapping();
  const WindowRules& rules = picture.rules;
  const int s = picture.captionMetrics.lineHeight;

  canvas.FillRect({0, 0, picture.ImageWidth(), picture.ImageHeight()},
                  settings.Colour(ColourSetting::BackgroundGraph));
  DrawGrid(canvas, geometry, settings, picture.mode);
  DrawFrame(canvas, geometry, rules.widthFix, picture.mode);

  // Bottom pads come first so that top pads cover them where they overlap.
  if (settings.Flag(FlagSetting::ShowPadBottom)) {
    DrawPads(canvas, library, graphic, mapping, kBottomShape,
             settings.Colour(ColourSetting::ColorPadBottom));
  }
  if (settings.Flag(FlagSetting::ShowPadTop)) {
    DrawPads(canvas, library, graphic, mapping, kTopShape,
             settings.Colour(ColourSetting::ColorPadTop));
  }

  const std::vector<VisibleLayer> layers = VisibleLayers(graphic, settings);
  std::vector<PixelPoint> points;
  for (const LayerItem& item : ItemsOf(library.keys.cellPolys, layers)) {
    const Poly& poly = library.cellPolys[static_cast<std::size_t>(item.index)];
    // Outline and fill share the colour, so the pen's width adds slightly to the polygon's edge.
    canvas.SetPen(item.colour, rules.lineMin);
    canvas.SetBrush(item.colour);
    points.clear();
    for (const Point& point : poly.points) {
      points.push_back(mapping.Point(point.x, point.y));
    }
    canvas.Polygon(points);
  }

  const std::vector<LayerItem> lines = ItemsOf(library.keys.cellLines, layers);
  const std::vector<LayerItem> arcs = ItemsOf(library.keys.cellArcs, layers);
  const std::vector<LayerItem> circles = ItemsOf(library.keys.cellCircles, layers);
  if (!lines.empty() || !arcs.empty() || !circles.empty()) {
    // Circles are drawn with the current brush and would otherwise be filled in the colour left by
    // pads or polygons. Lines and arcs have no fill.
    canvas.SetBrush(std::nullopt);
  }
  for (const LayerItem& item : lines) {
    const Line& line = library.cellLines[static_cast<std::size_t>(item.index)];
    canvas.SetPen(item.colour, LinePenWidth(line.width, mapping.scale, rules));
    canvas.Line(mapping.Point(line.x1, line.y1), mapping.Point(line.x2, line.y2));
  }
  for (const LayerItem& item : arcs) {
    const CellArc& arc = library.cellArcs[static_cast<std::size_t>(item.index)];
    // Ends a pixel apart or closer would make the toolkit's arc a whole circle.
    if (std::abs(arc.startX - arc.endX) * mapping.scale <= 1
        && std::abs(arc.startY - arc.endY) * mapping.scale <= 1) {
      // Both axes must be that close: ends 0.05 mm apart each way are half a pixel at 10 pixels
      // per mm, and the arc is left out whatever its sweep.
      continue;
    }
    canvas.SetPen(item.colour, LinePenWidth(arc.width, mapping.scale, rules));
    // Library y grows upward and rows grow downward, so the top edge of the box lies at the
    // centre's y plus the radius.
    const PixelPoint topLeft = mapping.Point(arc.centerX - arc.radius, arc.centerY + arc.radius);
    const PixelPoint bottomRight =
        mapping.Point(arc.centerX + arc.radius, arc.centerY - arc.radius);
    canvas.Arc({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, arc.startAngle,
               arc.sweepAngle);
  }
  for (const LayerItem& item : circles) {
    const Circle& circle = library.cellCircles[static_cast<std::size_t>(item.index)];
    canvas.SetPen(item.colour, LinePenWidth(circle.width, mapping.scale, rules));
    const PixelPoint topLeft =
        mapping.Point(circle.centerX - circle.radius, circle.centerY + circle.radius);
    const PixelPoint bottomRight =
        mapping.Point(circle.centerX + circle.radius, circle.centerY - circle.radius);
    canvas.Ellipse({topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
  }

  for (const LayerItem& item : ItemsOf(library.keys.cellTexts, layers)) {
    DrawLibraryText(canvas, library.textStyles,
                    library.cellTexts[static_cast<std::size_t>(item.index)], mapping, item.colour,
                    s);
  }

  // Comes after the items because its background covers whatever of them reaches into the legend
  // strip.
  DrawLegend(canvas, library, settings, picture);

  if (picture.mode == RenderMode::Preview && picture.graphicCount > 1) {
    canvas.SetFont(CaptionFont(settings, picture.captionMetrics));
    canvas.SetTextColour(kBlack);
    const std::string counter = Sprintf("%i/%i", picture.graphic + 1, picture.graphicCount);
    // The width is measured in the current font, so SetFont must come first. The counter ends 4
    // pixels from the right edge and counts from one: graphic 0 of 3 reads 1/3.
    canvas.Text({geometry.width - canvas.TextExtent(counter).width - 4, 0}, 0, counter);
  }
  DrawGridStepCaption(canvas, geometry, picture.captionMetrics, settings, picture.mode);
}

}  // namespace lorventa
