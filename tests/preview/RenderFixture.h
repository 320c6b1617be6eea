#pragma once
// Small libraries built in place for the renderer tests: one cell "C" whose graphic "G" has the
// pad layer, and a symbol "S", with items added in millimetres. Box(...) puts a line on a user
// layer, which counts for the extents but is never drawn, so a test chooses the fitted box.

#include "library/CellExtents.h"
#include "library/Library.h"
#include "library/PcadLayer.h"
#include "settings/Settings.h"
#include "support/RecordingCanvas.h"

#include <string>
#include <utility>
#include <vector>

namespace lorventa::test {

class CellFixture {
 public:
  CellFixture() {
    Cell cell;
    cell.name = "C";
    library.cells.push_back(cell);
    AddGraphic("G");
  }

  int AddGraphic(const std::string& name) {
    Cell& cell = library.cells.back();
    CellGraphic graphic;
    graphic.name = name;
    const int index = static_cast<int>(cell.graphics.size());
    graphic.AddLayer(kPadLayer, LayerKey::For(CellIndex(), index, kPadLayer));
    cell.graphics.push_back(graphic);
    return index;
  }
  // A further cell, which the items added next belong to.
  void AddCell(const std::string& name, const std::string& graphic = "G") {
    Cell cell;
    cell.name = name;
    library.cells.push_back(cell);
    if (!graphic.empty()) {
      AddGraphic(graphic);
    }
  }

  int Style(const std::string& name, const std::string& type, double width, double height) {
    PadStyle style;
    style.name = name;
    style.shapes[kTopShape] = {"t", width, height, type};
    library.padStyles.push_back(style);
    return static_cast<int>(library.padStyles.size()) - 1;
  }
  void Pad(int style, double x, double y, float rotation = 0, int graphic = 0) {
    PadInstance pad;
    pad.key = Key(kPadLayer, graphic);
    pad.padStyle = style;
    pad.x = x;
    pad.y = y;
    pad.rotation = rotation;
    library.cellPads.push_back(pad);
  }
  void AddLine(int layer, double x1, double y1, double x2, double y2, double width = 0.1) {
    library.cellLines.push_back({Key(layer), x1, y1, x2, y2, width});
  }
  // Fits the drawing to this box (a line on a layer that is not drawn).
  void Box(double minX, double minY, double maxX, double maxY) {
    AddLine(PcadLayer::kFirstUser, minX, minY, maxX, maxY);
  }
  void AddArc(
      int layer, double cx, double cy, double r, double start, double sweep, Point from, Point to) {
    Arc arc;
    arc.key = Key(layer);
    arc.centerX = cx;
    arc.centerY = cy;
    arc.radius = r;
    arc.startAngle = start;
    arc.sweepAngle = sweep;
    arc.startX = from.x;
    arc.startY = from.y;
    arc.endX = to.x;
    arc.endY = to.y;
    arc.width = 0.1;
    arc.minX = cx - r;
    arc.maxX = cx + r;
    arc.minY = cy - r;
    arc.maxY = cy + r;
    library.cellArcs.push_back(arc);
  }
  void AddCircle(int layer, double cx, double cy, double r) {
    library.cellCircles.push_back({Key(layer), cx, cy, r, 0.1});
  }
  void AddPoly(int layer, std::vector<Point> points) {
    Poly poly;
    poly.key = Key(layer);
    poly.points = std::move(points);
    library.cellPolys.push_back(poly);
  }
  void AddText(int layer, const std::string& text, double x, double y) {
    Text item;
    item.key = Key(layer);
    item.text = text;
    item.x = x;
    item.y = y;
    library.cellTexts.push_back(item);
  }

  // The indexes and the extents, as Open leaves them.
  const Library& Done() {
    RebuildKeyIndexes(library);
    ComputeCellExtents(library);
    return library;
  }

  Library library;

 private:
  int CellIndex() const { return static_cast<int>(library.cells.size()) - 1; }
  ItemKey Key(int layer, int graphic = -1) {
    Cell& cell = library.cells.back();
    const int g = graphic >= 0 ? graphic : static_cast<int>(cell.graphics.size()) - 1;
    const ItemKey key = LayerKey::For(CellIndex(), g, layer);
    cell.graphics[static_cast<std::size_t>(g)].AddLayer(layer, key);
    return key;
  }
};

// Fixed scale, window size fixed: scale exactly pixelsPerMm, so that with Box(-5, -5, 5, 5) in the
// 300 × 300 window a point (x, y) lands at column 150 + scale·x, row 150 − scale·y.
inline Settings FixedScaleSettings(int pixelsPerMm) {
  Settings settings;
  settings.SetFlag(FlagSetting::CellHintMultFix, true);
  settings.SetIntegerText(IntegerSetting::CellHintMult, std::to_string(pixelsPerMm));
  settings.SetFlag(FlagSetting::SymbolHintMultFix, true);
  settings.SetIntegerText(IntegerSetting::SymbolHintMult, std::to_string(pixelsPerMm));
  return settings;
}

}  // namespace lorventa::test
