#pragma once
// compDef records: the part, its pins, its symbols per gate and alternative, its pattern and pad
// map, its attributes; cross-checked against the symbols and cells already read, every correction
// written to the log. Applying needs the library's symbol, cell and text-style name indexes up to
// date, and relies on cellPads being in key order (each cell's pads are appended together, graphic
// by graphic).

#include "library/ItemPieces.h"
#include "library/ReaderCodes.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace lorventa {

// Error codes of ReadPart. The "too long" codes (511, 521, 531) date from fixed buffers; no record
// text has a length limit here, so they are never returned and kept only to reserve the numbers.
constexpr int kPartNoName = 500;     // no opening quote for the name; nothing follows it
constexpr int kPartNoHeader = 501;   // the name's closing quote missing; no usable compHeader
constexpr int kPartNoCompPin = 502;  // no compPin although numPins is not 0
constexpr int kPartNoNumPins = 503;
constexpr int kPartNoNumParts = 504;
constexpr int kPartNoRefDesPrefix = 505;  // missing, or its quoted text is not closed
constexpr int kPartPinTruncated = 510;    // the record ends inside a compPin or one of its values
constexpr int kPartPinTooLong = 511;
constexpr int kPartPinNoPartNum = 513;
constexpr int kPartPinNoSymPinNum = 514;
constexpr int kPartPinNoGateEq = 515;
constexpr int kPartPinNoPinEq = 516;
constexpr int kPartSymbolTruncated = 520;  // the record ends inside an attachedSymbol or its gate
constexpr int kPartSymbolTooLong = 521;
constexpr int kPartSymbolNoName = 523;      // no symbolName, or its quoted text is not closed
constexpr int kPartPatternTruncated = 530;  // the record ends inside the attachedPattern list
constexpr int kPartPatternTooLong = 531;
constexpr int kPartNoNumPads = 533;
constexpr int kPartNoPadNum = 534;         // no padNum although numPads is not 0
constexpr int kPartPadMapTruncated = 540;  // the pad map ends inside a value
constexpr int kPartPadMapNoPadNum = 544;   // a list in the pad map where padNum is expected
constexpr int kPartPadMapNoCompPinRef = 545;
constexpr int kPartAttrTruncated = 550;  // the record ends inside an attr
constexpr int kPartAttrBadName = 551;
constexpr int kPartAttrBadValue = 552;
constexpr int kPartAttrBadPoint = 553;
constexpr int kPartAttrBadJustify = 554;
constexpr int kPartAttrNoTextStyle = 555;
constexpr int kPartAttrBadTextStyle = 556;
constexpr int kPartAttrUnknownTextStyle = 557;

// A part as its record gives it, before the cross-checks: how far the parse got and everything it
// read on the way. Attrs hold the record's own numbers of their styles.
struct ParsedPart {
  enum class Stage { Name, Header, Pins, Symbols, Pattern, Attrs, Done };
  // The stage the parse ended in: Done, or the one it failed in.
  Stage reached = Stage::Name;
  Part part;  // as written; refDesPrefix not yet replaced, counts as declared
  std::vector<PartPin> pins;
  std::vector<Attr> attrs;
  // Set while pins and attrs are the library's collections, lent to the part; its own pins and
  // attrs then begin at pinsStart and attrsStart.
  bool lent = false;
  std::size_t pinsStart = 0;
  std::size_t attrsStart = 0;
  // Each pin's designator as written in the record (a replacement never changes the key) and
  // its place in pins, in pin order until the pad map groups them by designator.
  struct PinDes {
    std::string_view des;
    int pin = 0;
  };
  std::vector<PinDes> pinDes;
  struct AttachedSymbol {
    int gate = 0;
    std::string_view name;
    int slot = -1;  // -1: an alternative no slot stands for
  };
  std::vector<AttachedSymbol> symbols;
  // How far the attached pattern was read: not at all (or there is none), its name, its pad
  // count, its pad map.
  enum class Pattern { None, Named, Counted, Mapped };
  Pattern pattern = Pattern::None;
  std::string_view patternName;
  int declaredPads = 0;
  std::vector<std::pair<int, std::string_view>> padMap;  // pad number, pin designator
  // Set once the part is cross-checked and its styles resolved: why it fails, or accepted; the
  // cross-checks' lines wait in checks for the record's turn.
  std::optional<ReadStatus> settled;
  PendingLog checks;
};

// Parses a compDef record as the library's partIndex-th part.
ReadStatus ParsePart(std::string_view record,
                     const ParseContext& context,
                     int partIndex,
                     ParsedPart& parsed);
// Cross-checks the parsed part against the symbols and cells of the library (the pads of cells
// still waiting in pieces are found there), its lines going to parsed.checks, and resolves the
// styles it names; sets parsed.settled. Applying does it when nobody did it before.
void SettlePart(ParsedPart& parsed,
                const ReadStatus& status,
                const StyleUses& styles,
                const Library& library,
                const ItemPieces& pieces);
// Writes the cross-checks' lines and appends the part to the library and its items to pieces
// (unless they are lent); or returns why it fails: the first style it names that the library
// lacks, else the status its parse ended with.
ReadStatus ApplyPart(ParsedPart& parsed,
                     const ReadStatus& status,
                     const StyleUses& styles,
                     Library& library,
                     ItemPieces& pieces,
                     MessageLog& log);
// The library's part item collections lent to a part before its parse, and given back with its
// items or without them (see Lend in ItemPieces.h).
void LendCollections(Library& library, ParsedPart& parsed);
void GiveBackCollections(ParsedPart& parsed, bool keepItems, Library& library);
// Both, for a record read on its own.
ReadStatus ReadPart(std::string_view record, ReadContext& context);

}  // namespace lorventa
