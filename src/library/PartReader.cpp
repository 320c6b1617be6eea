#include "library/PartReader.h"

#include "library/FieldReader.h"
#include "library/GraphicItems.h"
#include "library/Scanner.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lorventa {
namespace {

bool StartsWith(std::string_view text, std::size_t at, std::string_view word) {
  return at <= text.size() && text.substr(at).starts_with(word);
}

// Reads a compDef record into a ParsedPart, stage after stage; where the record fails, the stage
// and what was read before it stay for the apply step, which writes the log lines that one
// reading would have written up to that point.
class PartParser {
 public:
  PartParser(std::string_view record, const ParseContext& context, ParsedPart& parsed)
      : mRecord(record), mFields(record, context), mContext(context), mParsed(parsed) {}

  ReadStatus Parse() {
    const auto name = mFields.QuotedFrom(0, kPartNoName, kPartNoHeader);
    if (!name) {
      return name.error();
    }
    Part& part = mParsed.part;
    part.name = std::string(name->value);
    part.originalName = OriginalNameAfter(mRecord, name->End(), mContext.lists);
    mPosition = mFields.Find("(", name->End());
    if (mPosition == kNotFound) {
      return mFields.FailMissing(kPartNoName);
    }
    using Step = ReadStatus (PartParser::*)();
    constexpr std::pair<ParsedPart::Stage, Step> kSteps[] = {
        {ParsedPart::Stage::Header,  &PartParser::ReadHeader },
        {ParsedPart::Stage::Pins,    &PartParser::ReadPins   },
        {ParsedPart::Stage::Symbols, &PartParser::ReadSymbols},
        {ParsedPart::Stage::Pattern, &PartParser::ReadPattern},
        {ParsedPart::Stage::Attrs,   &PartParser::ReadAttrs  },
    };
    for (const auto& [stage, step] : kSteps) {
      mParsed.reached = stage;
      const ReadStatus status = (this->*step)();
      if (!status.Ok()) {
        return status;
      }
    }
    mParsed.reached = ParsedPart::Stage::Done;
    return ReadStatus::Accepted();
  }

 private:
  // A list of the record that starts at at, cut out; nullopt when it runs past the record.
  std::optional<FieldReader> ListAt(const KeywordHit& at) const { return mFields.ListAt(at); }

  ReadStatus ReadHeader() {
    const KeywordHit at = mFields.Match("(compHeader", mPosition);
    if (!at.Found()) {
      return mFields.FailMissing(kPartNoHeader);
    }
    const auto header = ListAt(at);
    if (!header) {
      return mFields.FailAt(kPartNoHeader, at.at);
    }
    mPosition = at.at + header->Text().size();
    Part& part = mParsed.part;
    const auto numPins = header->Integer("(numPins", kPartNoNumPins, kPartNoNumPins);
    if (!numPins) {
      return numPins.error();
    }
    part.numPins = *numPins;
    const auto numParts = header->Integer("(numParts", kPartNoNumParts, kPartNoNumParts);
    if (!numParts) {
      return numParts.error();
    }
    part.numParts = *numParts;
    const auto prefix = header->Name("(refDesPrefix", kPartNoRefDesPrefix, kPartNoRefDesPrefix);
    if (!prefix) {
      return prefix.error();
    }
    part.refDesPrefix = std::string((*prefix)->value);
    return ReadStatus::Accepted();
  }

  ReadStatus ReadPins() {
    // "(compPin" without the blank also matches "(compPinRef"; the check is as loose as that.
    if (mParsed.part.numPins != 0 && mFields.Find("(compPin", mPosition) == kNotFound) {
      return mFields.FailMissing(kPartNoCompPin);
    }
    // Any blank after the keyword: a compPin may break its line there.
    constexpr Keyword kPin = "(compPin ";
    for (KeywordHit at = mFields.Match(kPin, mPosition); at.Found();
         at = mFields.Match(kPin, mPosition)) {
      const auto pin = ListAt(at);
      if (!pin) {
        return mFields.FailAt(kPartPinTruncated, at.at);
      }
      mPosition = at.at + pin->Text().size();
      const ReadStatus status = ReadPin(*pin);
      if (!status.Ok()) {
        return status;
      }
    }
    return ReadStatus::Accepted();
  }

  ReadStatus ReadPin(const FieldReader& pin) {
    PartPin partPin;
    partPin.key = mParsed.part.index;
    const auto des = pin.NameAt(std::string_view("(compPin").size(), kPartPinTruncated);
    if (!des) {
      return des.error();
    }
    partPin.pinDes = std::string(des->value);

    // Every field is looked for from the pin's start, all in one walk over its lists.
    enum { kName, kPartNum, kSymPinNum, kGateEq, kPinEq, kType, kFields };
    static constexpr KeywordSet<kFields> kKeywords{
        std::array<Keyword, kFields>{"(pinName", "(partNum", "(symPinNum", "(gateEq", "(pinEq",
                                     "(pinType"}
    };
    std::array<KeywordHit, kFields> hits;
    pin.MatchEach(kKeywords, hits);

    const auto pinName = pin.Name(hits[kName], kOptionalField, kPartPinTruncated);
    if (!pinName) {
      return pinName.error();
    }
    if (*pinName) {
      partPin.pinName = std::string((*pinName)->value);
      partPin.pinNameAsRead = partPin.pinName;
    }

    struct Field {
      int field;
      int missing;
      int* target;
    };
    const Field fields[] = {
        {kPartNum,   kPartPinNoPartNum,   &partPin.partNum  },
        {kSymPinNum, kPartPinNoSymPinNum, &partPin.symPinNum},
        {kGateEq,    kPartPinNoGateEq,    &partPin.gateEq   },
        {kPinEq,     kPartPinNoPinEq,     &partPin.pinEq    },
    };
    for (const Field& field : fields) {
      const auto at = static_cast<std::size_t>(field.field);
      const auto value = pin.Integer(kKeywords[at], hits[at], field.missing, kPartPinTruncated);
      if (!value) {
        return value.error();
      }
      *field.target = *value;
    }
    if (partPin.partNum == 0) {
      partPin.gateEq = 0;
    }

    const auto pinType =
        pin.Value(kKeywords[kType], hits[kType], kOptionalField, kPartPinTruncated);
    if (!pinType) {
      return pinType.error();
    }
    if (*pinType) {
      partPin.pinType = std::string(**pinType);
    }

    const int index = static_cast<int>(mParsed.pins.size());
    mParsed.pinDes.push_back({des->value, index});
    mParsed.pins.push_back(std::move(partPin));
    return ReadStatus::Accepted();
  }

  ReadStatus ReadSymbols() {
    constexpr Keyword kAttached = "(attachedSymbol";
    for (KeywordHit at = mFields.Match(kAttached, mPosition); at.Found();
         at = mFields.Match(kAttached, mPosition)) {
      const auto list = ListAt(at);
      if (!list) {
        return mFields.FailAt(kPartSymbolTruncated, at.at);
      }
      mPosition = at.at + list->Text().size();
      const ReadStatus status = ReadAttachedSymbol(*list);
      if (!status.Ok()) {
        return status;
      }
    }
    return ReadStatus::Accepted();
  }

  ReadStatus ReadAttachedSymbol(const FieldReader& list) {
    // The gate is the entry's first list; an entry without it attaches nothing.
    const auto gate = list.Value("attachedSymbol (partNum", kOptionalField, kPartSymbolTruncated);
    if (!gate) {
      return gate.error();
    }
    if (!*gate) {
      return ReadStatus::Accepted();
    }
    ParsedPart::AttachedSymbol entry;
    entry.gate = TruncateToInt(list.NumberIn(**gate, "partNum"));
    const auto name = list.Name("(symbolName", kPartSymbolNoName, kPartSymbolNoName);
    if (!name) {
      return name.error();
    }
    entry.name = (*name)->value;
    // P-CAD always writes the alternative; an entry without one is its Normal form, an entry
    // with a word we do not know fills no slot.
    if (list.Contains("altType Normal")) {
      entry.slot = kNormalSymbol;
    } else if (list.Contains("altType IEEE")) {
      entry.slot = kIeeeSymbol;
    } else if (list.Contains("altType DeMorgan")) {
      entry.slot = kDeMorganSymbol;
    } else if (!list.Contains("altType")) {
      entry.slot = kNormalSymbol;
    }
    mParsed.symbols.push_back(entry);
    return ReadStatus::Accepted();
  }

  ReadStatus ReadPattern() {
    constexpr std::string_view kPatternName = "(patternName";
    const std::size_t nameAt = mFields.Find(kPatternName, mPosition);
    if (nameAt == kNotFound) {
      return ReadStatus::Accepted();
    }
    // The attachedPattern list is the one that holds the patternName; in a P-CAD file it is the
    // next list after the symbols.
    std::size_t open = mPosition;
    std::string_view text;
    for (;;) {
      open = mFields.Find("(", open);
      if (open == kNotFound) {
        return mFields.FailAt(kPartPatternTruncated, nameAt);
      }
      const std::size_t length = BalancedListLength(mRecord, open, mContext.lists);
      if (length == kNotFound) {
        return mFields.FailAt(kPartPatternTruncated, open);
      }
      if (open + length > nameAt) {
        text = mRecord.substr(open, length);
        break;
      }
      open += length;
    }
    mPosition = open + text.size();
    const FieldReader list(text, mContext);

    const auto name = list.NameAt(nameAt - open + kPatternName.size(), kPartPatternTruncated);
    if (!name) {
      return name.error();
    }
    mParsed.pattern = ParsedPart::Pattern::Named;
    mParsed.patternName = name->value;
    const auto numPads = list.Integer("(numPads", kPartNoNumPads, kPartPadMapTruncated);
    if (!numPads) {
      return numPads.error();
    }
    mParsed.pattern = ParsedPart::Pattern::Counted;
    mParsed.declaredPads = *numPads;
    return ReadPadMap(list);
  }

  ReadStatus ReadPadMap(const FieldReader& list) {
    constexpr std::string_view kPadNum = "(padNum";
    constexpr std::string_view kPinRef = "(compPinRef";
    const std::string_view text = list.Text();
    std::size_t position = list.Find(kPadNum);
    if (position == kNotFound) {
      return mParsed.declaredPads != 0 ? list.FailMissing(kPartNoPadNum) : ReadStatus::Accepted();
    }
    mParsed.pattern = ParsedPart::Pattern::Mapped;
    for (;;) {
      const std::size_t padAt = list.Find("(", position);
      if (padAt == kNotFound) {
        break;
      }
      if (!StartsWith(text, padAt, kPadNum)) {
        return list.FailAt(kPartPadMapNoPadNum, padAt);
      }
      const std::size_t padLength = BalancedListLength(text, padAt, mContext.lists);
      if (padLength == kNotFound) {
        return list.FailAt(kPartPadMapTruncated, padAt);
      }
      const auto padNum = list.Zone(padAt, padAt + padLength)
                              .Integer(kPadNum, kPartPadMapNoPadNum, kPartPadMapTruncated);
      if (!padNum) {
        return padNum.error();
      }
      position = padAt + padLength;
      const std::size_t refAt = list.Find("(", position);
      if (refAt == kNotFound) {
        return list.FailMissing(kPartPadMapNoCompPinRef);
      }
      if (!StartsWith(text, refAt, kPinRef)) {
        return list.FailAt(kPartPadMapNoCompPinRef, refAt);
      }
      const std::size_t refLength = BalancedListLength(text, refAt, mContext.lists);
      if (refLength == kNotFound) {
        return list.FailAt(kPartPadMapTruncated, refAt);
      }
      const auto des =
          list.Zone(refAt, refAt + refLength).NameAt(kPinRef.size(), kPartPadMapTruncated);
      if (!des) {
        return des.error();
      }
      position = refAt + refLength;
      mParsed.padMap.push_back({*padNum, des->value});
    }
    return ReadStatus::Accepted();
  }

  ReadStatus ReadAttrs() {
    constexpr Keyword kAttr = "(attr";
    for (KeywordHit at = mFields.Match(kAttr, mPosition); at.Found();
         at = mFields.Match(kAttr, mPosition)) {
      const auto list = ListAt(at);
      if (!list) {
        return mFields.FailAt(kPartAttrTruncated, at.at);
      }
      mPosition = at.at + list->Text().size();
      const ReadStatus status = ReadAttr(*list);
      if (!status.Ok()) {
        return status;
      }
    }
    return ReadStatus::Accepted();
  }

  ReadStatus ReadAttr(const FieldReader& fields) {
    Attr attr;
    attr.key = mParsed.part.index;
    const auto name = fields.QuotedFrom(0, kPartAttrBadName, kPartAttrBadName);
    if (!name) {
      return name.error();
    }
    attr.name = std::string(name->value);
    const auto value = fields.QuotedFrom(name->End(), kPartAttrBadValue, kPartAttrBadValue);
    if (!value) {
      return value.error();
    }
    attr.value = std::string(value->value);

    const auto point = fields.OptionalPoint("(pt", value->End(), kPartAttrBadPoint);
    if (!point) {
      return point.error();
    }
    if (*point) {
      attr.x = (*point)->point.x;
      attr.y = (*point)->point.y;
    }

    // The word is checked, but a component attribute is always anchored LowerLeft: that is how
    // every target has been fed from these libraries.
    const auto justify = fields.Value("(justify", kOptionalField, kPartAttrBadJustify);
    if (!justify) {
      return justify.error();
    }
    if (*justify && !JustificationFromWord(**justify)) {
      return fields.FailAt(kPartAttrBadJustify, fields.Find("(justify"));
    }
    attr.justify = Justification::LowerLeft;

    const auto style = ReadTextStyleRef(fields, mContext.styles, kPartAttrNoTextStyle,
                                        kPartAttrBadTextStyle, kPartAttrUnknownTextStyle);
    if (!style) {
      return style.error();
    }
    attr.textStyle = *style;
    attr.visible = false;
    attr.flipped = false;
    attr.rotation = 0;
    mParsed.attrs.push_back(std::move(attr));
    return ReadStatus::Accepted();
  }

  std::string_view mRecord;
  FieldReader mFields;
  const ParseContext& mContext;
  ParsedPart& mParsed;
  std::size_t mPosition = 0;  // the running position: lists are looked for from here on
};

// The cross-checks of a parsed part against the symbols and cells applied before it, with their
// log lines, in the order one reading of the record meets them.
class PartApplier {
 public:
  PartApplier(ParsedPart& parsed, const Library& library, const ItemPieces& pieces, PendingLog& log)
      : mParsed(parsed), mPart(parsed.part), mLibrary(library), mPieces(pieces), mLog(log) {}

  // The stages the parse passed, and what it read of the stage it ended in.
  void Apply() {
    using Stage = ParsedPart::Stage;
    if (!Passed(Stage::Header)) {
      return;
    }
    if (mPart.refDesPrefix.empty()) {
      mLog.LogMessage(
          "%i:\tВ описании компонента \"%s\" поле RefDes пустое! При экспорте будет "
          "использоваться значение \"BLANK\"\r\n",
          mPart.name);
      mPart.refDesPrefix = "BLANK";
    }
    if (!Passed(Stage::Pins)) {
      return;
    }
    const int count = static_cast<int>(mParsed.pins.size() - mParsed.pinsStart);
    if (count != mPart.numPins) {
      mLog.LogMessage(
          "%i:\tОбъявленное для компонента \"%s\" количество пинов (%i) не соответствует "
          "реальному (%i). Значение откорректировано.\r\n",
          mPart.name, mPart.numPins, count);
      mPart.numPins = count;
    }
    if (!Reached(Stage::Symbols)) {
      return;
    }
    for (const ParsedPart::AttachedSymbol& entry : mParsed.symbols) {
      AttachSymbol(entry);
    }
    if (!Passed(Stage::Symbols)) {
      return;
    }
    ApplyPattern();
  }

 private:
  bool Reached(ParsedPart::Stage stage) const { return mParsed.reached >= stage; }
  bool Passed(ParsedPart::Stage stage) const { return mParsed.reached > stage; }

  void AttachSymbol(const ParsedPart::AttachedSymbol& entry) {
    const int symbol = FindSymbol(mLibrary, entry.name);
    if (symbol == kNoIndex) {
      mLog.LogMessage("%i:\tНе найден символ \"%s\", на который ссылается компонент \"%s\".\r\n",
                      entry.name, mPart.name);
      return;
    }
    if (entry.slot < 0) {
      return;
    }
    // A part has a few gates and tens of pins: looking at every pin costs less than a map.
    for (PartPin& pin : std::span(mParsed.pins).subspan(mParsed.pinsStart)) {
      if (pin.partNum == entry.gate) {
        pin.symbolRefs[entry.slot] = symbol;
      }
    }
  }

  void ApplyPattern() {
    mPart.cell = kNoIndex;
    mPart.numPads = 0;
    if (mParsed.pattern == ParsedPart::Pattern::None) {
      return;
    }
    mPart.cell = FindCell(mLibrary, mParsed.patternName);
    if (mPart.cell == kNoIndex) {
      mLog.LogMessage("%i:\tНе найден корпус \"%s\", на который ссылается компонент \"%s\".\r\n",
                      mParsed.patternName, mPart.name);
    }
    if (mParsed.pattern == ParsedPart::Pattern::Named) {
      return;
    }
    mPart.numPads = mParsed.declaredPads;
    if (mParsed.pattern == ParsedPart::Pattern::Counted) {
      return;
    }
    IndexCellPads();
    GroupPinsByDes();
    for (const auto& [padNum, des] : mParsed.padMap) {
      MapPad(padNum, des);
    }
    if (!Passed(ParsedPart::Stage::Pattern)) {
      return;
    }
    ApplyPendingPadNumbers();
    const int pairs = static_cast<int>(mParsed.padMap.size());
    if (pairs != mPart.numPads) {
      mLog.LogMessage(
          "%i:\tОбъявленное для компонента \"%s\" количество КП (%i) не соответствует "
          "реальному (%i). Значение откорректировано.\r\n",
          mPart.name, mPart.numPads, pairs);
      mPart.numPads = pairs;
    }
  }

  // The pads of the cell's first graphic's multi-layer, by pad number: the first pad of each
  // number, and the first after it whose designator differs from the first's. One cell reader
  // appends all pads of a cell graphic by graphic and cells follow in index order, so the cell's
  // pads are in key order and the pads of one key are one run found by binary search.
  void IndexCellPads() {
    if (mPart.cell == kNoIndex) {
      return;
    }
    const Cell& cell = mLibrary.cells[static_cast<std::size_t>(mPart.cell)];
    if (cell.graphics.empty()) {
      return;
    }
    const ItemKey key = LayerKey::For(mPart.cell, 0, kPadLayer);
    mCellPads = mPieces.PadsOfCell(mLibrary, mPart.cell);
    const std::span<const PadInstance> pads = mCellPads;
    const auto first =
        std::lower_bound(pads.begin(), pads.end(), key,
                         [](const PadInstance& pad, ItemKey k) { return pad.key < k; });
    const auto last = std::upper_bound(
        first, pads.end(), key, [](ItemKey k, const PadInstance& pad) { return k < pad.key; });
    // By number, each number's pads in their order: one sort instead of a map node per pad.
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(last - first));
    for (auto pad = first; pad != last; ++pad) {
      order.push_back(static_cast<int>(pad - pads.begin()));
    }
    const auto padAt = [&pads](int index) -> const PadInstance& {
      return pads[static_cast<std::size_t>(index)];
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return padAt(a).padNum < padAt(b).padNum; });
    mPads.reserve(order.size());
    for (const int index : order) {
      const PadInstance& pad = padAt(index);
      if (mPads.empty() || mPads.back().padNum != pad.padNum) {
        mPads.push_back({pad.padNum, index, kNoIndex});
      } else if (PadsOfNumber& entry = mPads.back();
                 entry.other == kNoIndex && pad.pinDes != padAt(entry.first).pinDes) {
        entry.other = index;
      }
    }
  }

  // The first pad of this number whose designator is not des; nullptr when there is none.
  const PadInstance* PadNamedOtherThan(int padNum, std::string_view des) const {
    const auto found =
        std::lower_bound(mPads.begin(), mPads.end(), padNum,
                         [](const PadsOfNumber& entry, int n) { return entry.padNum < n; });
    if (found == mPads.end() || found->padNum != padNum) {
      return nullptr;
    }
    const PadInstance& first = mCellPads[static_cast<std::size_t>(found->first)];
    if (first.pinDes != des) {
      return &first;
    }
    // Every pad before `other` carries the first's designator, which is des.
    return found->other == kNoIndex ? nullptr : &mCellPads[static_cast<std::size_t>(found->other)];
  }

  // Every unreplaced pin of designator des takes the pad number; but when a pad of that number
  // carries another designator in the cell, only the first unreplaced pin takes it, together
  // with that designator. Replaced pins are therefore always the first ones of their designator,
  // and the pad number of all the others is set once, after the whole map (linear in its size
  // however often a pair repeats).
  void MapPad(int padNum, std::string_view des) {
    const auto found = std::lower_bound(
        mPinsOfDes.begin(), mPinsOfDes.end(), des,
        [this](const PinsOfDes& pins, std::string_view d) { return DesOf(pins) < d; });
    if (found == mPinsOfDes.end() || DesOf(*found) != des) {
      return;
    }
    PinsOfDes& pins = *found;
    if (pins.firstUnreplaced == pins.end) {
      return;
    }
    const PadInstance* pad = PadNamedOtherThan(padNum, des);
    if (pad == nullptr) {
      pins.pendingPadNum = padNum;
      return;
    }
    PartPin& pin = mParsed.pins[static_cast<std::size_t>(mParsed.pinDes[pins.firstUnreplaced].pin)];
    ++pins.firstUnreplaced;
    mLog.LogMessage(
        "%i:\tЗаменено имя КП \"%s\" у компонента \"%s\" на прописанное в корпусе \"%s\" - "
        "\"%s\".\r\n",
        des, mPart.name, mLibrary.cells[static_cast<std::size_t>(mPart.cell)].name, pad->pinDes);
    pin.padNum = padNum;
    pin.pinDes = pad->pinDes;
    pin.desReplaced = true;
  }

  void ApplyPendingPadNumbers() {
    for (const PinsOfDes& pins : mPinsOfDes) {
      if (!pins.pendingPadNum) {
        continue;
      }
      for (std::size_t i = pins.firstUnreplaced; i < pins.end; ++i) {
        mParsed.pins[static_cast<std::size_t>(mParsed.pinDes[i].pin)].padNum = *pins.pendingPadNum;
      }
    }
  }

  // The pins of one designator: a run [begin, end) of the part's pinDes, grouped by designator
  // and in pin order within each; those before firstUnreplaced have taken a pad's designator.
  struct PinsOfDes {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t firstUnreplaced = 0;
    std::optional<int> pendingPadNum;  // for every pin from firstUnreplaced on
  };

  std::string_view DesOf(const PinsOfDes& pins) const { return mParsed.pinDes[pins.begin].des; }

  // One stable sort instead of a map node and a list per designator.
  void GroupPinsByDes() {
    std::vector<ParsedPart::PinDes>& pinDes = mParsed.pinDes;
    std::stable_sort(
        pinDes.begin(), pinDes.end(),
        [](const ParsedPart::PinDes& a, const ParsedPart::PinDes& b) { return a.des < b.des; });
    for (std::size_t i = 0; i < pinDes.size(); ++i) {
      if (mPinsOfDes.empty() || pinDes[i].des != DesOf(mPinsOfDes.back())) {
        mPinsOfDes.push_back({i, i, i, std::nullopt});
      }
      mPinsOfDes.back().end = i + 1;
    }
  }

  struct PadsOfNumber {
    int padNum = 0;
    int first = kNoIndex;
    int other = kNoIndex;  // the first whose designator differs from first's
  };

  ParsedPart& mParsed;
  Part& mPart;
  const Library& mLibrary;
  const ItemPieces& mPieces;
  PendingLog& mLog;
  std::span<const PadInstance> mCellPads;  // the pads mPads indexes
  std::vector<PadsOfNumber> mPads;         // ascending by padNum
  std::vector<PinsOfDes> mPinsOfDes;       // ascending by designator
};

}  // namespace

ReadStatus ParsePart(std::string_view record,
                     const ParseContext& context,
                     int partIndex,
                     ParsedPart& parsed) {
  parsed.part.index = partIndex;
  return PartParser(record, context, parsed).Parse();
}

void SettlePart(ParsedPart& parsed,
                const ReadStatus& status,
                const StyleUses& styles,
                const Library& library,
                const ItemPieces& pieces) {
  PartApplier(parsed, library, pieces, parsed.checks).Apply();
  // Only attributes name styles, and they are the last part of the record.
  std::vector<int> indexes;
  parsed.settled = styles.Settle(status, library, indexes);
  if (parsed.settled->Ok()) {
    for (Attr& attr : std::span(parsed.attrs).subspan(parsed.attrsStart)) {
      attr.textStyle = indexes[static_cast<std::size_t>(attr.textStyle)];
    }
  }
}

ReadStatus ApplyPart(ParsedPart& parsed,
                     const ReadStatus& status,
                     const StyleUses& styles,
                     Library& library,
                     ItemPieces& pieces,
                     MessageLog& log) {
  if (!parsed.settled) {
    SettlePart(parsed, status, styles, library, pieces);
  }
  log.Write(parsed.checks);
  if (!parsed.settled->Ok()) {
    return *parsed.settled;
  }
  if (!parsed.lent) {
    pieces.partPins.push_back(std::move(parsed.pins));
    pieces.partAttrs.push_back(std::move(parsed.attrs));
  }
  library.parts.push_back(std::move(parsed.part));
  return ReadStatus::Accepted();
}

void LendCollections(Library& library, ParsedPart& parsed) {
  Lend(library.partPins, parsed.pins, parsed.pinsStart);
  Lend(library.partAttrs, parsed.attrs, parsed.attrsStart);
  parsed.lent = true;
}

void GiveBackCollections(ParsedPart& parsed, bool keepItems, Library& library) {
  GiveBack(parsed.pins, parsed.pinsStart, keepItems, library.partPins, &library.keys.partPins);
  GiveBack(parsed.attrs, parsed.attrsStart, keepItems, library.partAttrs, &library.keys.partAttrs);
  parsed.lent = false;
}

ReadStatus ReadPart(std::string_view record, ReadContext& context) {
  LoneParse lone(context, record);
  ParsedPart parsed;
  const ReadStatus status =
      ParsePart(record, lone.context, static_cast<int>(context.library.parts.size()), parsed);
  context.log.Write(lone.log);
  ItemPieces pieces;
  const ReadStatus applied =
      ApplyPart(parsed, status, lone.styles, context.library, pieces, context.log);
  JoinItemPieces(pieces, context.library);
  return applied;
}

}  // namespace lorventa
