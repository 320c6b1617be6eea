#pragma once
// symbolDef records: the symbol, its pins with far ends and labels, its graphics (shared item
// logic with the cell reader), its content classification and bounding box. A symbol that fails
// leaves the library as it was.

#include "library/GraphicItems.h"
#include "library/ItemPieces.h"
#include "library/ReaderCodes.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace lorventa {

constexpr int kSymbolNameNotQuoted = 400;
constexpr int kSymbolNameUnclosed = 401;
constexpr int kPinRunsPastRecord = 402;
constexpr int kPinNumMissing = 403;
constexpr int kPinDesMissing = 404;
constexpr int kPinPointBad = 405;        // missing before "(pinDes", or malformed
constexpr int kPinValueRunsToEnd = 406;  // pinNum, pinLength or a rotation without its ")"
constexpr int kPinNameMissing = 407;
constexpr int kPinDesPointBad = 408;
constexpr int kPinDesTextNotQuoted = 409;
constexpr int kPinDesStyleRefBad = 410;
constexpr int kPinDesStyleUnknown = 411;
constexpr int kPinNamePointBad = 412;
constexpr int kPinNameTextNotQuoted = 413;
constexpr int kPinNameStyleRefBad = 414;
constexpr int kPinNameStyleUnknown = 415;
constexpr int kSymbolItemRunsPastRecord = 419;
constexpr int kSymbolLineFirstPointBad = 421;
constexpr int kSymbolLineSecondPointBad = 422;
constexpr int kSymbolArcValueRunsToEnd = 430;
constexpr int kSymbolArcCenterBad = 431;
constexpr int kSymbolArcRadiusMissing = 432;
constexpr int kSymbolArcStartAngleMissing = 433;
constexpr int kSymbolArcSweepAngleMissing = 434;
constexpr int kSymbolPolyPointMissing = 441;
constexpr int kSymbolPolyPointMalformed = 443;
constexpr int kSymbolPolyTooManyPoints = 444;
constexpr int kSymbolAttrRotationRunsToEnd = 450;
constexpr int kSymbolAttrNameNotQuoted = 451;
constexpr int kSymbolAttrValueNotQuoted = 452;
constexpr int kSymbolAttrPointMalformed = 453;
constexpr int kSymbolAttrJustifyUnknown = 454;
constexpr int kSymbolAttrStyleMissing = 455;
constexpr int kSymbolAttrStyleMalformed = 456;
constexpr int kSymbolAttrStyleUnknown = 457;
constexpr int kSymbolTextRotationRunsToEnd = 460;
constexpr int kSymbolTextPointMalformed = 461;
constexpr int kSymbolTextNotQuoted = 462;
constexpr int kSymbolTextJustifyUnknown = 464;
constexpr int kSymbolTextStyleMissing = 465;
constexpr int kSymbolTextStyleMalformed = 466;
constexpr int kSymbolTextStyleUnknown = 467;
constexpr int kSymbolTriplePointArcFirstPointMissing = 471;
constexpr int kSymbolTriplePointArcFirstPointMalformed = 472;
// The triplePointArc's second and third points and width, and a line or triplePointArc width
// without its ")", share the pattern reader's codes (CellReader.h).

// A symbol as its record gives it, before it is applied; pin labels, attrs and texts hold the
// record's own numbers of their styles.
struct ParsedSymbol {
  Symbol symbol;
  std::vector<SymbolPin> pins;
  GraphicItemLists graphics;
  // Set while pins and graphics are the library's collections, lent to the symbol; its own pins
  // then begin at pinsStart.
  bool lent = false;
  std::size_t pinsStart = 0;
  // Set once the styles are resolved: why the symbol fails, or accepted.
  std::optional<ReadStatus> settled;
};

// Parses a symbolDef record as the library's symbolIndex-th symbol.
ReadStatus ParseSymbol(std::string_view record,
                       const ParseContext& context,
                       int symbolIndex,
                       ParsedSymbol& parsed);
// Resolves the styles the symbol names against the library's and gives its pins and items their
// library numbers; sets parsed.settled. Applying does it when nobody did it before.
void SettleSymbol(ParsedSymbol& parsed,
                  const ReadStatus& status,
                  const StyleUses& styles,
                  const Library& library);
// Appends the parsed symbol to the library and its items to pieces (unless they are lent), or
// returns why it fails: the first style it names that the library lacks, else the status its
// parse ended with.
ReadStatus ApplySymbol(ParsedSymbol& parsed,
                       const ReadStatus& status,
                       const StyleUses& styles,
                       Library& library,
                       ItemPieces& pieces);
// The library's symbol item collections lent to a symbol before its parse, and given back with its
// items or without them (see Lend in ItemPieces.h).
void LendCollections(Library& library, ParsedSymbol& parsed);
void GiveBackCollections(ParsedSymbol& parsed, bool keepItems, Library& library);
// Both, for a record read on its own.
ReadStatus ReadSymbol(std::string_view record, ReadContext& context);

}  // namespace lorventa
