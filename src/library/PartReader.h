#pragma once
// compDef records: the part, its pins, its symbols per gate and alternative, its pattern and pad
// map, its attributes; cross-checked against the symbols and cells already read, every correction
// written to the log. Needs the library's symbol, cell and text-style name indexes up to date, and
// relies on cellPads being in key order (each cell's pads are appended together, graphic by
// graphic).

#include "library/ReaderCodes.h"

#include <string_view>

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

ReadStatus ReadPart(std::string_view record, ReadContext& context);

}  // namespace lorventa
