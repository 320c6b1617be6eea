/*
 * Reads a cell record into the library in three stages. Parsing fills a ParsedCell from the text,
 * with item keys built from the index the cell is going to have and styles noted as numbers of
 * uses; settling turns those numbers into library indexes; applying adds the cell and its names to
 * the library. Items travel either through pieces that are joined to the library later, or through
 * the library's own collections while these are lent to the ParsedCell. A cell that fails is not
 * added.
 */
#include "library/CellReader.h"

#include "library/CellExtents.h"
#include "library/FieldReader.h"
#include "library/GraphicItems.h"

#include <array>
#include <span>
#include <string>

namespace lorventa {
namespace {

// Adapts the shared graphic reader to cells: the polygon keyword, the default visibility of
// attributes and the code reported for each fault. The text entry sets no secondStringNotQuoted,
// so that member keeps its default.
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

// Appends the pad only once all its fields are read, so a failed pad adds nothing to the list. The
// fields are checked in a fixed order (number, style, point, rotation, pin designator), and the
// first fault decides the code reported.
ReadStatus ReadPad(const FieldReader& fields,
                   const ParseContext& context,
                   ItemKey key,
                   std::vector<PadInstance>& pads) {
  // Every field of a pad is looked for from its start, all in one walk over its lists.
  static constexpr std::string_view kStyleRef = "(padStyleRef";
  static constexpr std::string_view kPinDes = "(defaultPinDes";
  // The enumerators index both the keywords and the hits, so their order must be that of the array
  // below.
  enum { kNum, kStyle, kPoint, kRotation, kFlipped, kPinDesAt, kFields };
  static constexpr KeywordSet<kFields> kKeywords{
      std::array<Keyword, kFields>{"(padNum", kStyleRef, "(pt", "(rotation", "(isFlipped True)",
                                   kPinDes}
  };
  std::array<KeywordHit, kFields> hits;
  fields.MatchEach(kKeywords, hits);

  PadInstance pad;
  pad.key = key;
  const auto padNum =
      fields.Integer(kKeywords[kNum], hits[kNum], kCellPadNumMissing, kCellPadValueRunsToEnd);
  if (!padNum) {
    return padNum.error();
  }
  pad.padNum = *padNum;
  const std::size_t styleAt = hits[kStyle].at;
  if (styleAt == kNotFound) {
    return fields.FailMissing(kCellPadStyleRefMissing);
  }
  const auto styleName = fields.QuotedFrom(styleAt + kStyleRef.size(), kCellPadValueRunsToEnd,
                                           kCellPadStyleRefUnclosed);
  if (!styleName) {
    return styleName.error();
  }
  // This is not yet an index into the library's pad styles but the number of a use noted for this
  // record; SettleCell replaces it. The code and the position go along for the case that the name
  // is unknown.
  pad.padStyle = context.styles.Use(StyleKind::Pad, styleName->value, kCellPadStyleUnknown,
                                    fields.FailAt(kCellPadStyleUnknown, styleAt).stop);
  const auto point = fields.Point(hits[kPoint], kCellPadPointMissing, kCellPadPointMalformed);
  if (!point) {
    return point.error();
  }
  pad.x = point->point.x;
  pad.y = point->point.y;
  // kOptionalField takes the place of a code for a missing field: a pad may leave its rotation
  // out, while a value that runs to the end still fails.
  const auto rotation =
      fields.Number(kKeywords[kRotation], hits[kRotation], kOptionalField, kCellPadValueRunsToEnd);
  if (!rotation) {
    return rotation.error();
  }
  pad.rotation = ToFloat(*rotation);
  // The keyword includes its value, so a pad whose list says anything but True counts as not
  // flipped, like one without the list.
  pad.flipped = hits[kFlipped].Found();
  if (const std::size_t pinDesAt = hits[kPinDesAt].at; pinDesAt != kNotFound) {
    const auto pinDes = fields.QuotedFrom(pinDesAt + kPinDes.size(), kCellPadPinDesNotQuoted,
                                          kCellPadPinDesNotQuoted);
    if (!pinDes) {
      return pinDes.error();
    }
    pad.pinDes = pinDes->value;
  } else {
    // A pad without a designator is named by its number: pad 7 gets "7". A designator that is
    // present but unreadable fails instead.
    pad.pinDes = std::to_string(pad.padNum);
  }
  pads.push_back(std::move(pad));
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
ReadStatus ForEachItem(const FieldReader& block, const ParseContext& context, ReadItem&& readItem) {
  // Starting at 1 steps past the block's own opening parenthesis, so that the cursor meets the
  // lists inside and not the block itself.
  ListCursor items(block.Text(), 1, context.lists);
  while (const auto item = items.Next()) {
    if (const ReadStatus status = readItem(items.Fields(context)); !status.Ok()) {
      return status;
    }
  }
  // The loop also ends at an item that is not closed within the block; without this check the
  // items before it would pass as a complete block.
  if (items.RunsPast()) {
    return ReadStatus::Failed(kCellItemRunsPastBlock, items.Stop());
  }
  return ReadStatus::Accepted();
}

ReadStatus ReadPadLayer(const FieldReader& block,
                        const ParseContext& context,
                        CellGraphic& graphic,
                        ItemKey key,
                        ParsedCell& cell,
                        int& skippedVias) {
  return ForEachItem(block, context, [&](const FieldReader& fields) {
    const std::string_view item = fields.Text();
    if (IsListOf(item, "pad")) {
      // The layer is entered when a pad turns up: a block with nothing but vias or assembly points
      // does not give the graphic a pad layer.
      graphic.AddLayer(kPadLayer, key);
      return ReadPad(fields, context, key, cell.pads);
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

ReadStatus ReadContentLayer(const FieldReader& fields,
                            const ParseContext& context,
                            CellGraphic& graphic,
                            int cellIndex,
                            int graphicIndex,
                            ParsedCell& cell) {
  // One code covers a layer number that is absent, unreadable or out of range.
  const auto layer = fields.Integer("(layerNumRef", kCellLayerOutOfRange, kCellLayerOutOfRange);
  if (!layer) {
    return layer.error();
  }
  if (*layer < 1 || *layer >= kLayerSlots) {
    return fields.FailAt(kCellLayerOutOfRange, fields.Find("(layerNumRef"));
  }
  const ItemKey key = LayerKey::For(cellIndex, graphicIndex, *layer);
  // Unlike the pad layer, this one is entered before its items are read, so an empty block still
  // counts as a layer.
  graphic.AddLayer(*layer, key);
  GraphicTarget target{key, cell.graphics};
  return ForEachItem(fields, context, [&](const FieldReader& item) {
    // The layer number read above is itself one of the block's lists; without this case it would
    // fail as an unknown kind.
    if (IsListOf(item.Text(), "layerNumRef")) {
      return ReadStatus::Accepted();
    }
    const std::optional<GraphicKind> kind = ClassifyGraphic(item.Text(), kCellRules);
    if (!kind) {
      return ReadStatus::Failed(kCellItemKindUnknown, item.Text().data());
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
ReadStatus ReadCellGraphic(const FieldReader& fields,
                           const ParseContext& context,
                           CellGraphic& graphic,
                           int cellIndex,
                           int graphicIndex,
                           ParsedCell& cell) {
  bool hasBlock = false;
  ListCursor blocks(fields.Text(), 1, context.lists);
  while (const auto block = blocks.Next()) {
    // Lists of other kinds, the graphic's name among them, leave the status as constructed and are
    // passed over.
    ReadStatus status;
    if (IsListOf(*block, "multiLayer")) {
      hasBlock = true;
      status = ReadPadLayer(blocks.Fields(context), context, graphic,
                            LayerKey::For(cellIndex, graphicIndex, kPadLayer), cell,
                            cell.skippedVias[static_cast<std::size_t>(graphicIndex)]);
    } else if (IsListOf(*block, "layerContents")) {
      hasBlock = true;
      status =
          ReadContentLayer(blocks.Fields(context), context, graphic, cellIndex, graphicIndex, cell);
    }
    if (!status.Ok()) {
      return status;
    }
  }
  // An unclosed list is reported with the same code as an absent block, but at the place where the
  // cursor stopped.
  if (blocks.RunsPast()) {
    return ReadStatus::Failed(kCellLayerBlockMissing, blocks.Stop());
  }
  if (!hasBlock) {
    return fields.FailMissing(kCellLayerBlockMissing);
  }
  return ReadStatus::Accepted();
}

void LogSkippedVias(const ParsedCell& parsed, MessageLog& log) {
  const Cell& cell = parsed.cell;
  for (std::size_t g = 0; g < cell.graphics.size(); ++g) {
    if (parsed.skippedVias[g] > 0) {
      log.LogMessage(
          "%i:\tВ корпусе \"%s\" (графика \"%s\") пропущены переходные отверстия: %i.\r\n",
          cell.name, cell.graphics[g].name, parsed.skippedVias[g]);
    }
  }
}

}  // namespace

// cellIndex goes into the keys of the cell's items, so it must be the index at which ApplyCell
// later adds the cell. After a failure parsed may hold part of the cell.
ReadStatus ParseCell(std::string_view record,
                     const ParseContext& context,
                     int cellIndex,
                     ParsedCell& parsed) {
  const FieldReader fields(record, context);
  // The cell's name is the first quoted string of the record. The search for graphics starts
  // behind it, so text in the name is not taken for a keyword.
  const auto name = fields.QuotedFrom(0, kCellNameNotQuoted, kCellNameUnclosed);
  if (!name) {
    return name.error();
  }
  Cell& cell = parsed.cell;
  cell.name = name->value;
  cell.originalName = OriginalNameAfter(record, name->End(), context.lists);
  static constexpr Keyword kGraphicsDef = "(patternGraphicsDef";
  KeywordHit graphicAt = fields.Match(kGraphicsDef, name->End());
  if (!graphicAt.Found()) {
    return fields.FailMissing(kCellGraphicsMissing);
  }
  for (; graphicAt.Found(); graphicAt = fields.Match(kGraphicsDef, graphicAt.at)) {
    const auto graphicFields = fields.ListAt(graphicAt);
    if (!graphicFields) {
      return fields.FailAt(kCellGraphicRunsPastRecord, graphicAt.at);
    }
    // Refused before the entry is added, so graphicIndex stays below kMaxGraphics in the keys and
    // in skippedVias.
    if (cell.graphics.size() == kMaxGraphics) {
      return fields.FailAt(kCellTooManyGraphics, graphicAt.at);
    }
    const auto graphicName = ReadGraphicName(*graphicFields);
    if (!graphicName) {
      return graphicName.error();
    }
    // If the very first graphic is unnamed, the cell is accepted without graphics.
    if (graphicName->empty()) {
      break;  // the graphics list ends at the first unnamed graphic, for the model and every export
    }
    const int graphicIndex = static_cast<int>(cell.graphics.size());
    CellGraphic& graphic = cell.graphics.emplace_back();
    graphic.name = *graphicName;
    const ReadStatus status =
        ReadCellGraphic(*graphicFields, context, graphic, cellIndex, graphicIndex, parsed);
    if (!status.Ok()) {
      return status;
    }
    // Steps over the whole list just read: one that starts at 100 and is 250 characters long lets
    // the next search start at 350.
    graphicAt.at += graphicFields->Text().size();
  }
  return ReadStatus::Accepted();
}

// Must run once per cell, since a second run would take library indexes for use numbers; ApplyCell
// calls it only when settled is still empty.
void SettleCell(ParsedCell& parsed,
                const ReadStatus& status,
                const StyleUses& styles,
                const Library& library) {
  std::vector<int> indexes;
  parsed.settled = styles.Settle(status, library, indexes);
  if (parsed.settled->Ok()) {
    // Lent collections begin with the pads of earlier cells, whose styles are library indexes
    // already, so the work starts at padsStart: with 42 pads and a start of 40, pads 40 and 41 are
    // translated. With indexes {5, 9}, use 1 becomes 9.
    for (PadInstance& pad : std::span(parsed.pads).subspan(parsed.padsStart)) {
      pad.padStyle = indexes[static_cast<std::size_t>(pad.padStyle)];
    }
    parsed.graphics.ResolveStyles(indexes);
  }
}

// A failure is returned before anything is logged or added. Cells must be applied in the order of
// the indexes they were parsed with, because the new cell takes the next free place.
ReadStatus ApplyCell(ParsedCell& parsed,
                     const ReadStatus& status,
                     const StyleUses& styles,
                     Library& library,
                     ItemPieces& pieces,
                     MessageLog& log) {
  if (!parsed.settled) {
    SettleCell(parsed, status, styles, library);
  }
  if (!parsed.settled->Ok()) {
    return *parsed.settled;
  }
  // Reads the names in parsed.cell, so it has to come before the cell is moved into the library.
  LogSkippedVias(parsed, log);
  // Lent items sit in the library's own collections, which parsed holds for the time being; other
  // items are handed over as pieces for JoinItemPieces.
  if (!parsed.lent) {
    pieces.cellPads.push_back(std::move(parsed.pads));
    pieces.cellGraphics.Add(parsed.graphics);
  }
  const int cellIndex = static_cast<int>(library.cells.size());
  library.cells.push_back(std::move(parsed.cell));
  if (parsed.lent) {
    // The cell's items were just read and are still in the cache; later, in the completion, they
    // would be read again from memory for nothing else.
    const GraphicItemLists& graphics = parsed.graphics;
    // A pad's box is looked up through padStyle in the library, which needs the settled indexes.
    // The subspans leave out the items of earlier cells.
    ComputeCellExtent(library, library.cells.back(),
                      {std::span(graphics.lines).subspan(graphics.starts.lines),
                       std::span(graphics.arcs).subspan(graphics.starts.arcs),
                       std::span(graphics.circles).subspan(graphics.starts.circles),
                       std::span(parsed.pads).subspan(parsed.padsStart)});
  }
  library.cellNames.Add(library.cells.back().name, cellIndex);
  AddOriginalName(library.cellOriginalNames, library.cells.back(), cellIndex);
  return ReadStatus::Accepted();
}

// The starts separate the items already in the collections from those the parse appends;
// SettleCell and ApplyCell rely on them. ApplyCell has to run before GiveBackCollections, as it
// goes by the lent mark and reads the items in parsed.
void LendCollections(Library& library, ParsedCell& parsed) {
  Lend(library.cellPads, parsed.pads, parsed.padsStart);
  Lend(CellGraphicCollections(library), parsed.graphics);
  parsed.lent = true;
}

// keepItems goes to both calls, so that the pads and the graphics of a cell are treated alike.
void GiveBackCollections(ParsedCell& parsed, bool keepItems, Library& library) {
  GiveBack(parsed.pads, parsed.padsStart, keepItems, library.cellPads, &library.keys.cellPads);
  GiveBack(parsed.graphics, keepItems, CellGraphicCollections(library));
  parsed.lent = false;
}

// Runs all stages for a single record without lending, so the items travel through pieces and no
// bounding box is computed here.
ReadStatus ReadCell(std::string_view record, ReadContext& context) {
  LoneParse lone(context, record);
  ParsedCell parsed;
  const ReadStatus status =
      ParseCell(record, lone.context, static_cast<int>(context.library.cells.size()), parsed);
  context.log.Write(lone.log);
  ItemPieces pieces;
  const ReadStatus applied =
      ApplyCell(parsed, status, lone.styles, context.library, pieces, context.log);
  // After a failure the pieces are still empty, since ApplyCell returns before filling them.
  JoinItemPieces(pieces, context.library);
  return applied;
}

}  // namespace lorventa
