/*
 * Walks the library part by part and gate by gate until the names of a gate's pins and those of
 * its symbol agree at each shared pin number. Run fills the lookups first, then hands each gate to
 * TreatGate, which cleans the names and picks between Reserve, FindFamilyMember and MakeCopy. The
 * order of parts matters, because the first gate to reserve a free symbol decides what later gates
 * find there. Symbols and pins are held by index rather than by pointer, since their vectors grow
 * during the walk. Meanwhile the key indexes keep their state from the start of Run, apart from
 * symbolNames, which MakeCopy extends at once.
 */
#include "conditioning/PinNameAgreement.h"

#include "conditioning/EqualPinNames.h"
#include "conditioning/NameFilter.h"
#include "core/Printf.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace lorventa {
namespace {

// (pin number, item index) pairs sorted by number, items of one number in collection order.
using PinNumbers = std::vector<std::pair<int, int>>;

// Takes item indexes, not pins, and orders them by the number the callback reads. Items 4, 7, 9
// with numbers 2, 1, 2 become (1,7), (2,4), (2,9); since the index is part of the pair, equal
// numbers need no stable sort.
template <class Pin, class NumberOf>
PinNumbers SortByNumber(std::span<const int> items, const std::vector<Pin>& pins, NumberOf number) {
  PinNumbers sorted;
  sorted.reserve(items.size());
  for (int item : items) {
    sorted.emplace_back(number(pins[item]), item);
  }
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

// The result is a view into sorted, so that vector must outlive it. A number that does not occur
// gives an empty span.
std::span<const std::pair<int, int>> WithNumber(const PinNumbers& sorted, int number) {
  // INT_MIN as the second half sorts before any real item index, so the search lands on the first
  // pair of that number.
  const auto first = std::lower_bound(sorted.begin(), sorted.end(), std::pair{number, INT_MIN});
  auto last = first;
  while (last != sorted.end() && last->first == number) {
    ++last;
  }
  return std::span<const std::pair<int, int>>(first, last);
}

template <class Item>
void CopyItems(std::vector<Item>& items, const KeyIndex& index, int from, int to) {
  const std::span<const int> found = index.Find(from);
  const std::vector<int> sources(found.begin(), found.end());
  for (int source : sources) {
    // The item is taken as a value and changed before it is appended. Sources are indexes, so they
    // stay valid when push_back moves the vector's storage.
    Item copy = items[source];
    copy.key = to;
    items.push_back(std::move(copy));
  }
}

class Agreement {
 public:
  Agreement(Library& library,
            const PinAgreementFilters& filters,
            MessageLog& log,
            const std::function<void(int)>& symbolAppended)
      : mLibrary(library),
        mPinFilter(filters.pinNames),
        mSymbolNameFilter(filters.symbolNames),
        mLog(log),
        mSymbolAppended(symbolAppended) {}

  std::vector<int> Run();

 private:
  // The sign is tested before the cast, because a negative key such as an empty reference would
  // otherwise turn into a huge index.
  bool IsSymbol(ItemKey symbol) const {
    return symbol >= 0 && static_cast<std::size_t>(symbol) < mLibrary.symbols.size();
  }
  void CleanNames(const std::vector<int>& gate, bool& filtered, bool& duplicated);
  std::string FreeSymbolName(std::string name) const;
  bool Differs(const std::vector<int>& gate, int symbol) const;
  void TreatGate(const Part& part, int gateNumber, const std::vector<int>& gate);
  void Reserve(int symbol, const Part& part);
  int FindFamilyMember(int family, const std::vector<int>& gate) const;
  void MakeCopy(int symbol, const Part& part, int gateNumber, const std::vector<int>& gate);

  Library& mLibrary;
  NameFilter mPinFilter;
  NameFilter mSymbolNameFilter;
  MessageLog& mLog;
  // Held by reference, so the caller's function object has to live as long as this Agreement.
  const std::function<void(int)>& mSymbolAppended;
  std::vector<std::vector<int>> mPinsOfSymbol;          // grows with every copy
  std::unordered_map<int, std::vector<int>> mFamilies;  // family value -> symbols, ascending
  std::vector<int> mCopies;
};

// Meant to run once per object: the result is moved out of mCopies, and mFamilies is filled
// without being cleared first.
std::vector<int> Agreement::Run() {
  Library& library = mLibrary;
  mLog.Section("Анализ библиотеки и исключение несоответствий имён пинов компонентов и УГО");
  // Unnamed pins get a name before any gate is treated, so an empty name with pin number 7 is
  // filtered and compared as "none_7". Pins with part number 0 are skipped; the gate loop starts
  // at 1 and does not reach them either.
  for (PartPin& pin : library.partPins) {
    if (pin.pinName.empty() && pin.partNum != 0) {
      pin.pinName = Sprintf("none_%i", pin.symPinNum);
    }
  }

  // Symbol items are found through the key indexes; copies get their own pin lists here.
  RebuildKeyIndexes(library);
  mPinsOfSymbol.assign(library.symbols.size(), {});
  for (std::size_t i = 0; i < library.symbolPins.size(); ++i) {
    const ItemKey key = library.symbolPins[i].key;
    if (IsSymbol(key)) {
      mPinsOfSymbol[static_cast<std::size_t>(key)].push_back(static_cast<int>(i));
    }
  }
  // Walking upwards keeps each family list ascending, which Reserve's binary search relies on. A
  // symbol that arrives with a family value counts as reserved from the start.
  for (std::size_t i = 0; i < library.symbols.size(); ++i) {
    if (library.symbols[i].family != kNoIndex) {
      mFamilies[library.symbols[i].family].push_back(static_cast<int>(i));
    }
  }

  std::vector<int> gate;
  for (const Part& part : library.parts) {
    // The part's pins ordered by gate number, each gate's pins in collection order.
    const PinNumbers byGate = SortByNumber(library.keys.partPins.Find(part.index), library.partPins,
                                           [](const PartPin& pin) { return pin.partNum; });
    // Gates after a gap in the numbering are not looked at.
    for (int gateNumber = 1;; ++gateNumber) {
      // One vector serves all gates, so it is emptied before the pins of the next number are
      // collected.
      gate.clear();
      for (const auto& [number, item] : WithNumber(byGate, gateNumber)) {
        gate.push_back(item);
      }
      if (gate.empty()) {
        break;
      }
      TreatGate(part, gateNumber, gate);
    }
  }
  // Copies and changed references are not in the indexes built above, so they are rebuilt before
  // the caller sees the library.
  RebuildKeyIndexes(library);
  return std::move(mCopies);
}

// Filters the gate's names in place, then makes equal ones distinct. The flags are only ever
// raised here, so the caller must pass them in as false.
void Agreement::CleanNames(const std::vector<int>& gate, bool& filtered, bool& duplicated) {
  std::vector<PartPin>& pins = mLibrary.partPins;
  std::unordered_set<std::string_view> seen;
  bool anyEqual = false;
  for (int item : gate) {
    std::string name = mPinFilter.Apply(pins[item].pinName);
    if (name != pins[item].pinName) {
      pins[item].pinName = std::move(name);
      filtered = true;
    }
  }
  // A separate pass, because seen holds views into the pin names: filtering has to be finished
  // before the first view is taken, or a later rename would leave it dangling.
  for (int item : gate) {
    anyEqual = !seen.insert(pins[item].pinName).second || anyEqual;
  }
  if (!anyEqual) {
    return;  // renaming only ever starts at two equal names
  }
  // Renaming compares each pin with every other in turn, which an index of names does in
  // n log n for gates of any size.
  std::vector<std::string> names;
  std::vector<int> numbers;
  names.reserve(gate.size());
  numbers.reserve(gate.size());
  for (int item : gate) {
    // The names are moved out for the renaming and moved back below, so the pins have no usable
    // names in between.
    names.push_back(std::move(pins[item].pinName));
    numbers.push_back(pins[item].symPinNum);
  }
  // The call stands first in the condition so that it runs even when duplicated is already set.
  duplicated = SuffixEqualPinNames(names, numbers) || duplicated;
  for (std::size_t i = 0; i < gate.size(); ++i) {
    pins[gate[i]].pinName = std::move(names[i]);
  }
}

// "%s#%i" of two parts of one name, or of a part whose copy name some symbol already has, would
// give two symbols one name: _2, _3, ... until it is free.
std::string Agreement::FreeSymbolName(std::string name) const {
  if (mLibrary.symbolNames.Find(name) == kNoIndex) {
    return name;
  }
  for (int suffix = 2;; ++suffix) {
    std::string candidate = Sprintf("%s_%i", name, suffix);
    if (mLibrary.symbolNames.Find(candidate) == kNoIndex) {
      return candidate;
    }
  }
}

// Compares only numbers that both sides have; a gate pin whose number the symbol lacks is no
// difference. Where several symbol pins share a number, each of them must carry the gate pin's
// name.
bool Agreement::Differs(const std::vector<int>& gate, int symbol) const {
  if (!IsSymbol(symbol)) {
    return false;
  }
  const PinNumbers symbolPins = SortByNumber(mPinsOfSymbol[symbol], mLibrary.symbolPins,
                                             [](const SymbolPin& pin) { return pin.pinNum; });
  for (int item : gate) {
    const PartPin& pin = mLibrary.partPins[item];
    for (const auto& [number, symbolPin] : WithNumber(symbolPins, pin.symPinNum)) {
      if (mLibrary.symbolPins[symbolPin].pinName != pin.pinName) {
        return true;
      }
    }
  }
  return false;
}

void Agreement::TreatGate(const Part& part, int gateNumber, const std::vector<int>& gate) {
  // The first pin's first slot stands for the whole gate; the other pins are not asked which
  // symbol they use.
  const int symbol = mLibrary.partPins[gate.front()].symbolRefs[0];
  bool filtered = false;
  bool duplicated = false;
  // Cleaning comes before the comparison, which must see the final names, and before the symbol
  // check, so gates without a valid symbol get clean names too.
  CleanNames(gate, filtered, duplicated);
  const bool differs = Differs(gate, symbol);
  if (!IsSymbol(symbol)) {
    return;
  }
  const bool free = mLibrary.symbols[symbol].family == kNoIndex;
  // Names changed by cleaning lead to a copy even if the symbol is still free, so the source keeps
  // its own names and stays available to other gates.
  if (filtered || duplicated) {
    MakeCopy(symbol, part, gateNumber, gate);
    return;
  }
  if (!differs) {
    if (free) {
      Reserve(symbol, part);
    }
    return;  // an already reserved symbol is shared
  }
  // The first gate to claim a free symbol may write its names into it directly, since no gate has
  // reserved it yet. Symbol pins with numbers outside the gate keep their names.
  if (free) {
    Reserve(symbol, part);
    const PinNumbers symbolPins = SortByNumber(mPinsOfSymbol[symbol], mLibrary.symbolPins,
                                               [](const SymbolPin& pin) { return pin.pinNum; });
    for (int item : gate) {
      const PartPin& pin = mLibrary.partPins[item];
      for (const auto& [number, symbolPin] : WithNumber(symbolPins, pin.symPinNum)) {
        mLibrary.symbolPins[symbolPin].nameAsRead = pin.pinNameAsRead;
        mLibrary.symbolPins[symbolPin].pinName = pin.pinName;
      }
    }
    return;
  }
  // The symbol is already reserved under other names, so it must not be overwritten: an existing
  // member that fits is reused, and only a miss costs a new copy.
  const int member = FindFamilyMember(mLibrary.symbols[symbol].family, gate);
  if (member == kNoIndex) {
    MakeCopy(symbol, part, gateNumber, gate);
    return;
  }
  // The first pin's slots decide for the gate. Slots in use there all move to the member, while
  // slots that are negative there stay as they are in each pin.
  const std::array<int, kSymbolSlots> refs = mLibrary.partPins[gate.front()].symbolRefs;
  for (int item : gate) {
    for (int k = 0; k < kSymbolSlots; ++k) {
      if (refs[k] >= 0) {
        mLibrary.partPins[item].symbolRefs[k] = mLibrary.symbols[member].index;
      }
    }
  }
}

// Expects a symbol without a family; its own index becomes the family value, which is also what
// MakeCopy gives to copies of it.
void Agreement::Reserve(int symbol, const Part& part) {
  Symbol& reserved = mLibrary.symbols[symbol];
  reserved.family = reserved.index;
  std::vector<int>& members = mFamilies[reserved.family];
  // Copies may have joined the family before their source was reserved, so appending would break
  // the order: with symbol 5 and an earlier copy 12, the list {12} has to become {5, 12}.
  members.insert(std::lower_bound(members.begin(), members.end(), symbol), symbol);
  mLog.LogMessage("%i:\tБронируем УГО \"%s\" за компонентом \"%s\"\r\n", reserved.name, part.name);
}

// The last member of the family whose pins carry every gate pin's name at that pin's number.
int Agreement::FindFamilyMember(int family, const std::vector<int>& gate) const {
  const auto found = mFamilies.find(family);
  if (found == mFamilies.end()) {
    return kNoIndex;
  }
  const PinNumbers gateByNumber =
      SortByNumber(gate, mLibrary.partPins, [](const PartPin& pin) { return pin.symPinNum; });
  // The search runs from the highest index down, so the newest fitting copy wins over the
  // original. A number found on only one side is no mismatch, and a member without pins therefore
  // fits.
  for (auto member = found->second.rbegin(); member != found->second.rend(); ++member) {
    bool matches = true;
    for (int symbolPin : mPinsOfSymbol[*member]) {
      const SymbolPin& pin = mLibrary.symbolPins[symbolPin];
      for (const auto& [number, item] : WithNumber(gateByNumber, pin.pinNum)) {
        if (mLibrary.partPins[item].pinName != pin.pinName) {
          matches = false;
          break;
        }
      }
      if (!matches) {
        break;
      }
    }
    if (matches) {
      return *member;
    }
  }
  return kNoIndex;
}

// Appends the symbol first, then its pins, then the gate's names and references, and last the
// remaining drawing items. The source symbol itself is not changed.
void Agreement::MakeCopy(int symbol,
                         const Part& part,
                         int gateNumber,
                         const std::vector<int>& gate) {
  Library& library = mLibrary;
  const int copyIndex = static_cast<int>(library.symbols.size());
  Symbol copy = library.symbols[symbol];
  copy.index = copyIndex;
  copy.family = library.symbols[symbol].index;
  copy.name = FreeSymbolName(Sprintf("%s#%i", mSymbolNameFilter.Apply(part.name), gateNumber));
  mLog.LogMessage("%i:\tДля компонента \"%s\" создаём новое УГО \"%s\" из исходного \"%s\"\r\n",
                  part.name, copy.name, library.symbols[symbol].name);
  library.symbols.push_back(std::move(copy));
  // Registered now rather than at the final rebuild, so that the next FreeSymbolName call already
  // sees this name.
  library.symbolNames.Add(library.symbols.back().name, copyIndex);
  // The new index is the highest so far, so appending keeps the family list ascending.
  mFamilies[library.symbols[symbol].index].push_back(copyIndex);

  // A copy of the list, because emplace_back may move the storage of mPinsOfSymbol and leave a
  // reference dangling.
  const std::vector<int> sourcePins = mPinsOfSymbol[symbol];
  mPinsOfSymbol.emplace_back();
  for (int source : sourcePins) {
    SymbolPin pin = library.symbolPins[source];
    pin.key = copyIndex;
    // The size before push_back is the index the pin is about to get.
    mPinsOfSymbol.back().push_back(static_cast<int>(library.symbolPins.size()));
    library.symbolPins.push_back(std::move(pin));
  }
  const PinNumbers copyPins = SortByNumber(mPinsOfSymbol.back(), library.symbolPins,
                                           [](const SymbolPin& pin) { return pin.pinNum; });

  const std::array<int, kSymbolSlots> refs = library.partPins[gate.front()].symbolRefs;
  for (int item : gate) {
    PartPin& partPin = library.partPins[item];
    for (int k = 0; k < kSymbolSlots; ++k) {
      // Each pin of the gate gets the same slots: those in use on the first pin point to the copy,
      // the others are cleared.
      partPin.symbolRefs[k] = refs[k] >= 0 ? copyIndex : kNoIndex;
    }
    const auto sameNumber = WithNumber(copyPins, partPin.symPinNum);
    // The symbol has no pin of this number; the gate pin keeps its new references, and there is
    // nothing to rename.
    if (sameNumber.empty()) {
      continue;
    }
    SymbolPin& pin = library.symbolPins[sameNumber.front().second];
    pin.nameAsRead = partPin.pinNameAsRead;
    pin.pinName = partPin.pinName;
    if (pin.nameAsRead == pin.pinName) {
      continue;
    }
    mLog.LogMessage("%i:\tУ компонента \"%s\" оригинальное имя пина \"%s\" заменено на \"%s\"\r\n",
                    part.name, pin.nameAsRead, pin.pinName);
    if (pin.dispPinName) {
      // The drawing keeps showing the library's name where the pin showed it, while the pin
      // itself carries the agreed name.
      pin.dispPinName = false;
      // The label takes over position, rotation and style of the pin name it replaces, so the text
      // stays where it was drawn.
      Text label;
      label.key = copyIndex;
      label.text = pin.nameAsRead;
      label.x = pin.nameX;
      label.y = pin.nameY;
      label.rotation = pin.nameRotation;
      label.visible = true;
      label.flipped = pin.nameFlipped;
      label.justify = pin.nameJustify;
      label.textStyle = pin.nameTextStyle;
      library.symbolTexts.push_back(std::move(label));
    }
  }

  // Only items keyed to the source are copied, so the labels added above are not doubled.
  const KeyIndexes& keys = library.keys;
  CopyItems(library.symbolLines, keys.symbolLines, symbol, copyIndex);
  CopyItems(library.symbolCircles, keys.symbolCircles, symbol, copyIndex);
  CopyItems(library.symbolArcs, keys.symbolArcs, symbol, copyIndex);
  CopyItems(library.symbolPolys, keys.symbolPolys, symbol, copyIndex);
  CopyItems(library.symbolTexts, keys.symbolTexts, symbol, copyIndex);
  CopyItems(library.symbolAttrs, keys.symbolAttrs, symbol, copyIndex);

  mCopies.push_back(copyIndex);
  // Called after the symbol and its items are complete. The key indexes other than symbolNames do
  // not know the copy until Run ends, so the callback cannot look up its items through them.
  if (mSymbolAppended) {
    mSymbolAppended(copyIndex);
  }
}

}  // namespace

std::vector<int> AgreePinNames(Library& library,
                               const PinAgreementFilters& filters,
                               MessageLog& log,
                               const std::function<void(int symbol)>& symbolAppended) {
  // The Agreement lives only for this expression, so the references it keeps to the arguments stay
  // valid throughout.
  return Agreement(library, filters, log, symbolAppended).Run();
}

}  // namespace lorventa
