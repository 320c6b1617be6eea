#pragma once
// patternDefExtended records: the cell, its graphics and layer slots, and its items appended to the
// cell collections with their layer keys; arcs completed, full circles stored as circles. A cell
// that fails leaves the library as it was.

#include "library/GraphicItems.h"
#include "library/ItemPieces.h"
#include "library/ReaderCodes.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace lorventa {

constexpr int kCellNameNotQuoted = 300;  // also a graphic name without its opening quote
constexpr int kCellNameUnclosed = 301;
constexpr int kCellGraphicsMissing = 302;
constexpr int kCellGraphicRunsPastRecord = 303;
constexpr int kCellGraphicNameMissing = 304;
constexpr int kCellGraphicNameUnclosed = 305;
constexpr int kCellLayerBlockMissing = 306;  // also a block running past the end of its graphic
constexpr int kCellLayerOutOfRange = 307;
constexpr int kCellItemRunsPastBlock = 308;
constexpr int kCellMultiLayerItemNotPad = 309;
constexpr int kCellTooManyGraphics = 309;
constexpr int kCellPadValueRunsToEnd = 310;  // also a padStyleRef without its opening quote
constexpr int kCellPadNumMissing = 311;
constexpr int kCellPadStyleRefUnclosed = 312;
constexpr int kCellPadStyleUnknown = 313;
constexpr int kCellPadStyleRefMissing = 314;
constexpr int kCellPadPointMissing = 314;
constexpr int kCellPadPointMalformed = 315;
constexpr int kCellPadPinDesNotQuoted = 316;
constexpr int kCellItemKindUnknown = 318;
// Shared with the symbol reader: a line or triplePointArc width without its ")", and the
// triplePointArc's second and third points and its width.
constexpr int kItemWidthRunsToEnd = 320;
constexpr int kCellLineFirstPointMissing = 321;
constexpr int kCellLineFirstPointMalformed = 322;
constexpr int kCellLineSecondPointMissing = 323;
constexpr int kCellLineSecondPointMalformed = 324;
constexpr int kCellLineWidthMissing = 325;
constexpr int kCellArcValueRunsToEnd = 330;
constexpr int kCellArcCenterMissing = 331;
constexpr int kCellArcCenterMalformed = 332;
constexpr int kCellArcRadiusMissing = 333;
constexpr int kCellArcStartAngleMissing = 334;
constexpr int kCellArcSweepAngleMissing = 335;
constexpr int kCellArcWidthMissing = 336;
constexpr int kCellPolyPointMissing = 341;
constexpr int kCellPolyPointMalformed = 343;
constexpr int kCellPolyTooManyPoints = 344;
constexpr int kCellAttrRotationRunsToEnd = 350;
constexpr int kCellAttrNameNotQuoted = 351;
constexpr int kCellAttrValueNotQuoted = 352;
constexpr int kCellAttrPointMalformed = 353;
constexpr int kCellAttrJustifyUnknown = 354;
constexpr int kCellAttrStyleMissing = 355;
constexpr int kCellAttrStyleMalformed = 356;
constexpr int kCellAttrStyleUnknown = 357;
constexpr int kCellTextRotationRunsToEnd = 360;
constexpr int kCellTextPointMalformed = 361;
constexpr int kCellTextNotQuoted = 362;
constexpr int kCellTextJustifyUnknown = 364;
constexpr int kCellTextStyleMissing = 365;
constexpr int kCellTextStyleMalformed = 366;
constexpr int kCellTextStyleUnknown = 367;
constexpr int kCellTriplePointArcFirstPointMissing = 371;
constexpr int kCellTriplePointArcFirstPointMalformed = 372;
constexpr int kTriplePointArcSecondPointMissing = 373;
constexpr int kTriplePointArcSecondPointMalformed = 374;
constexpr int kTriplePointArcThirdPointMissing = 375;
constexpr int kTriplePointArcThirdPointMalformed = 376;
constexpr int kTriplePointArcWidthMissing = 377;

// A cell as its record gives it, before it is applied: its pads and graphic items, whose styles
// are the record's own numbers, and the vias each graphic has lost.
struct ParsedCell {
  Cell cell;
  std::vector<PadInstance> pads;
  GraphicItemLists graphics;
  // Set while pads and graphics are the library's collections, lent to the cell; its own pads
  // then begin at padsStart.
  bool lent = false;
  std::size_t padsStart = 0;
  std::array<int, kMaxGraphics> skippedVias{};
  // Set once the styles are resolved: why the cell fails, or accepted.
  std::optional<ReadStatus> settled;
};

// Parses a patternDefExtended record as the library's cellIndex-th cell.
ReadStatus ParseCell(std::string_view record,
                     const ParseContext& context,
                     int cellIndex,
                     ParsedCell& parsed);
// Resolves the styles the cell names against the library's and gives its pads and items their
// library numbers; sets parsed.settled. Applying does it when nobody did it before.
void SettleCell(ParsedCell& parsed,
                const ReadStatus& status,
                const StyleUses& styles,
                const Library& library);
// Appends the parsed cell to the library and its items to pieces (unless they are lent, and then
// gives it its extents) and logs what it lost, or returns why it fails: the first style it names
// that the library lacks, else the status its parse ended with.
ReadStatus ApplyCell(ParsedCell& parsed,
                     const ReadStatus& status,
                     const StyleUses& styles,
                     Library& library,
                     ItemPieces& pieces,
                     MessageLog& log);
// The library's cell item collections lent to a cell before its parse, and given back with its
// items or without them (see Lend in ItemPieces.h).
void LendCollections(Library& library, ParsedCell& parsed);
void GiveBackCollections(ParsedCell& parsed, bool keepItems, Library& library);
// Both, for a record read on its own.
ReadStatus ReadCell(std::string_view record, ReadContext& context);

}  // namespace lorventa
