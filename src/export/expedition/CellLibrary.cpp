#include "export/expedition/CellLibrary.h"

#include "core/Cp1251.h"
#include "library/PcadLayer.h"
#include "settings/ValueText.h"

#include <limits>
#include <optional>
#include <span>

namespace lorventa::expedition {
namespace {

constexpr double kPathStartSentinel = 2000000000;
constexpr double kSilkWidthFallback = 0.2;    // mm
constexpr double kAssyWidthFallback = 0.025;  // mm

bool IsCopper(int layer) {
  return layer == PcadLayer::kTop || layer == PcadLayer::kBottom || layer >= PcadLayer::kFirstUser;
}

// The side a layer's items are written on; the pads' layer takes the mount type.
std::string_view SideWord(int layer, std::string_view mountType) {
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

class CellWriter {
 public:
  CellWriter(ExpeditionRun& run, OutputFile& file) : mRun(run), mFile(file) {
    const Settings& settings = run.settings;
    const double factor = run.unit.factor;
    // The Silk width is always typed in millimetres; the Assy width in the HKP unit, as the
    // settings dialog shows it beside the field.
    if (settings.Flag(FlagSetting::MG_OnLineSilkDef)) {
      mSilkWidth =
          ParseRealText(settings.RealText(RealSetting::MG_LineSilkDef)).value_or(kSilkWidthFallback)
          * factor;
    }
    if (settings.Flag(FlagSetting::MG_OnLineAssyDef)) {
      const auto typed = ParseRealText(settings.RealText(RealSetting::MG_LineAssyDef));
      mAssyWidth = typed ? *typed : kAssyWidthFallback * factor;
    }
    mUpperCase = settings.Flag(FlagSetting::MG_OnCellAttrUp);
  }

  void WriteCell(int cellIndex, const std::string& timestamp);

 private:
  void WriteGraphic(const Cell& cell, const CellGraphic& graphic, const std::string& timestamp);
  std::string_view WritePins(const CellGraphic& graphic,
                             const LayerSlot& slot,
                             const std::string& timestamp);
  void WritePolygons(const Cell& cell,
                     const CellGraphic& graphic,
                     const LayerSlot& slot,
                     std::string_view side);
  void WriteLines(const LayerSlot& slot, std::string_view side, std::optional<double> forced);
  void WriteCircles(const LayerSlot& slot, std::string_view side, std::optional<double> forced);
  void WriteArcs(const LayerSlot& slot, std::string_view side, std::optional<double> forced);
  void WriteAttributes(const LayerSlot& slot, std::string_view side);
  void WriteDisplayAttribute(const Attr& attr, std::string_view side);

  std::optional<double> ForcedWidth(int layer) const {
    if (layer == PcadLayer::kTopSilk || layer == PcadLayer::kBottomSilk) {
      return mSilkWidth;
    }
    if (layer == PcadLayer::kTopAssy || layer == PcadLayer::kBottomAssy) {
      return mAssyWidth;
    }
    return std::nullopt;
  }

  ExpeditionRun& mRun;
  OutputFile& mFile;
  NameRegister mPackageNames;
  std::optional<double> mSilkWidth;  // in the HKP unit, as written
  std::optional<double> mAssyWidth;
  bool mUpperCase = false;
};

void CellWriter::WriteCell(int cellIndex, const std::string& timestamp) {
  const Cell& cell = mRun.library.cells[static_cast<std::size_t>(cellIndex)];
  std::size_t count = 0;
  for (const CellGraphic& graphic : cell.graphics) {
    if (graphic.name.empty() || count == kMaxGraphics) {
      break;
    }
    ++count;
    WriteGraphic(cell, graphic, timestamp);
  }
}

void CellWriter::WriteGraphic(const Cell& cell,
                              const CellGraphic& graphic,
                              const std::string& timestamp) {
  const std::string filtered =
      mRun.cellNames.Apply(cell.name) + "." + mRun.cellNames.Apply(graphic.name);
  const std::string name = cell.name + "." + graphic.name;
  if (const std::string* earlier = mPackageNames.Claim(filtered, name)) {
    mRun.LogNameTaken(name, filtered, *earlier);
    return;
  }
  mFile.Format("\r\n.PACKAGE_CELL \"%s\"\r\n..PACKAGE_GROUP GENERAL\r\n", filtered);
  std::string_view mountType;
  std::size_t texts = 0;
  for (const LayerSlot& slot : graphic.layers) {
    if (slot.layer == PcadLayer::kMultiLayer) {
      mountType = WritePins(graphic, slot, timestamp);
    }
    const std::string_view side = SideWord(slot.layer, mountType);
    const std::optional<double> forced = ForcedWidth(slot.layer);
    WritePolygons(cell, graphic, slot, side);
    WriteLines(slot, side, forced);
    WriteCircles(slot, side, forced);
    WriteArcs(slot, side, forced);
    WriteAttributes(slot, side);
    texts += mRun.library.keys.cellTexts.Find(slot.key).size();
  }
  if (texts > 0) {
    mRun.log.LogMessage("%i:\tКорпус \"%s.%s\": не записаны свободные тексты (%i).\r\n", cell.name,
                        graphic.name, texts);
  }
  ++mRun.cellGraphicsWritten;
  mRun.log.LogMessage("%i:\t%i:\t%s.%s\r\n", mRun.cellGraphicsWritten, cell.name, graphic.name);
}

std::string_view CellWriter::WritePins(const CellGraphic& graphic,
                                       const LayerSlot& slot,
                                       const std::string& timestamp) {
  const Library& library = mRun.library;
  const double factor = mRun.unit.factor;
  const std::span<const int> pads = library.keys.cellPads.Find(slot.key);
  auto styleOf = [&](const PadInstance& pad) -> const PadStyle* {
    if (pad.padStyle < 0 || static_cast<std::size_t>(pad.padStyle) >= library.padStyles.size()) {
      return nullptr;
    }
    return &library.padStyles[static_cast<std::size_t>(pad.padStyle)];
  };
  std::string_view mountType = "SURFACE";
  if (!pads.empty()) {
    const PadStyle* first = styleOf(library.cellPads[static_cast<std::size_t>(pads.front())]);
    if (first != nullptr && first->holeDiam != 0) {
      mountType = "THROUGH";
    }
  }
  mFile.Format("..MOUNT_TYPE %s\r\n..NUMBER_LAYERS %i\r\n..TIMESTAMP \"%s\"\r\n", mountType,
               graphic.layers.size(), timestamp);
  for (const int index : pads) {
    const PadInstance& pad = library.cellPads[static_cast<std::size_t>(index)];
    const PadStyle* style = styleOf(pad);
    mFile.Format("..PIN \"%s\"\r\n...XY (%g, %g)\r\n", pad.pinDes, pad.x * factor, pad.y * factor);
    mFile.Format(
        "...NETNAME \"(Net0)\"\r\n...PADSTACK \"%s\"\r\n...ROTATION %g\r\n...PIN_OPTIONS %s\r\n",
        style == nullptr ? std::string() : mRun.padNames.Apply(style->name), pad.rotation,
        pad.flipped ? "OPP_SIDE" : "NONE");
  }
  return mountType;
}

// Only copper layers hold conductive areas: a filled logo on silk or assembly must not become
// copper that shorts the pads under it.
void CellWriter::WritePolygons(const Cell& cell,
                               const CellGraphic& graphic,
                               const LayerSlot& slot,
                               std::string_view side) {
  const Library& library = mRun.library;
  const std::span<const int> polys = library.keys.cellPolys.Find(slot.key);
  if (polys.empty()) {
    return;
  }
  if (!IsCopper(slot.layer)) {
    mRun.log.LogMessage("%i:\tКорпус \"%s.%s\": многоугольники слоя %i не записаны.\r\n", cell.name,
                        graphic.name, slot.layer);
    return;
  }
  const double factor = mRun.unit.factor;
  for (const int index : polys) {
    const Poly& poly = library.cellPolys[static_cast<std::size_t>(index)];
    mFile.Format(
        "..CONDUCTIVE_AREA\r\n...ROUTE_LYR %s_LYR\r\n...NETNAME \"(Net0)\"\r\n"
        "...CONDUCTIVE_AREA_OPTIONS CONDUCTIVE_SHAPE\r\n...POLYLINE_SHAPE\r\n....XY",
        side);
    for (const Point& point : poly.points) {
      mFile.Format("\t(%g, %g)\r\n", point.x * factor, point.y * factor);
    }
    mFile.Write("....SHAPE_OPTIONS FILLED\r\n");
  }
}

// A line that starts where the previous one ended, with the same width, continues its path.
void CellWriter::WriteLines(const LayerSlot& slot,
                            std::string_view side,
                            std::optional<double> forced) {
  const Library& library = mRun.library;
  const double factor = mRun.unit.factor;
  double endX = kPathStartSentinel;
  double endY = kPathStartSentinel;
  double pathWidth = std::numeric_limits<double>::quiet_NaN();
  for (const int index : library.keys.cellLines.Find(slot.key)) {
    const Line& line = library.cellLines[static_cast<std::size_t>(index)];
    const double width = forced ? *forced : line.width * factor;
    if (line.x1 != endX || line.y1 != endY || width != pathWidth) {
      mFile.Format("..ASSEMBLY_OUTLINE\r\n...SIDE %s_SIDE\r\n...POLYLINE_PATH\r\n", side);
      mFile.Format("....WIDTH %g\r\n....XY\t(%g, %g)\r\n\t(%g, %g)\r\n", width, line.x1 * factor,
                   line.y1 * factor, line.x2 * factor, line.y2 * factor);
      pathWidth = width;
    } else {
      mFile.Format("\t(%g, %g)\r\n", line.x2 * factor, line.y2 * factor);
    }
    endX = line.x2;
    endY = line.y2;
  }
}

void CellWriter::WriteCircles(const LayerSlot& slot,
                              std::string_view side,
                              std::optional<double> forced) {
  const Library& library = mRun.library;
  const double factor = mRun.unit.factor;
  for (const int index : library.keys.cellCircles.Find(slot.key)) {
    const Circle& circle = library.cellCircles[static_cast<std::size_t>(index)];
    mFile.Format("..ASSEMBLY_OUTLINE\r\n...SIDE %s_SIDE\r\n...CIRCLE_PATH\r\n", side);
    mFile.Format("....WIDTH %g\r\n....XY (%g, %g)\r\n....RADIUS %g\r\n",
                 forced ? *forced : circle.width * factor, circle.centerX * factor,
                 circle.centerY * factor, circle.radius * factor);
    mFile.Format("...DISPLAY_WIDTH %g\r\n", circle.width * factor);
  }
}

void CellWriter::WriteArcs(const LayerSlot& slot,
                           std::string_view side,
                           std::optional<double> forced) {
  const Library& library = mRun.library;
  const double f = mRun.unit.factor;
  for (const int index : library.keys.cellArcs.Find(slot.key)) {
    const CellArc& arc = library.cellArcs[static_cast<std::size_t>(index)];
    mFile.Format("..ASSEMBLY_OUTLINE\r\n...SIDE %s_SIDE\r\n...POLYARC_PATH\r\n", side);
    mFile.Format("....WIDTH %g\r\n", forced ? *forced : arc.width * f);
    mFile.Format("....XYR\t(%g, %g, %g)\r\n\t(%g, %g, %g)\r\n\t(%g, %g, %g)\r\n", arc.startX * f,
                 arc.startY * f, arc.startR * f, arc.centerX * f, arc.centerY * f, arc.radius * f,
                 arc.endX * f, arc.endY * f, arc.endR * f);
    mFile.Format("...DISPLAY_WIDTH %g\r\n", arc.width * f);
  }
}

void CellWriter::WriteAttributes(const LayerSlot& slot, std::string_view side) {
  Library& library = mRun.library;
  for (const int index : library.keys.cellAttrs.Find(slot.key)) {
    Attr& attr = library.cellAttrs[static_cast<std::size_t>(index)];
    if (attr.name == "RefDes" || attr.name == "Type") {
      WriteDisplayAttribute(attr, side);
      continue;
    }
    if (mUpperCase) {
      // In the library itself: later exports of this library see the capitals too.
      attr.name = Cp1251ToUpper(attr.name);
      attr.value = Cp1251ToUpper(attr.value);
    }
    mFile.Format("..TEXT \"%s\" \"%s\"\r\n...TEXT_TYPE PROPERTY_PAIR\r\n", attr.name, attr.value);
  }
}

void CellWriter::WriteDisplayAttribute(const Attr& attr, std::string_view side) {
  const double factor = mRun.unit.factor;
  mFile.Write(
      attr.name == "RefDes"
          ? std::string_view("..TEXT \"REF-DES\"\r\n...TEXT_TYPE REF_DES\r\n...DISPLAY_ATTR\r\n")
          : std::string_view("..TEXT \"PART-TYPE\"\r\n...TEXT_TYPE PARTNO\r\n...DISPLAY_ATTR\r\n"));
  mFile.Format("....XY (%g,%g)\r\n....TEXT_LYR ASSEMBLY_%s_LYR\r\n", attr.x * factor,
               attr.y * factor, side);
  mFile.Write(JustificationLines(attr.justify));
  static const TextStyle kNoStyle;
  const TextStyle* found = mRun.TextStyleAt(attr.textStyle);
  const TextStyle& style = found == nullptr ? kNoStyle : *found;
  TextFont font{style.strokeFontFace, style.strokeFontHeight, style.strokeWidth, false};
  if (style.allowTrueType) {
    font = FontOf(style);
  }
  mFile.Format(
      "....HEIGHT %g\r\n....WIDTH 1\r\n....STROKE_WIDTH %g\r\n....ROTATION %g\r\n....FONT "
      "\"%s\"\r\n",
      font.height * factor, font.strokeWidth * factor, attr.rotation, font.face);
  if (!style.allowTrueType) {
    return;
  }
  if (style.italic) {
    mFile.Write("....TEXT_OPTIONS ITALIC\r\n");
  }
  if (style.bold) {
    mFile.Write("....TEXT_OPTIONS BOLD\r\n");
  }
  if (style.underline) {
    mFile.Write("....TEXT_OPTIONS UNDERLINE\r\n");
  }
  if (attr.flipped) {
    mFile.Write("....TEXT_OPTIONS MIRRORED\r\n");
  }
}

}  // namespace

ExportResult WriteCellLibrary(ExpeditionRun& run) {
  auto output = run.OpenHkp("_Cell");
  if (!output) {
    return std::unexpected(std::move(output.error()));
  }
  if (!output->file) {
    return ExportOutcome::Refused;
  }
  OutputFile& file = *output->file;
  Progress& progress = run.job.progress;
  progress.SetStatusText("Формирование файла корпусов.");
  progress.Repaint();
  run.log.Section("Корпуса:");

  const HkpDate date = HkpDateOf(run.Now());
  file.Write(
      ".FILETYPE CELL_LIBRARY\r\n.VERSION \"02.50\"\r\n.SCHEMA_VERSION 20\r\n.CREATOR "
      "\"Lorventa\"\r\n");
  file.Format(".DATE \"%02i:%02i %s %s, %s %02i, %i\"\r\n\r\n", date.hour, date.minute,
              date.meridiem, date.weekday, date.month, date.day, date.year);
  file.Format(".UNITS %s\r\n", run.unit.keyword);

  CellWriter writer(run, file);
  for (std::size_t i = 0; i < run.library.cells.size(); ++i) {
    if (!run.selection.CellChecked(i)) {
      continue;
    }
    writer.WriteCell(static_cast<int>(i), HkpTimestamp(run.Now()));
    progress.StepProgress();
  }
  if (auto closed = run.CloseHkp(*output, HkpFile::Cells); !closed) {
    return std::unexpected(std::move(closed.error()));
  }
  return ExportOutcome::Finished;
}

}  // namespace lorventa::expedition
