#include "library/CellReader.h"

#include "library/AppendGuard.h"
#include "library/FieldReader.h"
#include "library/GraphicItems.h"

#include <array>
#include <string>

namespace lorventa {
namespace {

constexpr GraphicRules kCellRules{
    .polyKeyword = "pcbPoly",
    .attrVisibleByDefault = false,
    .codes = {
              .widthRunsToEnd = kItemWidthRunsToEnd,
              .lineFirstPointMissing = kCellLineFirstPointMissing,
              .lineFirstPointMalformed = kCellLineFirstPointMalformed,
              .lineSecondPointMissing = kCellLineSecondPointMissing,
              .lineSecondPointMalformed = kCellLineSecondPointMalformed,
              .lineWidthMissing = kCellLineWidthMissing,
              .arcValueRunsToEnd = kCellArcValueRunsToEnd,
              .arcCenterMissing = kCellArcCenterMissing,
              .arcCenterMalformed = kCellArcCenterMalformed,
              .arcRadiusMissing = kCellArcRadiusMissing,
              .arcStartAngleMissing = kCellArcStartAngleMissing,
              .arcSweepAngleMissing = kCellArcSweepAngleMissing,
              .arcWidthMissing = kCellArcWidthMissing,
              .threePointMissing = {kCellTriplePointArcFirstPointMissing,
                              kTriplePointArcSecondPointMissing, kTriplePointArcThirdPointMissing},
              .threePointMalformed = {kCellTriplePointArcFirstPointMalformed,
                                kTriplePointArcSecondPointMalformed,
                                kTriplePointArcThirdPointMalformed},
              .threePointWidthMissing = kTriplePointArcWidthMissing,
              .polyPointMissing = kCellPolyPointMissing,
              .polyPointMalformed = kCellPolyPointMalformed,
              .polyTooManyPoints = kCellPolyTooManyPoints,
              .attr = {.rotationRunsToEnd = kCellAttrRotationRunsToEnd,
                 .pointMalformed = kCellAttrPointMalformed,
                 .firstStringNotQuoted = kCellAttrNameNotQuoted,
                 .secondStringNotQuoted = kCellAttrValueNotQuoted,
                 .justifyUnknown = kCellAttrJustifyUnknown,
                 .styleMissing = kCellAttrStyleMissing,
                 .styleMalformed = kCellAttrStyleMalformed,
                 .styleUnknown = kCellAttrStyleUnknown},
              .text = {.rotationRunsToEnd = kCellTextRotationRunsToEnd,
                 .pointMalformed = kCellTextPointMalformed,
                 .firstStringNotQuoted = kCellTextNotQuoted,
                 .justifyUnknown = kCellTextJustifyUnknown,
                 .styleMissing = kCellTextStyleMissing,
                 .styleMalformed = kCellTextStyleMalformed,
                 .styleUnknown = kCellTextStyleUnknown},
              }
};

ReadStatus ReadPad(std::string_view item, const ReadContext& context, ItemKey key) {
  const FieldReader fields(item, context);
  PadInstance pad;
  pad.key = key;
  const auto padNum = fields.Integer("(padNum", kCellPadNumMissing, kCellPadValueRunsToEnd);
  if (!padNum) {
    return padNum.error();
  }
  pad.padNum = *padNum;
  static constexpr std::string_view kStyleRef = "(padStyleRef";
  const std::size_t styleAt = fields.Find(kStyleRef);
  if (styleAt == kNotFound) {
    return fields.FailMissing(kCellPadStyleRefMissing);
  }
  const auto styleName = fields.QuotedFrom(styleAt + kStyleRef.size(), kCellPadValueRunsToEnd,
                                           kCellPadStyleRefUnclosed);
  if (!styleName) {
    return styleName.error();
  }
  pad.padStyle = context.library.padStyleNames.Find(styleName->value);
  if (pad.padStyle == kNoIndex) {
    return fields.FailAt(kCellPadStyleUnknown, styleAt);
  }
  const auto point = fields.Point("(pt", 0, kCellPadPointMissing, kCellPadPointMalformed);
  if (!point) {
    return point.error();
  }
  pad.x = point->point.x;
  pad.y = point->point.y;
  const auto rotation = fields.Number("(rotation", kOptionalField, kCellPadValueRunsToEnd);
  if (!rotation) {
    return rotation.error();
  }
  pad.rotation = ToFloat(*rotation);
  pad.flipped = fields.Contains("(isFlipped True)");
  static constexpr std::string_view kPinDes = "(defaultPinDes";
  if (const std::size_t pinDesAt = fields.Find(kPinDes); pinDesAt != kNotFound) {
    const auto pinDes = fields.QuotedFrom(pinDesAt + kPinDes.size(), kCellPadPinDesNotQuoted,
                                          kCellPadPinDesNotQuoted);
    if (!pinDes) {
      return pinDes.error();
    }
    pad.pinDes = pinDes->value;
  } else {
    pad.pinDes = std::to_string(pad.padNum);
  }
  context.library.cellPads.push_back(std::move(pad));
  return ReadStatus::Accepted();
}

// Pick and glue points are assembly marks that P-CAD writes among the pads; they draw nothing.
bool IsAssemblyPoint(std::string_view item) {
  return IsListOf(item, "pickpoint") || IsListOf(item, "pickPoint") || IsListOf(item, "gluepoint")
         || IsListOf(item, "gluePoint");
}

// Boards place vias inside a pattern's multi-layer (thermal vias of a power connector); the model
// has no place for them, so they are counted and the cell says how many it lost.
bool IsVia(std::string_view item) {
  return IsListOf(item, "via");
}

// Each item of a layer block: the lists inside it after its keyword, in order.
template <class ReadItem>
ReadStatus ForEachItem(std::string_view block, const ReadContext& context, ReadItem&& readItem) {
  ListCursor items(block, 1, context.lists);
  while (const auto item = items.Next()) {
    if (const ReadStatus status = readItem(*item); !status.Ok()) {
      return status;
    }
  }
  if (items.RunsPast()) {
    return ReadStatus::Failed(kCellItemRunsPastBlock, items.Stop());
  }
  return ReadStatus::Accepted();
}

ReadStatus ReadPadLayer(std::string_view block,
                        const ReadContext& context,
                        CellGraphic& graphic,
                        ItemKey key,
                        int& skippedVias) {
  return ForEachItem(block, context, [&](std::string_view item) {
    if (IsListOf(item, "pad")) {
      graphic.AddLayer(kPadLayer, key);
      return ReadPad(item, context, key);
    }
    if (IsAssemblyPoint(item)) {
      return ReadStatus::Accepted();
    }
    if (IsVia(item)) {
      ++skippedVias;
      return ReadStatus::Accepted();
    }
    return ReadStatus::Failed(kCellMultiLayerItemNotPad, item.data());
  });
}

ReadStatus ReadContentLayer(std::string_view block,
                            const ReadContext& context,
                            CellGraphic& graphic,
                            int cellIndex,
                            int graphicIndex) {
  const FieldReader fields(block, context);
  const auto layer = fields.Integer("(layerNumRef", kCellLayerOutOfRange, kCellLayerOutOfRange);
  if (!layer) {
    return layer.error();
  }
  if (*layer < 1 || *layer >= kLayerSlots) {
    return fields.FailAt(kCellLayerOutOfRange, fields.Find("(layerNumRef"));
  }
  const ItemKey key = LayerKey::For(cellIndex, graphicIndex, *layer);
  graphic.AddLayer(*layer, key);
  Library& library = context.library;
  GraphicTarget target{key,
                       library.cellLines,
                       library.cellArcs,
                       library.cellCircles,
                       library.cellPolys,
                       library.cellAttrs,
                       library.cellTexts};
  return ForEachItem(block, context, [&](std::string_view item) {
    if (IsListOf(item, "layerNumRef")) {
      return ReadStatus::Accepted();
    }
    const std::optional<GraphicKind> kind = ClassifyGraphic(item, kCellRules);
    if (!kind) {
      return ReadStatus::Failed(kCellItemKindUnknown, item.data());
    }
    return ReadGraphic(*kind, item, kCellRules, context, target);
  });
}

FieldResult<std::string_view> ReadGraphicName(const FieldReader& fields) {
  static constexpr std::string_view kNameDef = "(patternGraphicsNameDef";
  const std::size_t nameAt = fields.Find(kNameDef);
  if (nameAt == kNotFound) {
    return std::unexpected(fields.FailMissing(kCellGraphicNameMissing));
  }
  return MapField(
      fields.QuotedFrom(nameAt + kNameDef.size(), kCellNameNotQuoted, kCellGraphicNameUnclosed),
      [](const Quoted& name) { return name.value; });
}

// The layer blocks of one graphic; skippedVias counts the vias of its multi-layer.
ReadStatus ReadCellGraphic(std::string_view text,
                           const ReadContext& context,
                           CellGraphic& graphic,
                           int cellIndex,
                           int graphicIndex,
                           int& skippedVias) {
  const FieldReader fields(text, context);
  bool hasBlock = false;
  ListCursor blocks(text, 1, context.lists);
  while (const auto block = blocks.Next()) {
    ReadStatus status;
    if (IsListOf(*block, "multiLayer")) {
      hasBlock = true;
      status = ReadPadLayer(*block, context, graphic,
                            LayerKey::For(cellIndex, graphicIndex, kPadLayer), skippedVias);
    } else if (IsListOf(*block, "layerContents")) {
      hasBlock = true;
      status = ReadContentLayer(*block, context, graphic, cellIndex, graphicIndex);
    }
    if (!status.Ok()) {
      return status;
    }
  }
  if (blocks.RunsPast()) {
    return ReadStatus::Failed(kCellLayerBlockMissing, blocks.Stop());
  }
  if (!hasBlock) {
    return fields.FailMissing(kCellLayerBlockMissing);
  }
  return ReadStatus::Accepted();
}

// Vias skipped per graphic.
using SkippedVias = std::array<int, kMaxGraphics>;

void LogSkippedVias(const Cell& cell, const SkippedVias& skippedVias, MessageLog& log) {
  for (std::size_t g = 0; g < cell.graphics.size(); ++g) {
    if (skippedVias[g] > 0) {
      log.LogMessage(
          "%i:\tВ корпусе \"%s\" (графика \"%s\") пропущены переходные отверстия: %i.\r\n",
          cell.name, cell.graphics[g].name, skippedVias[g]);
    }
  }
}

}  // namespace

ReadStatus ReadCell(std::string_view record, ReadContext& context) {
  Library& library = context.library;
  const FieldReader fields(record, context);
  const auto name = fields.QuotedFrom(0, kCellNameNotQuoted, kCellNameUnclosed);
  if (!name) {
    return name.error();
  }
  const int cellIndex = static_cast<int>(library.cells.size());
  Cell cell;
  cell.name = name->value;
  cell.originalName = OriginalNameAfter(record, name->End(), context.lists);
  AppendGuard guard(library.cellPads, library.cellLines, library.cellArcs, library.cellCircles,
                    library.cellPolys, library.cellAttrs, library.cellTexts);
  static constexpr std::string_view kGraphicsDef = "(patternGraphicsDef";
  std::size_t graphicAt = fields.Find(kGraphicsDef, name->End());
  if (graphicAt == kNotFound) {
    return fields.FailMissing(kCellGraphicsMissing);
  }
  SkippedVias skippedVias{};
  for (; graphicAt != kNotFound; graphicAt = fields.Find(kGraphicsDef, graphicAt)) {
    const auto graphicText = BalancedList(record, graphicAt, context.lists);
    if (!graphicText) {
      return fields.FailAt(kCellGraphicRunsPastRecord, graphicAt);
    }
    if (cell.graphics.size() == kMaxGraphics) {
      return fields.FailAt(kCellTooManyGraphics, graphicAt);
    }
    const FieldReader graphicFields(*graphicText, context);
    const auto graphicName = ReadGraphicName(graphicFields);
    if (!graphicName) {
      return graphicName.error();
    }
    if (graphicName->empty()) {
      break;  // the graphics list ends at the first unnamed graphic, for the model and every export
    }
    const int graphicIndex = static_cast<int>(cell.graphics.size());
    CellGraphic& graphic = cell.graphics.emplace_back();
    graphic.name = *graphicName;
    const ReadStatus status = ReadCellGraphic(*graphicText, context, graphic, cellIndex,
                                              graphicIndex, skippedVias[graphicIndex]);
    if (!status.Ok()) {
      return status;
    }
    graphicAt += graphicText->size();
  }
  guard.Commit();
  LogSkippedVias(cell, skippedVias, context.log);
  library.cells.push_back(std::move(cell));
  library.cellNames.Add(library.cells.back().name, cellIndex);
  AddOriginalName(library.cellOriginalNames, library.cells.back(), cellIndex);
  return ReadStatus::Accepted();
}

}  // namespace lorventa
