/*
 * Writes the checked package cells of a library as one HKP text file. WriteCellLibrary opens the
 * file, writes the header and passes the checked cells to CellBuilder, which turns them into
 * finished text records without touching the file, the log or the library. The records then go
 * through a single writing step that claims names, writes text, changes the library if asked, and
 * logs. That split lets cells be built on several threads, while names, counters and log lines
 * depend on the order of the checked cells. Lengths are multiplied by the run's unit factor as
 * they are written; the library keeps its own units.
 */
#include "export/expedition/CellLibrary.h"

#include "core/Cp1251.h"
#include "library/PcadLayer.h"
#include "settings/ValueText.h"

#include <limits>
#include <optional>
#include <span>

namespace lorventa::expedition {
namespace {

// Start value for the end point in WriteLines, meaning that no line has been written yet. Together
// with the NaN width there it keeps the first line of a layer from being taken for a continuation.
constexpr double kPathStartSentinel = 2000000000;
// Used when the typed width does not parse as a number. Both fallbacks are in millimetres and are
// scaled by the unit factor, so 0.2 becomes about 7.874 when the unit is TH.
constexpr double kSilkWidthFallback = 0.2;    // mm
constexpr double kAssyWidthFallback = 0.025;  // mm

// Decides which layers WritePolygons may turn into conductive areas. The user range has no upper
// bound here, so a layer numbered from kFirstUser upwards counts as copper.
bool IsCopper(int layer) {
  return layer == PcadLayer::kTop || layer == PcadLayer::kBottom || layer >= PcadLayer::kFirstUser;
}

// The side a layer's items are written on; the pads' layer takes the mount type.
std::string_view SideWord(int layer, std::string_view mountType) {
  // The result is a view of a string literal or of mountType, so a caller may keep it only as long
  // as the text behind mountType lives; WritePins returns literals.
  switch (layer) {
    case PcadLayer::kMultiLayer:
      return mountType;
    case PcadLayer::kTop:
    case PcadLayer::kBoard:
    case PcadLayer::kTopMask:
    case PcadLayer::kTopSilk:
    case PcadLayer::kTopPaste:
    case PcadLayer::kTopAssy:
      return "MNT";
    case PcadLayer::kBottom:
    case PcadLayer::kBottomMask:
    case PcadLayer::kBottomSilk:
    case PcadLayer::kBottomPaste:
    case PcadLayer::kBottomAssy:
      return "OPP";
    default:
      return "USER";
  }
}

std::string_view JustificationLines(Justification justify) {
  // The numbers run row by row: 1 to 3 bottom, 4 to 6 centre, 7 to 9 top, and left, centre, right
  // within a row. So 6 is the third of the middle row, RIGHT and CENTER. Another value gives an
  // empty view, and the text is then written without justification lines.
  switch (static_cast<int>(justify)) {
    case 1:
      return "....HORZ_JUST LEFT\r\n....VERT_JUST BOTTOM\r\n";
    case 2:
      return "....HORZ_JUST CENTER\r\n....VERT_JUST BOTTOM\r\n";
    case 3:
      return "....HORZ_JUST RIGHT\r\n....VERT_JUST BOTTOM\r\n";
    case 4:
      return "....HORZ_JUST LEFT\r\n....VERT_JUST CENTER\r\n";
    case 5:
      return "....HORZ_JUST CENTER\r\n....VERT_JUST CENTER\r\n";
    case 6:
      return "....HORZ_JUST RIGHT\r\n....VERT_JUST CENTER\r\n";
    case 7:
      return "....HORZ_JUST LEFT\r\n....VERT_JUST TOP\r\n";
    case 8:
      return "....HORZ_JUST CENTER\r\n....VERT_JUST TOP\r\n";
    case 9:
      return "....HORZ_JUST RIGHT\r\n....VERT_JUST TOP\r\n";
    default:
      return {};
  }
}

// One package cell as the file and the log get it, built apart from the others: whether it is
// written at all is decided in its turn, when the earlier cells have claimed their names.
struct GraphicRecord {
  // Points into the library's cells and is used again after the file text is written, so the list
  // of cells and their graphics must not be resized during the export.
  const CellGraphic* graphic = nullptr;
  // The filtered name is what the file holds and what must be unique in it; the unfiltered one
  // below is for log lines.
  std::string filtered;  // the package cell's name
  std::string name;      // "cell.graphic" unfiltered
  std::string text;
  PendingLog findings;  // logged before the line that counts the cell
};

// The package cells of one cell, built from the library and the settings alone: any thread may
// build any cell while the file is being written.
class CellBuilder {
 public:
  // Reads the settings once, so that building a cell needs only constant data. A width stays empty
  // when its flag is off, and the items then keep their own widths.
  explicit CellBuilder(const ExpeditionRun& run) : mRun(run), mLibrary(run.library) {
    const Settings& settings = run.settings;
    const double factor = run.unit.factor;
    // The Silk width is always typed in millimetres; the Assy width in the HKP unit, as the
    // settings dialog shows it beside the field.
    if (settings.Flag(FlagSetting::MG_OnLineSilkDef)) {
      // The factor applies to the typed number and to the fallback alike: 0.3 typed with the unit
      // UM is written as 300.
      mSilkWidth =
          ParseRealText(settings.RealText(RealSetting::MG_LineSilkDef)).value_or(kSilkWidthFallback)
          * factor;
    }
    if (settings.Flag(FlagSetting::MG_OnLineAssyDef)) {
      const auto typed = ParseRealText(settings.RealText(RealSetting::MG_LineAssyDef));
      // Here the typed number is already in the HKP unit and is taken unscaled; only the
      // millimetre fallback is multiplied by the factor.
      mAssyWidth = typed ? *typed : kAssyWidthFallback * factor;
    }
    mUpperCase = settings.Flag(FlagSetting::MG_OnCellAttrUp);
  }

  bool UpperCase() const { return mUpperCase; }
  std::vector<GraphicRecord> Build(int cellIndex, const std::string& timestamp) const;

 private:
  void BuildGraphic(const Cell& cell, GraphicRecord& record, const std::string& timestamp) const;
  std::string_view WritePins(std::string& out,
                             const CellGraphic& graphic,
                             const LayerSlot& slot,
                             const std::string& timestamp) const;
  void WritePolygons(std::string& out,
                     GraphicRecord& record,
                     const Cell& cell,
                     const LayerSlot& slot,
                     std::string_view side) const;
  void WriteLines(std::string& out,
                  const LayerSlot& slot,
                  std::string_view side,
                  std::optional<double> forced) const;
  void WriteCircles(std::string& out,
                    const LayerSlot& slot,
                    std::string_view side,
                    std::optional<double> forced) const;
  void WriteArcs(std::string& out,
                 const LayerSlot& slot,
                 std::string_view side,
                 std::optional<double> forced) const;
  void WriteAttributes(std::string& out, const LayerSlot& slot, std::string_view side) const;
  void WriteDisplayAttribute(std::string& out, const Attr& attr, std::string_view side) const;

  // An empty result means that the item's own width, scaled to the HKP unit, is written. A
  // returned width is already in that unit and must not be scaled again.
  std::optional<double> ForcedWidth(int layer) const {
    if (layer == PcadLayer::kTopSilk || layer == PcadLayer::kBottomSilk) {
      return mSilkWidth;
    }
    if (layer == PcadLayer::kTopAssy || layer == PcadLayer::kBottomAssy) {
      return mAssyWidth;
    }
    return std::nullopt;
  }

  // Both references must outlive the builder; WriteCellLibrary creates it on its stack after the
  // run.
  const ExpeditionRun& mRun;
  const Library& mLibrary;
  std::optional<double> mSilkWidth;  // in the HKP unit, as written
  std::optional<double> mAssyWidth;
  bool mUpperCase = false;
};

// The match is exact, case included. WriteAttributes and UpperCaseProperties both rely on it, so
// the attributes written as placed texts are the same ones that keep their spelling in the
// library.
bool IsDisplayAttribute(const Attr& attr) {
  return attr.name == "RefDes" || attr.name == "Type";
}

// Returns one record per graphic, in library order, with the text complete but the name not yet
// claimed. The same timestamp goes into all graphics of the cell.
std::vector<GraphicRecord> CellBuilder::Build(int cellIndex, const std::string& timestamp) const {
  const Cell& cell = mLibrary.cells[static_cast<std::size_t>(cellIndex)];
  std::vector<GraphicRecord> records;
  for (const CellGraphic& graphic : cell.graphics) {
    // The first graphic without a name ends the list, even if named ones follow, and no more than
    // kMaxGraphics records are made.
    if (graphic.name.empty() || records.size() == kMaxGraphics) {
      break;
    }
    // The reference is good only until the next emplace_back, which may move the records, so the
    // record is filled completely within this pass.
    GraphicRecord& record = records.emplace_back();
    record.graphic = &graphic;
    // The two parts are filtered separately, so the dot between them stays whatever the filter
    // table holds.
    record.filtered = mRun.cellNames.Apply(cell.name) + "." + mRun.cellNames.Apply(graphic.name);
    record.name = cell.name + "." + graphic.name;
    BuildGraphic(cell, record, timestamp);
  }
  return records;
}

// Appends the whole package cell to record.text, layer by layer. Things that are left out go into
// record.findings, because this runs apart from the writing step and may not write to the run's
// log.
void CellBuilder::BuildGraphic(const Cell& cell,
                               GraphicRecord& record,
                               const std::string& timestamp) const {
  const CellGraphic& graphic = *record.graphic;
  std::string& out = record.text;
  AppendFormat(out, "\r\n.PACKAGE_CELL \"%s\"\r\n..PACKAGE_GROUP GENERAL\r\n", record.filtered);
  std::string_view mountType;
  std::size_t texts = 0;
  for (const LayerSlot& slot : graphic.layers) {
    // WritePins sets the mount type in the same pass in which SideWord needs it. Other layers do
    // not use it, so the multi-layer slot may stand anywhere in the list.
    if (slot.layer == PcadLayer::kMultiLayer) {
      mountType = WritePins(out, graphic, slot, timestamp);
    }
    const std::string_view side = SideWord(slot.layer, mountType);
    const std::optional<double> forced = ForcedWidth(slot.layer);
    WritePolygons(out, record, cell, slot, side);
    WriteLines(out, slot, side, forced);
    WriteCircles(out, slot, side, forced);
    WriteArcs(out, slot, side, forced);
    WriteAttributes(out, slot, side);
    // Free texts are not written, only counted over all layers, so the log gets one line per
    // graphic instead of one per layer.
    texts += mLibrary.keys.cellTexts.Find(slot.key).size();
  }
  if (texts > 0) {
    record.findings.LogMessage("%i:\tКорпус \"%s.%s\": не записаны свободные тексты (%i).\r\n",
                               cell.name, graphic.name, texts);
  }
}

// Writes the mount type, layer count and timestamp, then the pins, and returns the mount type for
// SideWord. The header lines are written even when the layer holds no pads.
std::string_view CellBuilder::WritePins(std::string& out,
                                        const CellGraphic& graphic,
                                        const LayerSlot& slot,
                                        const std::string& timestamp) const {
  const Library& library = mLibrary;
  const double factor = mRun.unit.factor;
  const std::span<const int> pads = library.keys.cellPads.Find(slot.key);
  // Pad style indexes are checked against the list, since a pad may refer to no style; the callers
  // below must handle nullptr.
  auto styleOf = [&](const PadInstance& pad) -> const PadStyle* {
    if (pad.padStyle < 0 || static_cast<std::size_t>(pad.padStyle) >= library.padStyles.size()) {
      return nullptr;
    }
    return &library.padStyles[static_cast<std::size_t>(pad.padStyle)];
  };
  std::string_view mountType = "SURFACE";
  // The first pad alone decides: a hole diameter other than 0 in its style gives THROUGH. No pads,
  // or a first pad without a valid style, leaves SURFACE.
  if (!pads.empty()) {
    const PadStyle* first = styleOf(library.cellPads[static_cast<std::size_t>(pads.front())]);
    if (first != nullptr && first->holeDiam != 0) {
      mountType = "THROUGH";
    }
  }
  AppendFormat(out, "..MOUNT_TYPE %s\r\n..NUMBER_LAYERS %i\r\n..TIMESTAMP \"%s\"\r\n", mountType,
               graphic.layers.size(), timestamp);
  for (const int index : pads) {
    const PadInstance& pad = library.cellPads[static_cast<std::size_t>(index)];
    const PadStyle* style = styleOf(pad);
    AppendFormat(out, "..PIN \"%s\"\r\n...XY (%g, %g)\r\n", pad.pinDes, pad.x * factor,
                 pad.y * factor);
    // A pad without a valid style still gets its pin, with an empty padstack name. Rotation is an
    // angle, so unlike the position it is not multiplied by the factor.
    AppendFormat(
        out,
        "...NETNAME \"(Net0)\"\r\n...PADSTACK \"%s\"\r\n...ROTATION %g\r\n...PIN_OPTIONS %s\r\n",
        style == nullptr ? std::string() : mRun.padNames.Apply(style->name), pad.rotation,
        pad.flipped ? "OPP_SIDE" : "NONE");
  }
  return mountType;
}

// Only copper layers hold conductive areas: a filled logo on silk or assembly must not become
// copper that shorts the pads under it.
void CellBuilder::WritePolygons(std::string& out,
                                GraphicRecord& record,
                                const Cell& cell,
                                const LayerSlot& slot,
                                std::string_view side) const {
  const Library& library = mLibrary;
  const std::span<const int> polys = library.keys.cellPolys.Find(slot.key);
  // Tested before the copper check so that a layer without polygons does not add a log line about
  // skipped ones.
  if (polys.empty()) {
    return;
  }
  if (!IsCopper(slot.layer)) {
    record.findings.LogMessage("%i:\tКорпус \"%s.%s\": многоугольники слоя %i не записаны.\r\n",
                               cell.name, record.graphic->name, slot.layer);
    return;
  }
  const double factor = mRun.unit.factor;
  for (const int index : polys) {
    const Poly& poly = library.cellPolys[static_cast<std::size_t>(index)];
    AppendFormat(out,
                 "..CONDUCTIVE_AREA\r\n...ROUTE_LYR %s_LYR\r\n...NETNAME \"(Net0)\"\r\n"
                 "...CONDUCTIVE_AREA_OPTIONS CONDUCTIVE_SHAPE\r\n...POLYLINE_SHAPE\r\n....XY",
                 side);
    // The "....XY" above has no line end, so the first point continues that line, and the
    // following points stand on lines of their own after a tab.
    for (const Point& point : poly.points) {
      AppendFormat(out, "\t(%g, %g)\r\n", point.x * factor, point.y * factor);
    }
    out += "....SHAPE_OPTIONS FILLED\r\n";
  }
}

// A line that starts where the previous one ended, with the same width, continues its path.
void CellBuilder::WriteLines(std::string& out,
                             const LayerSlot& slot,
                             std::string_view side,
                             std::optional<double> forced) const {
  const Library& library = mLibrary;
  const double factor = mRun.unit.factor;
  // The end point is kept in library units, before scaling, so the test below compares stored
  // coordinates and not products of the factor.
  double endX = kPathStartSentinel;
  double endY = kPathStartSentinel;
  // NaN is unequal to every number, so the first line opens a path whatever its width and start
  // point are.
  double pathWidth = std::numeric_limits<double>::quiet_NaN();
  for (const int index : library.keys.cellLines.Find(slot.key)) {
    const Line& line = library.cellLines[static_cast<std::size_t>(index)];
    const double width = forced ? *forced : line.width * factor;
    // Lines (0,0)-(1,0) and (1,0)-(1,2) of one width become one path with three points. A third
    // line from (5,5), or one with another width, opens a new path. The comparison is exact and
    // follows the stored direction: a line that touches the path with its second end does not
    // continue it. With a forced width only the points can split a path.
    if (line.x1 != endX || line.y1 != endY || width != pathWidth) {
      AppendFormat(out, "..ASSEMBLY_OUTLINE\r\n...SIDE %s_SIDE\r\n...POLYLINE_PATH\r\n", side);
      AppendFormat(out, "....WIDTH %g\r\n....XY\t(%g, %g)\r\n\t(%g, %g)\r\n", width,
                   line.x1 * factor, line.y1 * factor, line.x2 * factor, line.y2 * factor);
      pathWidth = width;
    } else {
      AppendFormat(out, "\t(%g, %g)\r\n", line.x2 * factor, line.y2 * factor);
    }
    endX = line.x2;
    endY = line.y2;
  }
}

// A circle is an outline of its own and never joins a path. The forced width replaces only WIDTH;
// DISPLAY_WIDTH carries the circle's own scaled width.
void CellBuilder::WriteCircles(std::string& out,
                               const LayerSlot& slot,
                               std::string_view side,
                               std::optional<double> forced) const {
  const Library& library = mLibrary;
  const double factor = mRun.unit.factor;
  for (const int index : library.keys.cellCircles.Find(slot.key)) {
    const Circle& circle = library.cellCircles[static_cast<std::size_t>(index)];
    AppendFormat(out, "..ASSEMBLY_OUTLINE\r\n...SIDE %s_SIDE\r\n...CIRCLE_PATH\r\n", side);
    AppendFormat(out, "....WIDTH %g\r\n....XY (%g, %g)\r\n....RADIUS %g\r\n",
                 forced ? *forced : circle.width * factor, circle.centerX * factor,
                 circle.centerY * factor, circle.radius * factor);
    AppendFormat(out, "...DISPLAY_WIDTH %g\r\n", circle.width * factor);
  }
}

void CellBuilder::WriteArcs(std::string& out,
                            const LayerSlot& slot,
                            std::string_view side,
                            std::optional<double> forced) const {
  const Library& library = mLibrary;
  const double f = mRun.unit.factor;
  for (const int index : library.keys.cellArcs.Find(slot.key)) {
    const CellArc& arc = library.cellArcs[static_cast<std::size_t>(index)];
    AppendFormat(out, "..ASSEMBLY_OUTLINE\r\n...SIDE %s_SIDE\r\n...POLYARC_PATH\r\n", side);
    AppendFormat(out, "....WIDTH %g\r\n", forced ? *forced : arc.width * f);
    // Three triples in fixed order: start, centre with the arc's radius, end. The third number of
    // each is a length too, so it is scaled like the coordinates.
    AppendFormat(out, "....XYR\t(%g, %g, %g)\r\n\t(%g, %g, %g)\r\n\t(%g, %g, %g)\r\n",
                 arc.startX * f, arc.startY * f, arc.startR * f, arc.centerX * f, arc.centerY * f,
                 arc.radius * f, arc.endX * f, arc.endY * f, arc.endR * f);
    AppendFormat(out, "...DISPLAY_WIDTH %g\r\n", arc.width * f);
  }
}

// Sorts the layer's attributes into placed texts and property pairs. Capitals are made in copies
// here, because the library is read-only while cells are built; UpperCaseProperties later applies
// the same conversion to the stored attributes, so file and library agree.
void CellBuilder::WriteAttributes(std::string& out,
                                  const LayerSlot& slot,
                                  std::string_view side) const {
  const Library& library = mLibrary;
  for (const int index : library.keys.cellAttrs.Find(slot.key)) {
    const Attr& attr = library.cellAttrs[static_cast<std::size_t>(index)];
    if (IsDisplayAttribute(attr)) {
      WriteDisplayAttribute(out, attr, side);
    } else if (mUpperCase) {
      AppendFormat(out, "..TEXT \"%s\" \"%s\"\r\n...TEXT_TYPE PROPERTY_PAIR\r\n",
                   Cp1251ToUpper(attr.name), Cp1251ToUpper(attr.value));
    } else {
      AppendFormat(out, "..TEXT \"%s\" \"%s\"\r\n...TEXT_TYPE PROPERTY_PAIR\r\n", attr.name,
                   attr.value);
    }
  }
}

// Writes a fixed label, REF-DES or PART-TYPE, with the attribute's place, justification and font;
// the attribute's value does not appear in the file.
void CellBuilder::WriteDisplayAttribute(std::string& out,
                                        const Attr& attr,
                                        std::string_view side) const {
  const double factor = mRun.unit.factor;
  out +=
      attr.name == "RefDes"
          ? std::string_view("..TEXT \"REF-DES\"\r\n...TEXT_TYPE REF_DES\r\n...DISPLAY_ATTR\r\n")
          : std::string_view("..TEXT \"PART-TYPE\"\r\n...TEXT_TYPE PARTNO\r\n...DISPLAY_ATTR\r\n");
  AppendFormat(out, "....XY (%g,%g)\r\n....TEXT_LYR ASSEMBLY_%s_LYR\r\n", attr.x * factor,
               attr.y * factor, side);
  out += JustificationLines(attr.justify);
  // An attribute whose style index is out of range is still written, with the values of a default
  // TextStyle.
  static const TextStyle kNoStyle;
  const TextStyle* found = mRun.TextStyleAt(attr.textStyle);
  const TextStyle& style = found == nullptr ? kNoStyle : *found;
  // Starts from the stroke font fields; a style that allows TrueType replaces the whole font with
  // the result of FontOf.
  TextFont font{style.strokeFontFace, style.strokeFontHeight, style.strokeWidth, false};
  if (style.allowTrueType) {
    font = FontOf(style);
  }
  AppendFormat(out,
               "....HEIGHT %g\r\n....WIDTH 1\r\n....STROKE_WIDTH %g\r\n....ROTATION %g\r\n....FONT "
               "\"%s\"\r\n",
               font.height * factor, font.strokeWidth * factor, attr.rotation, font.face);
  if (!style.allowTrueType) {
    return;
  }
  if (style.italic) {
    out += "....TEXT_OPTIONS ITALIC\r\n";
  }
  if (style.bold) {
    out += "....TEXT_OPTIONS BOLD\r\n";
  }
  if (style.underline) {
    out += "....TEXT_OPTIONS UNDERLINE\r\n";
  }
  if (attr.flipped) {
    out += "....TEXT_OPTIONS MIRRORED\r\n";
  }
}

// With "Атрибуты ПРОПИСНЫМИ" the property pairs of a written cell change in the library itself:
// later exports of this library see the capitals too. Cells whose names were taken keep theirs.
void UpperCaseProperties(Library& library, const CellGraphic& graphic) {
  // Runs only after the record's text is built and its name claimed. Converting the same attribute
  // twice does no harm, as capitals stay capitals.
  for (const LayerSlot& slot : graphic.layers) {
    for (const int index : library.keys.cellAttrs.Find(slot.key)) {
      Attr& attr = library.cellAttrs[static_cast<std::size_t>(index)];
      if (!IsDisplayAttribute(attr)) {
        attr.name = Cp1251ToUpper(attr.name);
        attr.value = Cp1251ToUpper(attr.value);
      }
    }
  }
}

}  // namespace

// Opens, fills and closes the cell file. Refused is returned before anything is built, logged or
// changed in the library.
ExportResult WriteCellLibrary(ExpeditionRun& run) {
  auto output = run.OpenHkp("_Cell", "Формирование файла корпусов.", "Корпуса:");
  if (!output) {
    return std::unexpected(std::move(output.error()));
  }
  if (!output->file) {
    return ExportOutcome::Refused;
  }
  OutputFile& file = *output->file;
  Progress& progress = run.job.progress;

  const HkpDate date = HkpDateOf(run.Now());
  file.Write(
      ".FILETYPE CELL_LIBRARY\r\n.VERSION \"02.50\"\r\n.SCHEMA_VERSION 20\r\n.CREATOR "
      "\"Lorventa\"\r\n");
  file.Format(".DATE \"%02i:%02i %s %s, %s %02i, %i\"\r\n\r\n", date.hour, date.minute,
              date.meridiem, date.weekday, date.month, date.day, date.year);
  file.Format(".UNITS %s\r\n", run.unit.keyword);

  // Holds library indexes, so that position k in the ordered work below stands for the k-th
  // checked cell, not the k-th cell: with cells 0 and 3 checked, k = 1 builds cell 3.
  std::vector<int> checked;
  for (std::size_t i = 0; i < run.library.cells.size(); ++i) {
    if (run.selection.CellChecked(i)) {
      checked.push_back(static_cast<int>(i));
    }
  }
  const CellBuilder builder(run);
  NameRegister packageNames;
  // The first function supplies a cell's timestamp, the second builds its records, the third
  // writes them. Only the third may touch the name register, the file, the log and the counters,
  // none of which is locked here; it must therefore run for one cell at a time and in checked
  // order.
  PreparedOrderedMap(
      run.pool, checked.size(), [&](std::size_t) { return HkpTimestamp(run.Now()); },
      [&](std::size_t k, const std::string& timestamp) {
        return builder.Build(checked[k], timestamp);
      },
      [&](std::size_t, std::vector<GraphicRecord>&& records) {
        for (GraphicRecord& record : records) {
          // The first cell to claim a filtered name keeps it. A later one is logged and skipped
          // whole: no text, no findings and no number.
          if (const std::string* earlier = packageNames.Claim(record.filtered, record.name)) {
            run.LogNameTaken(record.name, record.filtered, *earlier);
            continue;
          }
          file.Write(record.text);
          if (builder.UpperCase()) {
            UpperCaseProperties(run.library, *record.graphic);
          }
          run.log.Write(record.findings);
          // The counter runs across cells, so the log numbers have no gaps: of three graphics with
          // the second one skipped, the others get 1 and 2.
          ++run.cellGraphicsWritten;
          run.LogWritten(run.cellGraphicsWritten, record.name);
        }
        progress.StepProgress();
      },
      kRecordWindow);
  // Writes to the file report nothing by themselves; a failure during the loop comes out only
  // here, so the close must be checked before the export counts as finished.
  if (auto closed = run.CloseHkp(*output, HkpFile::Cells); !closed) {
    return std::unexpected(std::move(closed.error()));
  }
  return ExportOutcome::Finished;
}

}  // namespace lorventa::expedition
