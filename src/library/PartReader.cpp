#include "library/PartReader.h"

#include "library/AppendGuard.h"
#include "library/FieldReader.h"
#include "library/GraphicItems.h"
#include "library/Scanner.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lorventa {
namespace {

bool StartsWith(std::string_view text, std::size_t at, std::string_view word) {
  return at <= text.size() && text.substr(at).starts_with(word);
}

class PartReader {
 public:
  PartReader(std::string_view record, ReadContext& context)
      : mRecord(record), mFields(record, context), mContext(context), mLibrary(context.library) {
    mPart.index = static_cast<int>(mLibrary.parts.size());
  }

  ReadStatus Read() {
    AppendGuard guard(mLibrary.partPins, mLibrary.partAttrs);
    const ReadStatus status = ReadAll();
    if (!status.Ok()) {
      return status;
    }
    guard.Commit();
    mLibrary.parts.push_back(std::move(mPart));
    return status;
  }

 private:
  // A list of the record that starts at at, cut out; nullopt when it runs past the record.
  std::optional<std::string_view> ListAt(std::size_t at) const {
    return BalancedList(mRecord, at, mContext.lists);
  }

  ReadStatus ReadAll() {
    const auto name = mFields.QuotedFrom(0, kPartNoName, kPartNoHeader);
    if (!name) {
      return name.error();
    }
    mPart.name = std::string(name->value);
    mPart.originalName = OriginalNameAfter(mRecord, name->End(), mContext.lists);
    mPosition = mFields.Find("(", name->End());
    if (mPosition == kNotFound) {
      return mFields.FailMissing(kPartNoName);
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
    const std::size_t at = mFields.Find("(compHeader", mPosition);
    if (at == kNotFound) {
      return mFields.FailMissing(kPartNoHeader);
    }
    const auto list = ListAt(at);
    if (!list) {
      return mFields.FailAt(kPartNoHeader, at);
    }
    mPosition = at + list->size();
    const FieldReader header(*list, mContext);
    const auto numPins = header.Integer("(numPins", kPartNoNumPins, kPartNoNumPins);
    if (!numPins) {
      return numPins.error();
    }
    mPart.numPins = *numPins;
    const auto numParts = header.Integer("(numParts", kPartNoNumParts, kPartNoNumParts);
    if (!numParts) {
      return numParts.error();
    }
    mPart.numParts = *numParts;
    const auto prefix = header.Name("(refDesPrefix", kPartNoRefDesPrefix, kPartNoRefDesPrefix);
    if (!prefix) {
      return prefix.error();
    }
    mPart.refDesPrefix = std::string((*prefix)->value);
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
    if (mPart.numPins != 0 && mFields.Find("(compPin", mPosition) == kNotFound) {
      return mFields.FailMissing(kPartNoCompPin);
    }
    // Any blank after the keyword: a compPin may break its line there.
    constexpr std::string_view kPin = "(compPin ";
    int count = 0;
    for (std::size_t at = mFields.Find(kPin, mPosition); at != kNotFound;
         at = mFields.Find(kPin, mPosition)) {
      const auto list = ListAt(at);
      if (!list) {
        return mFields.FailAt(kPartPinTruncated, at);
      }
      mPosition = at + list->size();
      const ReadStatus status = ReadPin(FieldReader(*list, mContext));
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

  ReadStatus ReadPin(const FieldReader& pin) {
    PartPin partPin;
    partPin.key = mPart.index;
    const auto des = pin.NameAt(std::string_view("(compPin").size(), kPartPinTruncated);
    if (!des) {
      return des.error();
    }
    partPin.pinDes = std::string(des->value);

    const auto pinName = pin.Name("(pinName", kOptionalField, kPartPinTruncated);
    if (!pinName) {
      return pinName.error();
    }
    if (*pinName) {
      partPin.pinName = std::string((*pinName)->value);
      partPin.pinNameAsRead = partPin.pinName;
    }

    struct Field {
      Keyword keyword;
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
      const auto value = pin.Integer(field.keyword, field.missing, kPartPinTruncated);
      if (!value) {
        return value.error();
      }
      *field.target = *value;
    }
    if (partPin.partNum == 0) {
      partPin.gateEq = 0;
    }

    const auto pinType = pin.Value("(pinType", kOptionalField, kPartPinTruncated);
    if (!pinType) {
      return pinType.error();
    }
    if (*pinType) {
      partPin.pinType = std::string(**pinType);
    }

    const int index = static_cast<int>(mLibrary.partPins.size());
    mPins[des->value].pins.push_back(index);
    mPinsByGate[partPin.partNum].push_back(index);
    mLibrary.partPins.push_back(std::move(partPin));
    return ReadStatus::Accepted();
  }

  ReadStatus ReadSymbols() {
    constexpr std::string_view kAttached = "(attachedSymbol";
    for (std::size_t at = mFields.Find(kAttached, mPosition); at != kNotFound;
         at = mFields.Find(kAttached, mPosition)) {
      const auto list = ListAt(at);
      if (!list) {
        return mFields.FailAt(kPartSymbolTruncated, at);
      }
      mPosition = at + list->size();
      const ReadStatus status = ReadAttachedSymbol(FieldReader(*list, mContext));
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
    const int gateNumber = TruncateToInt(list.NumberIn(**gate, "partNum"));
    const auto name = list.Name("(symbolName", kPartSymbolNoName, kPartSymbolNoName);
    if (!name) {
      return name.error();
    }
    const std::string_view symbolName = (*name)->value;
    const int symbol = FindSymbol(mLibrary, symbolName);
    if (symbol == kNoIndex) {
      mContext.log.LogMessage(
          "%i:\tНе найден символ \"%s\", на который ссылается компонент \"%s\".\r\n", symbolName,
          mPart.name);
      return ReadStatus::Accepted();
    }
    // P-CAD always writes the alternative; an entry without one is its Normal form, an entry
    // with a word we do not know fills no slot.
    int slot = -1;
    if (list.Contains("altType Normal")) {
      slot = kNormalSymbol;
    } else if (list.Contains("altType IEEE")) {
      slot = kIeeeSymbol;
    } else if (list.Contains("altType DeMorgan")) {
      slot = kDeMorganSymbol;
    } else if (!list.Contains("altType")) {
      slot = kNormalSymbol;
    }
    if (slot < 0) {
      return ReadStatus::Accepted();
    }
    if (const auto pins = mPinsByGate.find(gateNumber); pins != mPinsByGate.end()) {
      for (const int pin : pins->second) {
        mLibrary.partPins[static_cast<std::size_t>(pin)].symbolRefs[slot] = symbol;
      }
    }
    return ReadStatus::Accepted();
  }

  ReadStatus ReadPattern() {
    mPart.cell = kNoIndex;
    mPart.numPads = 0;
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
    mPart.cell = FindCell(mLibrary, name->value);
    if (mPart.cell == kNoIndex) {
      mContext.log.LogMessage(
          "%i:\tНе найден корпус \"%s\", на который ссылается компонент \"%s\".\r\n", name->value,
          mPart.name);
    }
    const auto numPads = list.Integer("(numPads", kPartNoNumPads, kPartPadMapTruncated);
    if (!numPads) {
      return numPads.error();
    }
    mPart.numPads = *numPads;
    return ReadPadMap(list);
  }

  ReadStatus ReadPadMap(const FieldReader& list) {
    constexpr std::string_view kPadNum = "(padNum";
    constexpr std::string_view kPinRef = "(compPinRef";
    const std::string_view text = list.Text();
    std::size_t position = list.Find(kPadNum);
    if (position == kNotFound) {
      return mPart.numPads != 0 ? list.FailMissing(kPartNoPadNum) : ReadStatus::Accepted();
    }
    IndexCellPads();
    int pairs = 0;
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
      MapPad(*padNum, des->value);
      ++pairs;
    }
    ApplyPendingPadNumbers();
    if (pairs != mPart.numPads) {
      mContext.log.LogMessage(
          "%i:\tОбъявленное для компонента \"%s\" количество КП (%i) не соответствует "
          "реальному (%i). Значение откорректировано.\r\n",
          mPart.name, mPart.numPads, pairs);
      mPart.numPads = pairs;
    }
    return ReadStatus::Accepted();
  }

  // The pads of the cell's first graphic's multi-layer, by pad number: the first pad of each
  // number, and the first after it whose designator differs from the first's. One cell reader
  // appends all pads of a cell graphic by graphic and cells follow in index order, so cellPads is
  // in key order and the pads of one key are one run found by binary search.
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
      const int index = static_cast<int>(pad - pads.begin());
      PadsOfNumber& entry = mPads[pad->padNum];
      if (entry.first == kNoIndex) {
        entry.first = index;
      } else if (entry.other == kNoIndex
                 && pad->pinDes != pads[static_cast<std::size_t>(entry.first)].pinDes) {
        entry.other = index;
      }
    }
  }

  // The first pad of this number whose designator is not des; nullptr when there is none.
  const PadInstance* PadNamedOtherThan(int padNum, std::string_view des) const {
    const auto found = mPads.find(padNum);
    if (found == mPads.end()) {
      return nullptr;
    }
    const PadInstance& first = mLibrary.cellPads[static_cast<std::size_t>(found->second.first)];
    if (first.pinDes != des) {
      return &first;
    }
    // Every pad before `other` carries the first's designator, which is des.
    return found->second.other == kNoIndex
               ? nullptr
               : &mLibrary.cellPads[static_cast<std::size_t>(found->second.other)];
  }

  // Every unreplaced pin of designator des takes the pad number; but when a pad of that number
  // carries another designator in the cell, only the first unreplaced pin takes it, together
  // with that designator. Replaced pins are therefore always the first ones of their designator,
  // and the pad number of all the others is set once, after the whole map (linear in its size
  // however often a pair repeats).
  void MapPad(int padNum, std::string_view des) {
    const auto found = mPins.find(des);
    if (found == mPins.end()) {
      return;
    }
    PinsOfDes& pins = found->second;
    if (pins.firstUnreplaced == pins.pins.size()) {
      return;
    }
    const PadInstance* pad = PadNamedOtherThan(padNum, des);
    if (pad == nullptr) {
      pins.pendingPadNum = padNum;
      return;
    }
    PartPin& pin = mLibrary.partPins[static_cast<std::size_t>(pins.pins[pins.firstUnreplaced])];
    ++pins.firstUnreplaced;
    mContext.log.LogMessage(
        "%i:\tЗаменено имя КП \"%s\" у компонента \"%s\" на прописанное в корпусе \"%s\" - "
        "\"%s\".\r\n",
        des, mPart.name, mLibrary.cells[static_cast<std::size_t>(mPart.cell)].name, pad->pinDes);
    pin.padNum = padNum;
    pin.pinDes = pad->pinDes;
    pin.desReplaced = true;
  }

  void ApplyPendingPadNumbers() {
    for (auto& [des, pins] : mPins) {
      if (!pins.pendingPadNum) {
        continue;
      }
      for (std::size_t i = pins.firstUnreplaced; i < pins.pins.size(); ++i) {
        mLibrary.partPins[static_cast<std::size_t>(pins.pins[i])].padNum = *pins.pendingPadNum;
      }
    }
  }

  ReadStatus ReadAttrs() {
    constexpr std::string_view kAttr = "(attr";
    for (std::size_t at = mFields.Find(kAttr, mPosition); at != kNotFound;
         at = mFields.Find(kAttr, mPosition)) {
      const auto list = ListAt(at);
      if (!list) {
        return mFields.FailAt(kPartAttrTruncated, at);
      }
      mPosition = at + list->size();
      const ReadStatus status = ReadAttr(FieldReader(*list, mContext));
      if (!status.Ok()) {
        return status;
      }
    }
    return ReadStatus::Accepted();
  }

  ReadStatus ReadAttr(const FieldReader& fields) {
    Attr attr;
    attr.key = mPart.index;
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

    const auto style = ReadTextStyleRef(fields, mLibrary, kPartAttrNoTextStyle,
                                        kPartAttrBadTextStyle, kPartAttrUnknownTextStyle);
    if (!style) {
      return style.error();
    }
    attr.textStyle = *style;
    attr.visible = false;
    attr.flipped = false;
    attr.rotation = 0;
    mLibrary.partAttrs.push_back(std::move(attr));
    return ReadStatus::Accepted();
  }

  // The pins of one designator as written in the record (a replacement never changes the key),
  // in pin order; those before firstUnreplaced have taken a pad's designator.
  struct PinsOfDes {
    std::vector<int> pins;
    std::size_t firstUnreplaced = 0;
    std::optional<int> pendingPadNum;  // for every pin from firstUnreplaced on
  };
  struct PadsOfNumber {
    int first = kNoIndex;
    int other = kNoIndex;  // the first whose designator differs from first's
  };

  std::string_view mRecord;
  FieldReader mFields;
  ReadContext& mContext;
  Library& mLibrary;
  Part mPart;
  std::size_t mPosition = 0;  // the running position: lists are looked for from here on
  std::unordered_map<std::string_view, PinsOfDes> mPins;
  std::unordered_map<int, std::vector<int>> mPinsByGate;
  std::unordered_map<int, PadsOfNumber> mPads;
};

}  // namespace

ReadStatus ReadPart(std::string_view record, ReadContext& context) {
  return PartReader(record, context).Read();
}

}  // namespace lorventa
