#include "library/PartReader.h"

#include "library/FieldReader.h"
#include "library/GraphicItems.h"
#include "library/Scanner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lorventa {
namespace {

constexpr std::size_t kNpos = std::string_view::npos;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool StartsWith(std::string_view text, std::size_t at, std::string_view word) {
  return at <= text.size() && text.substr(at).starts_with(word);
}

// A name after its keyword: the quoted text, or, for hand-edited files that drop the quotes, the
// bare word up to the next blank or ")".
struct Name {
  bool ok = false;  // false: an opening quote without its closing quote
  std::string_view value;
  std::size_t end = 0;  // index just past the name
};

Name NameAt(std::string_view text, std::size_t from) {
  Name name;
  std::size_t i = std::min(from, text.size());
  while (i < text.size() && IsBlank(text[i])) {
    ++i;
  }
  if (i < text.size() && text[i] == '"') {
    const std::size_t after = SkipQuoted(text, i);
    if (after == kNpos) {
      return name;
    }
    name.ok = true;
    name.value = text.substr(i + 1, after - i - 2);
    name.end = after;
    return name;
  }
  std::size_t end = i;
  while (end < text.size() && !IsBlank(text[end]) && text[end] != ')') {
    ++end;
  }
  name.ok = true;
  name.value = text.substr(i, end - i);
  name.end = end;
  return name;
}

// The integer after a keyword that starts at keywordAt; nullopt when no ")" closes it.
std::optional<int> IntAfter(std::string_view text,
                            std::size_t keywordAt,
                            std::string_view keyword) {
  const auto value = ValueAt(text, keywordAt + keyword.size());
  if (!value) {
    return std::nullopt;
  }
  return TruncateToInt(ParseNumber(*value));
}

class PartReader {
 public:
  PartReader(std::string_view record, ReadContext& context)
      : mRecord(record),
        mContext(context),
        mLibrary(context.library),
        mPinBegin(context.library.partPins.size()),
        mAttrBegin(context.library.partAttrs.size()) {
    mPart.index = static_cast<int>(mLibrary.parts.size());
  }

  ReadStatus Read() {
    const ReadStatus status = ReadAll();
    if (status.Ok()) {
      mLibrary.parts.push_back(std::move(mPart));
    } else {
      mLibrary.partPins.resize(mPinBegin);
      mLibrary.partAttrs.resize(mAttrBegin);
    }
    return status;
  }

 private:
  ReadStatus Fail(int code, std::size_t offset) const {
    return ReadStatus::Failed(code, mRecord.data() + std::min(offset, mRecord.size()));
  }
  // offset of a position inside a sub-view of the record
  std::size_t OffsetOf(std::string_view part, std::size_t at) const {
    return static_cast<std::size_t>(part.data() - mRecord.data()) + at;
  }

  ReadStatus ReadAll() {
    const Quoted name = FindQuoted(mRecord);
    if (name.status == QuoteStatus::NoOpeningQuote) {
      return Fail(kPartNoName, 0);
    }
    if (name.status == QuoteStatus::NoClosingQuote) {
      return Fail(kPartNoHeader, name.begin);
    }
    mPart.name = std::string(name.value);
    mPosition = FindOutsideQuotes(mRecord, "(", name.End());
    if (mPosition == kNpos) {
      return Fail(kPartNoName, mRecord.size());
    }
    for (auto step : {&PartReader::ReadHeader, &PartReader::ReadPins, &PartReader::ReadSymbols,
                      &PartReader::ReadPattern, &PartReader::ReadAttrs}) {
      const ReadStatus status = (this->*step)();
      if (!status.Ok()) {
        return status;
      }
    }
    return ReadStatus::Accepted();
  }

  ReadStatus ReadHeader() {
    const std::size_t at = FindOutsideQuotes(mRecord, "(compHeader", mPosition);
    if (at == kNpos) {
      return Fail(kPartNoHeader, mPosition);
    }
    const auto header = BalancedList(mRecord, at, mContext.lists);
    if (!header) {
      return Fail(kPartNoHeader, at);
    }
    mPosition = at + header->size();

    const std::size_t numPinsAt = FindOutsideQuotes(*header, "(numPins");
    const auto numPins =
        numPinsAt == kNpos ? std::nullopt : IntAfter(*header, numPinsAt, "(numPins");
    if (!numPins) {
      return Fail(kPartNoNumPins, OffsetOf(*header, numPinsAt == kNpos ? 0 : numPinsAt));
    }
    mPart.numPins = *numPins;
    const std::size_t numPartsAt = FindOutsideQuotes(*header, "(numParts");
    const auto numParts =
        numPartsAt == kNpos ? std::nullopt : IntAfter(*header, numPartsAt, "(numParts");
    if (!numParts) {
      return Fail(kPartNoNumParts, OffsetOf(*header, numPartsAt == kNpos ? 0 : numPartsAt));
    }
    mPart.numParts = *numParts;

    constexpr std::string_view kPrefix = "(refDesPrefix";
    const std::size_t prefixAt = FindOutsideQuotes(*header, kPrefix);
    if (prefixAt == kNpos) {
      return Fail(kPartNoRefDesPrefix, OffsetOf(*header, 0));
    }
    const Name prefix = NameAt(*header, prefixAt + kPrefix.size());
    if (!prefix.ok) {
      return Fail(kPartNoRefDesPrefix, OffsetOf(*header, prefixAt));
    }
    mPart.refDesPrefix = std::string(prefix.value);
    if (mPart.refDesPrefix.empty()) {
      mContext.log.LogMessage(
          "%i:\tВ описании компонента \"%s\" поле RefDes пустое! При экспорте будет "
          "использоваться значение \"BLANK\"\r\n",
          mPart.name);
      mPart.refDesPrefix = "BLANK";
    }
    return ReadStatus::Accepted();
  }

  ReadStatus ReadPins() {
    // "(compPin" without the blank also matches "(compPinRef"; the check is as loose as that.
    if (mPart.numPins != 0 && FindOutsideQuotes(mRecord, "(compPin", mPosition) == kNpos) {
      return Fail(kPartNoCompPin, mPosition);
    }
    constexpr std::string_view kPin = "(compPin ";
    int count = 0;
    for (std::size_t at = FindOutsideQuotes(mRecord, kPin, mPosition); at != kNpos;
         at = FindOutsideQuotes(mRecord, kPin, mPosition)) {
      const auto list = BalancedList(mRecord, at, mContext.lists);
      if (!list) {
        return Fail(kPartPinTruncated, at);
      }
      mPosition = at + list->size();
      const ReadStatus status = ReadPin(*list);
      if (!status.Ok()) {
        return status;
      }
      ++count;
    }
    if (count != mPart.numPins) {
      mContext.log.LogMessage(
          "%i:\tОбъявленное для компонента \"%s\" количество пинов (%i) не соответствует "
          "реальному (%i). Значение откорректировано.\r\n",
          mPart.name, mPart.numPins, count);
      mPart.numPins = count;
    }
    return ReadStatus::Accepted();
  }

  ReadStatus ReadPin(std::string_view pin) {
    PartPin partPin;
    partPin.key = mPart.index;
    const Name des = NameAt(pin, std::string_view("(compPin").size());
    if (!des.ok) {
      return Fail(kPartPinTruncated, OffsetOf(pin, 0));
    }
    partPin.pinDes = std::string(des.value);

    constexpr std::string_view kPinName = "(pinName";
    if (const std::size_t at = FindOutsideQuotes(pin, kPinName); at != kNpos) {
      const Name pinName = NameAt(pin, at + kPinName.size());
      if (!pinName.ok) {
        return Fail(kPartPinTruncated, OffsetOf(pin, at));
      }
      partPin.pinName = std::string(pinName.value);
      partPin.pinNameAsRead = partPin.pinName;
    }

    struct Field {
      std::string_view keyword;
      int missing;
      int* target;
    };
    const Field fields[] = {
        {"(partNum",   kPartPinNoPartNum,   &partPin.partNum  },
        {"(symPinNum", kPartPinNoSymPinNum, &partPin.symPinNum},
        {"(gateEq",    kPartPinNoGateEq,    &partPin.gateEq   },
        {"(pinEq",     kPartPinNoPinEq,     &partPin.pinEq    },
    };
    for (const Field& field : fields) {
      const std::size_t at = FindOutsideQuotes(pin, field.keyword);
      if (at == kNpos) {
        return Fail(field.missing, OffsetOf(pin, 0));
      }
      const auto value = IntAfter(pin, at, field.keyword);
      if (!value) {
        return Fail(kPartPinTruncated, OffsetOf(pin, at));
      }
      *field.target = *value;
    }
    if (partPin.partNum == 0) {
      partPin.gateEq = 0;
    }

    constexpr std::string_view kPinType = "(pinType";
    if (const std::size_t at = FindOutsideQuotes(pin, kPinType); at != kNpos) {
      const auto value = ValueAt(pin, at + kPinType.size());
      if (!value) {
        return Fail(kPartPinTruncated, OffsetOf(pin, at));
      }
      partPin.pinType = std::string(*value);
    }

    const int index = static_cast<int>(mLibrary.partPins.size());
    mPinsByDes[des.value].push_back(index);
    mPinsByGate[partPin.partNum].push_back(index);
    mLibrary.partPins.push_back(std::move(partPin));
    return ReadStatus::Accepted();
  }

  ReadStatus ReadSymbols() {
    constexpr std::string_view kAttached = "(attachedSymbol";
    for (std::size_t at = FindOutsideQuotes(mRecord, kAttached, mPosition); at != kNpos;
         at = FindOutsideQuotes(mRecord, kAttached, mPosition)) {
      const auto list = BalancedList(mRecord, at, mContext.lists);
      if (!list) {
        return Fail(kPartSymbolTruncated, at);
      }
      mPosition = at + list->size();
      const ReadStatus status = ReadAttachedSymbol(*list);
      if (!status.Ok()) {
        return status;
      }
    }
    return ReadStatus::Accepted();
  }

  ReadStatus ReadAttachedSymbol(std::string_view list) {
    constexpr std::string_view kGate = "attachedSymbol (partNum";
    const std::size_t gateAt = FindOutsideQuotes(list, kGate);
    if (gateAt == kNpos) {
      return ReadStatus::Accepted();  // an entry without its gate attaches nothing
    }
    const auto gate = IntAfter(list, gateAt, kGate);
    if (!gate) {
      return Fail(kPartSymbolTruncated, OffsetOf(list, gateAt));
    }
    constexpr std::string_view kSymbolName = "(symbolName";
    const std::size_t nameAt = FindOutsideQuotes(list, kSymbolName);
    if (nameAt == kNpos) {
      return Fail(kPartSymbolNoName, OffsetOf(list, 0));
    }
    const Name name = NameAt(list, nameAt + kSymbolName.size());
    if (!name.ok) {
      return Fail(kPartSymbolNoName, OffsetOf(list, nameAt));
    }
    const int symbol = mLibrary.symbolNames.Find(name.value);
    if (symbol == kNoIndex) {
      mContext.log.LogMessage(
          "%i:\tНе найден символ \"%s\", на который ссылается компонент \"%s\".\r\n", name.value,
          mPart.name);
      return ReadStatus::Accepted();
    }
    // P-CAD always writes the alternative; an entry without one is its Normal form, an entry
    // with a word we do not know fills no slot.
    int slot = -1;
    if (FindOutsideQuotes(list, "altType Normal") != kNpos) {
      slot = kNormalSymbol;
    } else if (FindOutsideQuotes(list, "altType IEEE") != kNpos) {
      slot = kIeeeSymbol;
    } else if (FindOutsideQuotes(list, "altType DeMorgan") != kNpos) {
      slot = kDeMorganSymbol;
    } else if (FindOutsideQuotes(list, "altType") == kNpos) {
      slot = kNormalSymbol;
    }
    if (slot < 0) {
      return ReadStatus::Accepted();
    }
    if (const auto pins = mPinsByGate.find(*gate); pins != mPinsByGate.end()) {
      for (const int pin : pins->second) {
        mLibrary.partPins[pin].symbolRefs[slot] = symbol;
      }
    }
    return ReadStatus::Accepted();
  }

  ReadStatus ReadPattern() {
    mPart.cell = kNoIndex;
    mPart.numPads = 0;
    const std::size_t nameAt = FindOutsideQuotes(mRecord, "(patternName", mPosition);
    if (nameAt == kNpos) {
      return ReadStatus::Accepted();
    }
    // The attachedPattern list is the one that holds the patternName; in a P-CAD file it is the
    // next list after the symbols.
    std::size_t open = mPosition;
    std::string_view list;
    for (;;) {
      open = FindOutsideQuotes(mRecord, "(", open);
      if (open == kNpos) {
        return Fail(kPartPatternTruncated, nameAt);
      }
      const std::size_t length = BalancedListLength(mRecord, open, mContext.lists);
      if (length == kNpos) {
        return Fail(kPartPatternTruncated, open);
      }
      if (open + length > nameAt) {
        list = mRecord.substr(open, length);
        break;
      }
      open += length;
    }
    mPosition = open + list.size();

    constexpr std::string_view kPatternName = "(patternName";
    const std::size_t listNameAt = nameAt - open;
    const Name name = NameAt(list, listNameAt + kPatternName.size());
    if (!name.ok) {
      return Fail(kPartPatternTruncated, nameAt);
    }
    mPart.cell = mLibrary.cellNames.Find(name.value);
    if (mPart.cell == kNoIndex) {
      mContext.log.LogMessage(
          "%i:\tНе найден корпус \"%s\", на который ссылается компонент \"%s\".\r\n", name.value,
          mPart.name);
    }

    constexpr std::string_view kNumPads = "(numPads";
    const std::size_t numPadsAt = FindOutsideQuotes(list, kNumPads);
    if (numPadsAt == kNpos) {
      return Fail(kPartNoNumPads, open);
    }
    const auto numPads = IntAfter(list, numPadsAt, kNumPads);
    if (!numPads) {
      return Fail(kPartPadMapTruncated, OffsetOf(list, numPadsAt));
    }
    mPart.numPads = *numPads;
    return ReadPadMap(list);
  }

  ReadStatus ReadPadMap(std::string_view list) {
    constexpr std::string_view kPadNum = "(padNum";
    constexpr std::string_view kPinRef = "(compPinRef";
    std::size_t position = FindOutsideQuotes(list, kPadNum);
    if (position == kNpos) {
      return mPart.numPads != 0 ? Fail(kPartNoPadNum, OffsetOf(list, 0)) : ReadStatus::Accepted();
    }
    IndexCellPads();
    int pairs = 0;
    for (;;) {
      const std::size_t padAt = FindOutsideQuotes(list, "(", position);
      if (padAt == kNpos) {
        break;
      }
      if (!StartsWith(list, padAt, kPadNum)) {
        return Fail(kPartPadMapNoPadNum, OffsetOf(list, padAt));
      }
      const auto padNum = IntAfter(list, padAt, kPadNum);
      const std::size_t padLength = BalancedListLength(list, padAt, mContext.lists);
      if (!padNum || padLength == kNpos) {
        return Fail(kPartPadMapTruncated, OffsetOf(list, padAt));
      }
      position = padAt + padLength;
      const std::size_t refAt = FindOutsideQuotes(list, "(", position);
      if (refAt == kNpos || !StartsWith(list, refAt, kPinRef)) {
        return Fail(kPartPadMapNoCompPinRef, OffsetOf(list, refAt == kNpos ? position : refAt));
      }
      const Name des = NameAt(list, refAt + kPinRef.size());
      const std::size_t refLength = BalancedListLength(list, refAt, mContext.lists);
      if (!des.ok || refLength == kNpos) {
        return Fail(kPartPadMapTruncated, OffsetOf(list, refAt));
      }
      position = refAt + refLength;
      MapPad(*padNum, des.value);
      ++pairs;
    }
    if (pairs != mPart.numPads) {
      mContext.log.LogMessage(
          "%i:\tОбъявленное для компонента \"%s\" количество КП (%i) не соответствует "
          "реальному (%i). Значение откорректировано.\r\n",
          mPart.name, mPart.numPads, pairs);
      mPart.numPads = pairs;
    }
    return ReadStatus::Accepted();
  }

  // The pads of the cell's first graphic's multi-layer, by pad number in cellPads order. One cell
  // reader appends all pads of a cell graphic by graphic and cells follow in index order, so
  // cellPads is in key order and the pads of one key are one run found by binary search.
  void IndexCellPads() {
    if (mPart.cell == kNoIndex) {
      return;
    }
    const Cell& cell = mLibrary.cells[static_cast<std::size_t>(mPart.cell)];
    if (cell.graphics.empty()) {
      return;
    }
    const ItemKey key = LayerKey::For(mPart.cell, 0, kPadLayer);
    const auto& pads = mLibrary.cellPads;
    const auto first =
        std::lower_bound(pads.begin(), pads.end(), key,
                         [](const PadInstance& pad, ItemKey k) { return pad.key < k; });
    const auto last = std::upper_bound(
        first, pads.end(), key, [](ItemKey k, const PadInstance& pad) { return k < pad.key; });
    for (auto pad = first; pad != last; ++pad) {
      mPadsByNum[pad->padNum].push_back(static_cast<int>(pad - pads.begin()));
    }
  }

  // Every unreplaced pin of designator des takes the pad number; the first of them whose pad
  // carries another designator in the cell takes that designator, and the pair is done.
  void MapPad(int padNum, std::string_view des) {
    const auto pins = mPinsByDes.find(des);
    if (pins == mPinsByDes.end()) {
      return;
    }
    const auto pads = mPadsByNum.find(padNum);
    for (const int pinIndex : pins->second) {
      PartPin& pin = mLibrary.partPins[static_cast<std::size_t>(pinIndex)];
      if (pin.desReplaced) {
        continue;
      }
      pin.padNum = padNum;
      if (pads == mPadsByNum.end()) {
        continue;
      }
      for (const int padIndex : pads->second) {
        const PadInstance& pad = mLibrary.cellPads[static_cast<std::size_t>(padIndex)];
        if (pad.pinDes != des) {
          mContext.log.LogMessage(
              "%i:\tЗаменено имя КП \"%s\" у компонента \"%s\" на прописанное в корпусе \"%s\" - "
              "\"%s\".\r\n",
              des, mPart.name, mLibrary.cells[static_cast<std::size_t>(mPart.cell)].name,
              pad.pinDes);
          pin.pinDes = pad.pinDes;
          pin.desReplaced = true;
          return;
        }
      }
    }
  }

  ReadStatus ReadAttrs() {
    constexpr std::string_view kAttr = "(attr";
    for (std::size_t at = FindOutsideQuotes(mRecord, kAttr, mPosition); at != kNpos;
         at = FindOutsideQuotes(mRecord, kAttr, mPosition)) {
      const auto list = BalancedList(mRecord, at, mContext.lists);
      if (!list) {
        return Fail(kPartAttrTruncated, at);
      }
      mPosition = at + list->size();
      const ReadStatus status = ReadAttr(*list);
      if (!status.Ok()) {
        return status;
      }
    }
    return ReadStatus::Accepted();
  }

  ReadStatus ReadAttr(std::string_view list) {
    Attr attr;
    attr.key = mPart.index;
    const Quoted name = FindQuoted(list);
    if (!name.Ok()) {
      return Fail(kPartAttrBadName, OffsetOf(list, 0));
    }
    attr.name = std::string(name.value);
    const std::string_view rest = list.substr(name.End());
    const Quoted value = FindQuoted(rest);
    if (!value.Ok()) {
      return Fail(kPartAttrBadValue, OffsetOf(rest, 0));
    }
    attr.value = std::string(value.value);
    const std::size_t after = name.End() + value.End();

    constexpr std::string_view kPt = "(pt";
    if (const std::size_t at = FindOutsideQuotes(list, kPt, after); at != kNpos) {
      const auto point = ParsePoint(list.substr(at + kPt.size()), mContext.units);
      if (!point) {
        return Fail(kPartAttrBadPoint, OffsetOf(list, at));
      }
      attr.x = point->point.x;
      attr.y = point->point.y;
    }

    // The word is checked, but a component attribute is always anchored LowerLeft: that is how
    // every target has been fed from these libraries.
    constexpr std::string_view kJustify = "(justify";
    if (const std::size_t at = FindOutsideQuotes(list, kJustify, after); at != kNpos) {
      const std::size_t word = at + kJustify.size() + 1;
      if (!JustificationFromWord(word <= list.size() ? list.substr(word) : std::string_view())) {
        return Fail(kPartAttrBadJustify, OffsetOf(list, at));
      }
    }
    attr.justify = Justification::LowerLeft;

    constexpr std::string_view kStyle = "(textStyleRef";
    const std::size_t styleAt = FindOutsideQuotes(list, kStyle, after);
    if (styleAt == kNpos) {
      return Fail(kPartAttrNoTextStyle, OffsetOf(list, 0));
    }
    std::size_t quote = styleAt + kStyle.size();
    while (quote < list.size() && IsBlank(list[quote])) {
      ++quote;
    }
    const std::size_t quoteEnd =
        quote < list.size() && list[quote] == '"' ? SkipQuoted(list, quote) : kNpos;
    if (quoteEnd == kNpos) {
      return Fail(kPartAttrBadTextStyle, OffsetOf(list, styleAt));
    }
    attr.textStyle = mLibrary.textStyleNames.Find(list.substr(quote + 1, quoteEnd - quote - 2));
    if (attr.textStyle == kNoIndex) {
      return Fail(kPartAttrUnknownTextStyle, OffsetOf(list, styleAt));
    }
    attr.visible = false;
    attr.flipped = false;
    attr.rotation = 0;
    mLibrary.partAttrs.push_back(std::move(attr));
    return ReadStatus::Accepted();
  }

  std::string_view mRecord;
  ReadContext& mContext;
  Library& mLibrary;
  std::size_t mPinBegin;
  std::size_t mAttrBegin;
  Part mPart;
  std::size_t mPosition = 0;  // the running position: lists are looked for from here on
  // Keyed by the designators as written in the record, which a replacement never changes.
  std::unordered_map<std::string_view, std::vector<int>> mPinsByDes;
  std::unordered_map<int, std::vector<int>> mPinsByGate;
  std::unordered_map<int, std::vector<int>> mPadsByNum;
};

}  // namespace

ReadStatus ReadPart(std::string_view record, ReadContext& context) {
  return PartReader(record, context).Read();
}

}  // namespace lorventa
