/*
 * Turns one symbol record into a Symbol with pins, graphics and a bounding box, then enters it in
 * the library in separate steps. ParseSymbol reads the text and collects the styles it names under
 * the record's own numbers, SettleSymbol swaps those for library indexes, and ApplySymbol appends
 * the result. The split lets a parse finish before the styles it needs are looked up. Pins and
 * graphics widen one shared box, and the first error ends the parse with its code.
 */
#include "library/SymbolReader.h"

#include "core/Printf.h"
#include "library/CellReader.h"
#include "library/FieldReader.h"
#include "library/GraphicItems.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace lorventa {
namespace {

// Missing and malformed points of lines and arc centres share one code, while polygons and
// three-point arcs tell them apart. A line or arc may omit its width; a three-point arc has a code
// for a missing one.
constexpr GraphicRules kSymbolRules{
    .polyKeyword = "poly",
    .attrVisibleByDefault = true,
    .codes = {
              .widthRunsToEnd = kItemWidthRunsToEnd,
              .lineFirstPointMissing = kSymbolLineFirstPointBad,
              .lineFirstPointMalformed = kSymbolLineFirstPointBad,
              .lineSecondPointMissing = kSymbolLineSecondPointBad,
              .lineSecondPointMalformed = kSymbolLineSecondPointBad,
              .lineWidthMissing = kOptionalField,
              .arcValueRunsToEnd = kSymbolArcValueRunsToEnd,
              .arcCenterMissing = kSymbolArcCenterBad,
              .arcCenterMalformed = kSymbolArcCenterBad,
              .arcRadiusMissing = kSymbolArcRadiusMissing,
              .arcStartAngleMissing = kSymbolArcStartAngleMissing,
              .arcSweepAngleMissing = kSymbolArcSweepAngleMissing,
              .arcWidthMissing = kOptionalField,
              .threePointMissing = {kSymbolTriplePointArcFirstPointMissing,
                              kTriplePointArcSecondPointMissing, kTriplePointArcThirdPointMissing},
              .threePointMalformed = {kSymbolTriplePointArcFirstPointMalformed,
                                kTriplePointArcSecondPointMalformed,
                                kTriplePointArcThirdPointMalformed},
              .threePointWidthMissing = kTriplePointArcWidthMissing,
              .polyPointMissing = kSymbolPolyPointMissing,
              .polyPointMalformed = kSymbolPolyPointMalformed,
              .polyTooManyPoints = kSymbolPolyTooManyPoints,
              .attr = {.rotationRunsToEnd = kSymbolAttrRotationRunsToEnd,
                 .pointMalformed = kSymbolAttrPointMalformed,
                 .firstStringNotQuoted = kSymbolAttrNameNotQuoted,
                 .secondStringNotQuoted = kSymbolAttrValueNotQuoted,
                 .justifyUnknown = kSymbolAttrJustifyUnknown,
                 .styleMissing = kSymbolAttrStyleMissing,
                 .styleMalformed = kSymbolAttrStyleMalformed,
                 .styleUnknown = kSymbolAttrStyleUnknown},
              .text = {.rotationRunsToEnd = kSymbolTextRotationRunsToEnd,
                 .pointMalformed = kSymbolTextPointMalformed,
                 .firstStringNotQuoted = kSymbolTextNotQuoted,
                 .justifyUnknown = kSymbolTextJustifyUnknown,
                 .styleMissing = kSymbolTextStyleMissing,
                 .styleMalformed = kSymbolTextStyleMalformed,
                 .styleUnknown = kSymbolTextStyleUnknown},
              }
};

// Both labels of a pin go through ReadPinLabel, and this set of codes is what keeps their failures
// apart.
struct PinLabelCodes {
  int pointBad;
  int textNotQuoted;
  int styleRefBad;
  int styleUnknown;
};

// The text is a view into the record, so it is copied into the pin before the record goes away.
// textStyle holds the record's number for the style until SettleSymbol.
struct PinLabel {
  Point anchor;
  std::string_view text;
  int textStyle = kNoIndex;
  float rotation = 0;
  bool flipped = false;
  Justification justify = Justification::LowerLeft;
};

// A pin label's justification is one of these exact words in a "(justify ...)" list; the first
// of them in code order that the zone holds counts.
constexpr std::array<std::string_view, 9> kPinJustifyWords{
    "LowerLeft", "LowerCenter", "LowerRight",  "Left",      "Center",
    "Right",     "UpperLeft",   "UpperCenter", "UpperRight"};

// The lowest position in the word list wins, not the first list in the text: "(justify Right)"
// followed by "(justify Left)" compares 5 with 3 and gives Left. An unknown word yields 9, the
// list's size, and so never lowers best; if nothing is recognised the result is LowerLeft.
Justification PinLabelJustification(const FieldReader& zone) {
  static constexpr std::string_view kJustify = "(justify ";
  const std::string_view text = zone.Text();
  std::size_t best = kPinJustifyWords.size();
  for (KeywordHit hit = zone.Match(kJustify); hit.Found(); hit = zone.Match(kJustify, hit.end)) {
    // An unclosed list ends the search but keeps what earlier lists gave.
    const std::size_t close = text.find(')', hit.end);
    if (close == kNotFound) {
      break;
    }
    const std::string_view word = text.substr(hit.end, close - hit.end);
    const auto found = std::find(kPinJustifyWords.begin(), kPinJustifyWords.end(), word);
    best = std::min(best, static_cast<std::size_t>(found - kPinJustifyWords.begin()));
  }
  // Position 3, "Left", is cast from 4, so the words must stay in the order of the Justification
  // enumerators, the first having value 1.
  return best == kPinJustifyWords.size() ? Justification::LowerLeft
                                         : static_cast<Justification>(best + 1);
}

// The designator or name label of a pin, from its zone of the pin text.
FieldResult<PinLabel> ReadPinLabel(const FieldReader& zone,
                                   StyleUses& styles,
                                   const PinLabelCodes& codes) {
  PinLabel label;
  enum { kPoint, kStyle, kRotation, kFlipped, kFields };
  static constexpr KeywordSet<kFields> kKeywords{
      std::array<Keyword, kFields>{"(pt ", "(textStyleRef", "(rotation", "(isFlipped True)"}
  };
  std::array<KeywordHit, kFields> hits;
  // The hits are read back through the enum, so its order and that of the keywords must stay the
  // same.
  zone.MatchEach(kKeywords, hits);
  const auto anchor = zone.Point(hits[kPoint], codes.pointBad, codes.pointBad);
  if (!anchor) {
    return std::unexpected(anchor.error());
  }
  label.anchor = anchor->point;
  // The label's text has no keyword of its own; it is the quoted string looked for from the end of
  // the point, which is why the point is read first.
  const auto text = zone.QuotedFrom(anchor->end, codes.textNotQuoted, codes.textNotQuoted);
  if (!text) {
    return std::unexpected(text.error());
  }
  label.text = text->value;
  // SettleSymbol later uses this number as an index without checking it, so it has to be one that
  // styles handed out.
  const auto style = ReadTextStyleRef(zone, hits[kStyle].at, styles, codes.styleRefBad,
                                      codes.styleRefBad, codes.styleUnknown);
  if (!style) {
    return std::unexpected(style.error());
  }
  label.textStyle = *style;
  const auto rotation =
      zone.Number(kKeywords[kRotation], hits[kRotation], kOptionalField, kPinValueRunsToEnd);
  if (!rotation) {
    return std::unexpected(rotation.error());
  }
  label.rotation = ToFloat(*rotation);
  label.flipped = hits[kFlipped].Found();
  label.justify = PinLabelJustification(zone);
  return label;
}

// Three zones of the pin text hold its own fields, its designator label and its name label: the
// text before "(pinDes", from "(pinDes" to "(pinName", and from "(pinName" on.
ReadStatus ReadPin(const FieldReader& pin,
                   const ParseContext& context,
                   int symbolIndex,
                   Box& box,
                   std::vector<SymbolPin>& pins) {
  const std::string_view text = pin.Text();
  SymbolPin result;
  // The key ties the pin to its symbol, since the pins of many symbols end up in one collection.
  result.key = symbolIndex;
  // The number is searched for in the whole pin text, before the zones are cut.
  const auto pinNum = pin.Integer("(pinNum", kPinNumMissing, kPinValueRunsToEnd);
  if (!pinNum) {
    return pinNum.error();
  }
  result.pinNum = *pinNum;
  const std::size_t desAt = pin.Find("(pinDes");
  if (desAt == kNotFound) {
    return pin.FailMissing(kPinDesMissing);
  }
  const std::size_t nameAt = pin.Find("(pinName");
  if (nameAt == kNotFound) {
    return pin.FailMissing(kPinNameMissing);
  }
  // The zones keep a label's "(pt " or "(rotation" from being taken for the pin's own. The two
  // labels may come in either order: with the designator at 60, the name at 140 and a text of 220,
  // the zones are 0 to 60, 60 to 140 and 140 to 220; with the positions swapped, the name gets 60
  // to 140 and the designator 140 to 220.
  const FieldReader own = pin.Zone(0, std::min(desAt, nameAt));
  const FieldReader desZone = pin.Zone(desAt, desAt < nameAt ? nameAt : text.size());
  const FieldReader nameZone = pin.Zone(nameAt, nameAt < desAt ? desAt : text.size());

  enum { kPoint, kLength, kRotation, kFlipped, kHideDes, kShowName, kFields };
  static constexpr KeywordSet<kFields> kKeywords{
      std::array<Keyword, kFields>{"(pt ", "(pinLength", "(rotation", "(isFlipped True)",
                                   "(dispPinDes False)", "(dispPinName True)"}
  };
  std::array<KeywordHit, kFields> hits;
  own.MatchEach(kKeywords, hits);
  const auto point = own.Point(hits[kPoint], kPinPointBad, kPinPointBad);
  if (!point) {
    return point.error();
  }
  const auto length = own.Length(kKeywords[kLength], hits[kLength], kOptionalField,
                                 kPinValueRunsToEnd, result.pinLength);
  if (!length) {
    return length.error();
  }
  result.pinLength = *length;
  const auto rotation =
      own.Number(kKeywords[kRotation], hits[kRotation], kOptionalField, kPinValueRunsToEnd);
  if (!rotation) {
    return rotation.error();
  }
  result.rotation = ToFloat(*rotation);
  result.flipped = hits[kFlipped].Found();
  // The defaults differ: the designator shows unless it is switched off, the name shows just when
  // it is switched on.
  result.dispPinDes = !hits[kHideDes].Found();
  result.dispPinName = hits[kShowName].Found();
  // The stored position is the far end of the pin, not the point in the record: from (10, 20) with
  // length 5 and rotation 90 it is about (10, 25). The rotation is in degrees, hence the division.
  const double radians = static_cast<double>(result.rotation) / kDegreesPerRadian;
  result.x = point->point.x + result.pinLength * std::cos(radians);
  result.y = point->point.y + result.pinLength * std::sin(radians);
  // Of a pin, just the far end widens the box; the record's point and the label anchors do not.
  box.Include(result.x, result.y);

  const auto des = ReadPinLabel(
      desZone, context.styles,
      {kPinDesPointBad, kPinDesTextNotQuoted, kPinDesStyleRefBad, kPinDesStyleUnknown});
  if (!des) {
    return des.error();
  }
  result.desX = des->anchor.x;
  result.desY = des->anchor.y;
  // An empty designator falls back to the pin number, so pin 7 shows "7".
  result.desText = des->text.empty() ? Sprintf("%i", result.pinNum) : std::string(des->text);
  result.desTextStyle = des->textStyle;
  result.desJustify = des->justify;
  result.desRotation = des->rotation;
  result.desFlipped = des->flipped;

  const auto name = ReadPinLabel(
      nameZone, context.styles,
      {kPinNamePointBad, kPinNameTextNotQuoted, kPinNameStyleRefBad, kPinNameStyleUnknown});
  if (!name) {
    return name.error();
  }
  result.nameX = name->anchor.x;
  result.nameY = name->anchor.y;
  result.nameAsRead = name->text;
  result.nameTextStyle = name->textStyle;
  result.nameJustify = name->justify;
  result.nameRotation = name->rotation;
  result.nameFlipped = name->flipped;
  // An unnamed pin 7 becomes "none_7" and its name is hidden even if the record asks to show it.
  // nameAsRead stays empty, which still tells it from a pin really named that way.
  if (result.nameAsRead.empty()) {
    result.pinName = Sprintf("none_%i", result.pinNum);
    result.dispPinName = false;
  } else {
    result.pinName = result.nameAsRead;
  }
  // Added last, so a pin that fails on the way leaves no half-filled entry.
  pins.push_back(std::move(result));
  return ReadStatus::Accepted();
}

}  // namespace

// Reads the name, then the pins, then the graphics, each stage starting where the one before it
// ended. On failure parsed keeps what was read so far, so the returned status must be passed on to
// settling or applying.
ReadStatus ParseSymbol(std::string_view record,
                       const ParseContext& context,
                       int symbolIndex,
                       ParsedSymbol& parsed) {
  const FieldReader fields(record, context);
  const auto name = fields.QuotedFrom(0, kSymbolNameNotQuoted, kSymbolNameUnclosed);
  if (!name) {
    return name.error();
  }
  Symbol& symbol = parsed.symbol;
  symbol.index = symbolIndex;
  symbol.family = kNoIndex;
  symbol.name = name->value;
  symbol.originalName = OriginalNameAfter(record, name->End(), context.lists);
  symbol.content = SymbolContent::NoPins;
  Box box;

  // Any blank after the keyword: "(pin" may end its line.
  static constexpr Keyword kPin = "(pin ";
  std::size_t position = name->End();
  // The search jumps to the next pin wherever it stands, so other lists between two pins are
  // passed over without touching the content class. The item loop below starts after the last pin.
  for (KeywordHit pinAt = fields.Match(kPin, position); pinAt.Found();
       pinAt = fields.Match(kPin, position)) {
    // Set by the first pin, even if no graphics follow.
    symbol.content = SymbolContent::PinsThenGraphics;
    const auto pin = fields.ListAt(pinAt);
    if (!pin) {
      return fields.FailAt(kPinRunsPastRecord, pinAt.at);
    }
    if (const ReadStatus status = ReadPin(*pin, context, symbol.index, box, parsed.pins);
        !status.Ok()) {
      return status;
    }
    // Counted here because parsed.pins may be a lent collection that already holds the pins of
    // other symbols.
    ++symbol.pinCount;
    position = pinAt.at + pin->Text().size();
  }

  // The graphics follow the pins. A foreign list before them only changes the content class; one
  // after them ends the symbol.
  GraphicTarget target{symbol.index, parsed.graphics, &box};
  bool drawn = false;
  ListCursor items(record, position, context.lists);
  while (const auto item = items.Next()) {
    const std::optional<GraphicKind> kind = ClassifyGraphic(*item, kSymbolRules);
    if (kind) {
      if (const ReadStatus status =
              ReadGraphic(*kind, items.Fields(context), kSymbolRules, context, target);
          !status.Ok()) {
        return status;
      }
      drawn = true;
    } else if (drawn) {
      break;
    } else {
      // With pins, one foreign list before the graphics gives PinsForeignGraphics, and a second
      // one turns that into Other. Without pins the first foreign list already gives Other.
      symbol.content = symbol.content == SymbolContent::PinsThenGraphics
                           ? SymbolContent::PinsForeignGraphics
                           : SymbolContent::Other;
    }
  }
  // The loop also ends when a list does not close within the record, so that case is told apart
  // from a normal end here.
  if (items.RunsPast()) {
    return ReadStatus::Failed(kSymbolItemRunsPastRecord, items.Stop());
  }

  symbol.minX = box.minX;
  symbol.minY = box.minY;
  symbol.maxX = box.maxX;
  symbol.maxY = box.maxY;
  return ReadStatus::Accepted();
}

// Must run once per symbol: a second run would take library indexes for the record's numbers.
// parsed.settled records that it has run, and ApplySymbol checks it. On failure the pins and
// graphics keep the record's numbers, since indexes may be incomplete.
void SettleSymbol(ParsedSymbol& parsed,
                  const ReadStatus& status,
                  const StyleUses& styles,
                  const Library& library) {
  std::vector<int> indexes;
  parsed.settled = styles.Settle(status, library, indexes);
  if (parsed.settled->Ok()) {
    // Starting at pinsStart leaves the pins already in a lent collection alone. If the record's
    // styles 0 and 1 resolve to 12 and 4, a pin holding 1 gets 4.
    for (SymbolPin& pin : std::span(parsed.pins).subspan(parsed.pinsStart)) {
      pin.desTextStyle = indexes[static_cast<std::size_t>(pin.desTextStyle)];
      pin.nameTextStyle = indexes[static_cast<std::size_t>(pin.nameTextStyle)];
    }
    parsed.graphics.ResolveStyles(indexes);
  }
}

ReadStatus ApplySymbol(ParsedSymbol& parsed,
                       const ReadStatus& status,
                       const StyleUses& styles,
                       Library& library,
                       ItemPieces& pieces) {
  if (!parsed.settled) {
    SettleSymbol(parsed, status, styles, library);
  }
  // Returning before the first append is what keeps a failed symbol out of the library and out of
  // pieces.
  if (!parsed.settled->Ok()) {
    return *parsed.settled;
  }
  // Lent items already sit in the library's collections, so adding them to pieces as well would
  // enter them twice.
  if (!parsed.lent) {
    pieces.symbolPins.push_back(std::move(parsed.pins));
    pieces.symbolGraphics.Add(parsed.graphics);
  }
  // The move empties parsed.symbol, so the names are registered from the stored symbol. Its index
  // was fixed at the parse and has to match the place it gets here.
  library.symbols.push_back(std::move(parsed.symbol));
  const Symbol& added = library.symbols.back();
  library.symbolNames.Add(added.name, added.index);
  AddOriginalName(library.symbolOriginalNames, added, added.index);
  return ReadStatus::Accepted();
}

// The parse appends behind the items already there, and pinsStart marks where the symbol's own
// pins begin.
void LendCollections(Library& library, ParsedSymbol& parsed) {
  Lend(library.symbolPins, parsed.pins, parsed.pinsStart);
  Lend(SymbolGraphicCollections(library), parsed.graphics);
  parsed.lent = true;
}

// Clearing lent means a later ApplySymbol would hand parsed's lists to pieces, so a lent symbol is
// applied before this call.
void GiveBackCollections(ParsedSymbol& parsed, bool keepItems, Library& library) {
  GiveBack(parsed.pins, parsed.pinsStart, keepItems, library.symbolPins, &library.keys.symbolPins);
  GiveBack(parsed.graphics, keepItems, SymbolGraphicCollections(library));
  parsed.lent = false;
}

// The new symbol takes the next free index: 3 when the library holds three. A failed parse still
// goes through ApplySymbol, because an unknown style takes precedence over the parse error. The
// log is written in either case, and after a failure the join gets empty pieces.
ReadStatus ReadSymbol(std::string_view record, ReadContext& context) {
  LoneParse lone(context, record);
  ParsedSymbol parsed;
  const ReadStatus status =
      ParseSymbol(record, lone.context, static_cast<int>(context.library.symbols.size()), parsed);
  context.log.Write(lone.log);
  ItemPieces pieces;
  const ReadStatus applied = ApplySymbol(parsed, status, lone.styles, context.library, pieces);
  JoinItemPieces(pieces, context.library);
  return applied;
}

}  // namespace lorventa
