/*
 * Builds a module for each named graphic of the checked cells and hands its text to the writer.
 * WalkModules first gives every module its place in the walk, then lets the pool build whole cells
 * at a time while a second step logs and writes the results. ModuleBuilder fills a Module with
 * texts, drawings and pads, and keeps its messages in a PendingLog until that module's turn, so
 * the threads never write to the run's log. ForEachModuleName goes through the same cells and
 * graphics in the same order.
 */
#include "export/kicad/ModuleContent.h"

#include "core/Cp1251.h"
#include "export/common/ExportJob.h"
#include "export/kicad/KicadText.h"
#include "export/kicad/TextStyleLook.h"
#include "library/PcadLayer.h"

#include <cmath>
#include <optional>

namespace lorventa::kicad {
namespace {

bool SilkLayer(int layer) {
  return layer == PcadLayer::kTopSilk || layer == PcadLayer::kBottomSilk;
}

bool AssyLayer(int layer) {
  return layer == PcadLayer::kTopAssy || layer == PcadLayer::kBottomAssy;
}

// P-CAD's shape words: rectangles stay rectangles, ellipses and ovals are round only when both
// sizes agree, and KiCad has no other shape for the rest.
char ShapeLetter(const std::string& shapeType, double width, double height) {
  if (shapeType == "Rect" || shapeType == "RndRect") {
    return 'R';
  }
  // An Oval of 2 × 1 gives 'O', while one of 1 × 1 falls through to 'C', as does any shape word
  // not tested here, whatever its sizes.
  if ((shapeType == "Ellipse" || shapeType == "Oval") && width != height) {
    return 'O';
  }
  return 'C';
}

// The drill decides first: with a hole, neither the copper shapes nor the flip matter. Without
// one, a nonzero width marks a side as present, and flipping swaps the sides of single-sided pads
// only, so a bottom-only style on a flipped pad becomes TopSmd. An inner shape alone leaves the
// pad Unassigned.
PadKind KindOf(const PadStyle& style, bool flipped) {
  if (style.holeDiam != 0) {
    return style.kindMark == "n" ? PadKind::Unplated : PadKind::Plated;
  }
  const bool top = style.shapes[kTopShape].width != 0;
  const bool bottom = style.shapes[kBottomShape].width != 0;
  if (top && bottom) {
    return PadKind::BothSmd;
  }
  if (top) {
    return flipped ? PadKind::BottomSmd : PadKind::TopSmd;
  }
  if (bottom) {
    return flipped ? PadKind::TopSmd : PadKind::BottomSmd;
  }
  return PadKind::Unassigned;
}

// Builds one cell graphic's module from the library, the settings and the names alone, its
// findings kept for the module's turn in the log: one builder per cell, on any thread.
class ModuleBuilder {
 public:
  ModuleBuilder(const KicadRun& run, PendingLog& findings)
      : mRun(run), mLibrary(run.library), mFindings(findings) {}

  void Build(std::size_t cellIndex, std::size_t graphicIndex, Module& out) {
    const CellGraphic& graphic = mLibrary.cells[cellIndex].graphics[graphicIndex];
    // The caller reuses one Module for all graphics of a cell, so the previous graphic's content
    // must go first.
    out.Clear();
    // Kept in CP1251 for the log messages that AddPad may write, so it must be set before any pad
    // is added; the module itself gets the UTF-8 form.
    mModuleName = mRun.names.ModuleName(cellIndex, graphicIndex);
    out.name = Cp1251ToUtf8(mModuleName);
    AddAttributes(graphic, out);
    AddTexts(graphic, out);
    for (const LayerSlot& slot : graphic.layers) {
      AddDrawings(slot, out);
    }
    // Pads are taken from the multi-layer slot alone; a graphic without that slot gets none.
    if (const LayerSlot* pads = graphic.FindLayer(PcadLayer::kMultiLayer)) {
      for (const int index : mLibrary.keys.cellPads.Find(pads->key)) {
        AddPad(mLibrary.cellPads[static_cast<std::size_t>(index)], out);
      }
    }
  }

 private:
  // KiCad keeps one reference and one value per footprint: later attributes of those names are
  // free texts, so that none replaces the first.
  void AddAttributes(const CellGraphic& graphic, Module& out) const {
    // Both flags live outside the layer loop, so they hold for the whole graphic: with a RefDes on
    // each of two layers, the first becomes the reference and the second a free text.
    bool reference = false;
    bool value = false;
    for (const LayerSlot& slot : graphic.layers) {
      for (const int index : mLibrary.keys.cellAttrs.Find(slot.key)) {
        const Attr& attr = mLibrary.cellAttrs[static_cast<std::size_t>(index)];
        int kind = kOtherAttributeText;
        if (attr.name == "RefDes") {
          kind = reference ? kOtherAttributeText : kReferenceText;
          reference = true;
        } else if (attr.name == "Type") {
          kind = value ? kOtherAttributeText : kValueText;
          value = true;
        } else if (attr.name == "Package") {
          kind = kPackageText;
        } else if (attr.name == "SW_Model") {
          kind = kModelText;
        }
        // An attribute without a usable style is still written, with stroke width 0. The forced
        // line widths do not apply to texts.
        const TextStyle* style = StyleAt(mLibrary, attr.textStyle);
        out.texts.push_back({
            kind,
            {attr.x, attr.y},
            TextHeight(mLibrary, attr.textStyle),
            style != nullptr ? style->strokeWidth : 0,
            attr.rotation,
            attr.visible,
            KicadLayerOf(slot.layer),
            Cp1251ToUtf8(attr.value)
        });
      }
    }
  }

  // Runs after AddAttributes, so these follow the attributes in out.texts. Their kind does not
  // depend on their wording: a text reading "RefDes" stays a free text.
  void AddTexts(const CellGraphic& graphic, Module& out) const {
    for (const LayerSlot& slot : graphic.layers) {
      for (const int index : mLibrary.keys.cellTexts.Find(slot.key)) {
        const Text& text = mLibrary.cellTexts[static_cast<std::size_t>(index)];
        const TextStyle* style = StyleAt(mLibrary, text.textStyle);
        out.texts.push_back({
            kFreeText,
            {text.x, text.y},
            TextHeight(mLibrary, text.textStyle),
            style != nullptr ? style->strokeWidth : 0,
            text.rotation,
            text.visible,
            KicadLayerOf(slot.layer),
            Cp1251ToUtf8(text.text)
        });
      }
    }
  }

  // A forced width replaces the drawing's own even when that is wider: with silk forced to 0.2, a
  // 0.5 line becomes 0.2 on a silk layer and stays 0.5 on copper.
  double Width(int layer, double own) const {
    const KicadSettings& settings = mRun.settings;
    if (SilkLayer(layer) && settings.silkLineWidth) {
      return *settings.silkLineWidth;
    }
    if (AssyLayer(layer) && settings.assyLineWidth) {
      return *settings.assyLineWidth;
    }
    return own;
  }

  void AddDrawings(const LayerSlot& slot, Module& out) const {
    // Several P-CAD layers share one KiCad layer, so Width below is given slot.layer: after the
    // conversion, top assembly could no longer be told from an unlisted layer.
    const KicadLayer layer = KicadLayerOf(slot.layer);
    for (const int index : mLibrary.keys.cellLines.Find(slot.key)) {
      const Line& line = mLibrary.cellLines[static_cast<std::size_t>(index)];
      out.drawings.emplace_back(ModuleLine{
          {line.x1, line.y1},
          {line.x2, line.y2},
          Width(slot.layer, line.width), layer
      });
    }
    for (const int index : mLibrary.keys.cellArcs.Find(slot.key)) {
      const CellArc& arc = mLibrary.cellArcs[static_cast<std::size_t>(index)];
      out.drawings.emplace_back(ModuleArc{
          {arc.centerX, arc.centerY},
          {arc.startX,  arc.startY },
          {arc.midX,    arc.midY   },
          {arc.endX,    arc.endY   },
          arc.sweepAngle,
          Width(slot.layer, arc.width),
          layer
      });
    }
    for (const int index : mLibrary.keys.cellCircles.Find(slot.key)) {
      const Circle& circle = mLibrary.cellCircles[static_cast<std::size_t>(index)];
      out.drawings.emplace_back(ModuleCircle{
          {circle.centerX, circle.centerY},
          circle.radius, Width(slot.layer, circle.width), layer
      });
    }
    for (const int index : mLibrary.keys.cellPolys.Find(slot.key)) {
      const Poly& poly = mLibrary.cellPolys[static_cast<std::size_t>(index)];
      // A polygon without points is dropped, since it has no outline to draw. The others keep
      // their own width.
      if (!poly.points.empty()) {
        out.drawings.emplace_back(ModulePoly{poly.points, poly.width, layer});
      }
    }
  }

  void AddPad(const PadInstance& instance, Module& out) {
    ModulePad pad;
    const PadNumber name = PadNumberOf(instance.pinDes);
    // The cut name is turned back into CP1251 for the message, to match the other names in it.
    if (name.cut) {
      mFindings.LogMessage(
          "%i:\tИмя КП \"%s\" модуля \"%s\" длиннее 49 байт и записано как \"%s\".\r\n",
          instance.pinDes, mModuleName, Utf8ToCp1251(name.utf8));
    }
    pad.name = name.utf8;
    pad.rotation = instance.rotation;
    pad.position = {instance.x, instance.y};
    // The sign is tested before the cast, which would turn a negative index into a huge one. A pad
    // without a valid style is still added, as Unassigned and at its own position, so no pad
    // number disappears from the module.
    if (instance.padStyle < 0
        || static_cast<std::size_t>(instance.padStyle) >= mLibrary.padStyles.size()) {
      pad.kind = PadKind::Unassigned;
      LogSizeless(instance);
      out.pads.push_back(std::move(pad));
      return;
    }
    const PadStyle& style = mLibrary.padStyles[static_cast<std::size_t>(instance.padStyle)];
    // KiCad drops a pad of size 0 × 0, which every bottom-only pad's top shape is: the size
    // comes from the first shape that has one, else from the drill.
    const PadShape* shape = nullptr;
    // The first shape with both sizes above zero wins, in the order top, bottom, inner: a top of 0
    // × 0 and a bottom of 1.5 × 1 give 1.5 × 1. When top and bottom differ, the top's size is
    // used.
    for (const int slot : {kTopShape, kBottomShape, kInnerShape}) {
      const PadShape& candidate = style.shapes[static_cast<std::size_t>(slot)];
      if (candidate.width > 0 && candidate.height > 0) {
        shape = &candidate;
        break;
      }
    }
    if (shape != nullptr) {
      pad.size = {shape->width, shape->height};
      pad.shape = ShapeLetter(shape->shapeType, shape->width, shape->height);
    } else if (style.holeDiam > 0) {
      // With no copper shape the pad is as large as its hole, 0.8 × 0.8 for a 0.8 drill, and keeps
      // ModulePad's default shape letter.
      pad.size = {style.holeDiam, style.holeDiam};
    } else {
      LogSizeless(instance);
    }
    pad.drill = style.holeDiam;
    pad.kind = KindOf(style, instance.flipped);
    // Only drilled pads are moved; without a hole, any offset in the style is ignored and the
    // position stays the instance's own.
    if (style.holeDiam != 0) {
      // The drill sits off the copper's centre in the pad's own frame, which turns with the pad.
      const double radians = instance.rotation / kDegreesPerRadian;
      const double cosine = std::cos(radians);
      const double sine = std::sin(radians);
      // The offset is stored unturned, and only the position takes the turned one, which puts it
      // on the drill's centre: an offset of (1, 0) at 90 degrees moves the position by (0, 1).
      pad.holeOffset = {style.holeOffsetX, style.holeOffsetY};
      pad.position = {instance.x + style.holeOffsetX * cosine - style.holeOffsetY * sine,
                      instance.y + style.holeOffsetX * sine + style.holeOffsetY * cosine};
    }
    out.pads.push_back(std::move(pad));
  }

  void LogSizeless(const PadInstance& instance) const {
    mFindings.LogMessage(
        "%i:\tКП \"%s\" модуля \"%s\" не имеет размеров ни на одном слое и не имеет отверстия, "
        "KiCad его не загрузит.\r\n",
        instance.pinDes, mModuleName);
  }

  const KicadRun& mRun;
  const Library& mLibrary;
  PendingLog& mFindings;
  std::string mModuleName;
};

// Writes straight to the run's log, so it must be called from the ordered write step and not from
// a building thread. If two graphics of a cell both filter to "N", the later one is reported here
// as "N_2".
void LogRenames(const KicadRun& run, std::size_t cellIndex) {
  const Library& library = run.library;
  const Cell& cell = library.cells[cellIndex];
  const CellNames& names = run.names.cells[cellIndex];
  if (names.metCell != kNoIndex) {
    run.log.LogMessage(
        "%i:\tИмя модуля корпуса \"%s\" после фильтров совпадает с именем модуля корпуса "
        "\"%s\", модули корпуса записаны под именем \"%s\".\r\n",
        cell.name, library.cells[static_cast<std::size_t>(names.metCell)].name, names.cell);
  }
  for (std::size_t g = 0; g < names.metGraphic.size(); ++g) {
    const int met = names.metGraphic[g];
    if (met != kNoIndex) {
      run.log.LogMessage(
          "%i:\tИмя варианта \"%s\" корпуса \"%s\" после фильтров совпадает с именем варианта "
          "\"%s\", вариант записан под именем \"%s\".\r\n",
          cell.graphics[g].name, cell.name, cell.graphics[static_cast<std::size_t>(met)].name,
          names.graphics[g]);
    }
  }
}

}  // namespace

// No layer is refused: one that is not listed goes to Drawings, where the top assembly layer goes
// too.
KicadLayer KicadLayerOf(int pcadLayer) {
  switch (pcadLayer) {
    case PcadLayer::kTop:
      return KicadLayer::FrontCopper;
    case PcadLayer::kBottom:
      return KicadLayer::BackCopper;
    case PcadLayer::kBoard:
      return KicadLayer::Eco2;
    case PcadLayer::kTopMask:
      return KicadLayer::FrontMask;
    case PcadLayer::kBottomMask:
      return KicadLayer::BackMask;
    case PcadLayer::kTopSilk:
      return KicadLayer::FrontSilk;
    case PcadLayer::kBottomSilk:
      return KicadLayer::BackSilk;
    case PcadLayer::kTopPaste:
      return KicadLayer::FrontPaste;
    case PcadLayer::kBottomPaste:
      return KicadLayer::BackPaste;
    case PcadLayer::kTopAssy:
      return KicadLayer::Drawings;
    case PcadLayer::kBottomAssy:
      return KicadLayer::Comments;
    default:
      return KicadLayer::Drawings;
  }
}

// Has to reset every field of Module, since one object serves several graphics; a field added
// later and not cleared here would leak into the next module.
void Module::Clear() {
  name.clear();
  texts.clear();
  drawings.clear();
  pads.clear();
}

int WalkModules(const KicadRun& run,
                const std::function<std::string(std::size_t, const Module&)>& text,
                const std::function<bool(std::size_t, std::string&&)>& write) {
  const Library& library = run.library;
  // The checked cells, each with the place of its first module in the walk.
  struct CheckedCell {
    std::size_t cell;
    std::size_t firstModule;
  };
  std::vector<CheckedCell> checked;
  std::size_t modules = 0;
  for (std::size_t c = 0; c < library.cells.size(); ++c) {
    if (run.selection.CellChecked(c)) {
      // Stores the count before adding this cell's own modules: cells with 2, 0 and 3 graphics
      // start at 0, 2 and 2. Unchecked cells take no places.
      checked.push_back({c, modules});
      modules += run.names.cells[c].graphics.size();
    }
  }
  struct BuiltModule {
    std::string text;
    PendingLog findings;
  };
  int written = 0;
  // The first callback runs on the pool and fills only its own vector; text is called there too,
  // so it must not touch changing shared state. The second changes the count, log and progress
  // without locks, so it must run for one cell at a time, in order.
  OrderedMap(
      run.pool, checked.size(),
      [&](std::size_t k) {
        const auto [c, first] = checked[k];
        std::vector<BuiltModule> built(run.names.cells[c].graphics.size());
        Module module;
        for (std::size_t g = 0; g < built.size(); ++g) {
          // Each graphic gets a new builder bound to its own findings. The vector already has its
          // final size, so that reference stays valid.
          ModuleBuilder(run, built[g].findings).Build(c, g, module);
          built[g].text = text(first + g, module);
        }
        return built;
      },
      [&](std::size_t k, std::vector<BuiltModule>&& built) {
        const auto [c, first] = checked[k];
        LogRenames(run, c);
        const CellNames& names = run.names.cells[c];
        for (std::size_t g = 0; g < built.size(); ++g) {
          // Findings go to the log before the write, so they are kept even when the write fails.
          run.log.Write(built[g].findings);
          // On false the walk is told to stop. The failed module is neither counted nor logged,
          // and its cell does not step the gauge, though earlier modules of that cell remain
          // counted.
          if (!write(first + g, std::move(built[g].text))) {
            return false;
          }
          ++written;
          run.log.LogMessage("%i:\t%i:\t%s.%s\r\n", written, names.cell, names.graphics[g]);
        }
        // Steps once per cell and not per module, to match the gauge's maximum; a cell without
        // named graphics steps as well.
        run.progress.StepProgress();
        return true;
      },
      kRecordWindow);
  return written;
}

void ForEachModuleName(const KicadRun& run, const std::function<void(const std::string&)>& visit) {
  for (std::size_t c = 0; c < run.library.cells.size(); ++c) {
    if (!run.selection.CellChecked(c)) {
      continue;
    }
    // Bounded by the settled names and not by the library's graphics, because those past the first
    // nameless one have no module.
    for (std::size_t g = 0; g < run.names.cells[c].graphics.size(); ++g) {
      visit(Cp1251ToUtf8(run.names.ModuleName(c, g)));
    }
  }
}

}  // namespace lorventa::kicad
