#include "export/pads/PartTypes.h"

#include "conditioning/NameFilter.h"
#include "core/Cp1251.h"
#include "settings/TargetSettings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <tuple>
#include <vector>

namespace lorventa::pads {
namespace {

// A designator read as a decimal integer; -10, which no terminal has, when it is none.
std::int64_t DesignatorNumber(std::string_view text) {
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return -10;
  }
  return number;
}

// One part type as the file and the log get it, built apart from the others.
struct PartTypeRecord {
  std::string text;
  PendingLog findings;  // logged before the line that counts the part type
  std::optional<ItemFields::Change> change;
};

// Builds one part type from the library and the settings alone, on any thread.
class PartTypeWriter {
 public:
  PartTypeWriter(const PadsRun& run, PartTypeRecord& record)
      : mRun(run),
        mLibrary(run.library),
        mFile(record.text),
        mRecord(record),
        mUnit(UnitLetter(run.settings)),
        mUpper(run.settings.Flag(FlagSetting::PS_OnPartAttrUp)),
        mPinTypes(run.settings.Mapping(*SettingsOf(SettingsTarget::Pads).mappings.pinType)) {}

  void Write(const Part& part) {
    const KeyIndexes& keys = mLibrary.keys;
    const auto pins = keys.partPins.Find(part.index);
    const auto attrs = keys.partAttrs.Find(part.index);
    const Cell* cell = ExportedCell(part);
    ItemFields fields;

    AppendFormat(mFile, "\r\n%s", fields.Bare(part.name));
    if (cell == nullptr) {
      mFile.append(" (No_Cells)");
    } else {
      char separator = ' ';
      for (const CellGraphic& graphic : cell->graphics) {
        if (graphic.name.empty()) {
          break;
        }
        AppendFormat(mFile, "%c%s", separator, fields.Decal(cell->name, graphic.name));
        separator = ':';
      }
    }

    // Gate pins grouped by gate and ordered by symbol pin number, ties in collection order.
    std::vector<int> gatePins;
    int gateCount = 0;
    std::size_t signalCount = 0;
    for (const int i : pins) {
      const PartPin& pin = Pin(i);
      if (pin.partNum > 0) {
        gatePins.push_back(i);
        gateCount = std::max(gateCount, pin.partNum);
      } else if (!pin.pinName.empty()) {
        ++signalCount;
      }
    }
    std::sort(gatePins.begin(), gatePins.end(), [&](int a, int b) {
      return std::tuple(Pin(a).partNum, Pin(a).symPinNum, a)
             < std::tuple(Pin(b).partNum, Pin(b).symPinNum, b);
    });
    // Every gate number up to the largest writes a record, the unused ones "GATE 0 0 0". A gate
    // number beyond both the declared gates and the part's pins (a damaged file: gate
    // 2 147 483 647) would write billions of empty records, so such a part writes its used gates.
    const bool usedGatesOnly =
        gateCount > std::max<std::int64_t>(part.numParts, static_cast<std::int64_t>(pins.size()));
    if (usedGatesOnly) {
      mRun.log.LogMessage(
          "%i:\tУ компонента \"%s\" номер вентиля %i больше числа вентилей (%i) и выводов: "
          "пустые вентили не записаны.\r\n",
          part.name, gateCount, part.numParts);
      gateCount = CountUsedGates(gatePins);
    }
    const std::vector<std::string> pinMap =
        cell == nullptr ? std::vector<std::string>() : PinMap(*cell, pins, fields);

    AppendFormat(mFile, " %c %s %i %i %i %i 0 0\r\nTIMESTAMP %s\r\n", mUnit,
                 fields.Bare(part.refDesPrefix), attrs.size(), gateCount, signalCount,
                 pinMap.size(), mRun.timestamp);
    for (const int i : attrs) {
      const Attr& attr = mLibrary.partAttrs[static_cast<std::size_t>(i)];
      AppendFormat(mFile, "\"%s\" %s\r\n", Upper(attr.name), Upper(attr.value));
    }
    WriteGates(gatePins, usedGatesOnly, fields);
    for (const int i : pins) {
      const PartPin& pin = Pin(i);
      if (pin.partNum > 0) {
        continue;
      }
      if (!pin.pinName.empty()) {
        // A pin shared by several gates keeps its net as a signal pin.
        AppendFormat(mFile, "SIGPIN %s %s\r\n", fields.Bare(pin.pinDes), fields.Bare(pin.pinName));
      } else if (pin.partNum < 0) {
        mRecord.findings.LogMessage(
            "%i:\tВывод \"%s\" компонента \"%s\" принадлежит нескольким "
            "вентилям и не имеет имени цепи: в PADS он не записан.\r\n",
            pin.pinDes, part.name);
      }
    }
    if (!pinMap.empty()) {
      for (const std::string& entry : pinMap) {
        AppendFormat(mFile, "%s ", entry);
      }
      mFile.append("\r\n");
    }

    mRecord.change = fields.FirstChange();
  }

 private:
  const PartPin& Pin(int i) const { return mLibrary.partPins[static_cast<std::size_t>(i)]; }
  std::string Upper(std::string_view text) const {
    return mUpper ? Cp1251ToUpper(text) : std::string(text);
  }

  // The part's cell when it has a graphic to be a decal.
  const Cell* ExportedCell(const Part& part) const {
    if (part.cell < 0 || static_cast<std::size_t>(part.cell) >= mLibrary.cells.size()) {
      return nullptr;
    }
    const Cell& cell = mLibrary.cells[static_cast<std::size_t>(part.cell)];
    if (cell.graphics.empty() || cell.graphics.front().name.empty()) {
      return nullptr;
    }
    return &cell;
  }

  // One designator per terminal of the first decal, in terminal order (pads ascending by
  // number): the pin on that pad, or the pad's own designator when no pin is on it. Empty when
  // every terminal is named by its own number, as PADS names them without a map.
  std::vector<std::string> PinMap(const Cell& cell,
                                  std::span<const int> pins,
                                  ItemFields& fields) const {
    std::vector<std::string> entries;
    const LayerSlot* slot = cell.graphics.front().FindLayer(kPadLayer);
    if (slot == nullptr) {
      return entries;
    }
    const auto padIndices = mLibrary.keys.cellPads.Find(slot->key);
    std::vector<int> pads(padIndices.begin(), padIndices.end());
    std::stable_sort(pads.begin(), pads.end(), [&](int a, int b) {
      return mLibrary.cellPads[static_cast<std::size_t>(a)].padNum
             < mLibrary.cellPads[static_cast<std::size_t>(b)].padNum;
    });
    // The first pin of each pad number, taken by the first pad of that number.
    std::vector<std::pair<int, int>> byPad;
    for (const int i : pins) {
      if (Pin(i).padNum != 0) {
        byPad.emplace_back(Pin(i).padNum, i);
      }
    }
    std::stable_sort(byPad.begin(), byPad.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<bool> taken(byPad.size(), false);
    bool needed = false;
    entries.reserve(pads.size());
    for (std::size_t k = 0; k < pads.size(); ++k) {
      const PadInstance& pad = mLibrary.cellPads[static_cast<std::size_t>(pads[k])];
      const auto found = std::lower_bound(
          byPad.begin(), byPad.end(), pad.padNum,
          [](const std::pair<int, int>& entry, int number) { return entry.first < number; });
      const std::size_t at = static_cast<std::size_t>(found - byPad.begin());
      std::string_view designator = pad.pinDes;
      if (found != byPad.end() && found->first == pad.padNum && !taken[at]) {
        taken[at] = true;
        designator = Pin(found->second).pinDes;
      }
      needed = needed || DesignatorNumber(designator) != static_cast<std::int64_t>(k + 1);
      entries.push_back(fields.Bare(designator));
    }
    if (!needed) {
      entries.clear();
    }
    return entries;
  }

  // The number of distinct gate numbers among the sorted gate pins.
  int CountUsedGates(const std::vector<int>& gatePins) const {
    int used = 0;
    for (std::size_t i = 0; i < gatePins.size(); ++i) {
      if (i == 0 || Pin(gatePins[i]).partNum != Pin(gatePins[i - 1]).partNum) {
        ++used;
      }
    }
    return used;
  }

  // Gates 1 to the largest gate number in order, or only the used ones.
  void WriteGates(const std::vector<int>& gatePins, bool usedGatesOnly, ItemFields& fields) {
    std::size_t at = 0;
    const std::int64_t largest = gatePins.empty() ? 0 : Pin(gatePins.back()).partNum;
    for (std::int64_t gate = 1; gate <= largest; ++gate) {
      if (usedGatesOnly && at < gatePins.size()) {
        gate = Pin(gatePins[at]).partNum;
      }
      const std::size_t first = at;
      int last = -1;  // the gate's last pin in collection order
      while (at < gatePins.size() && Pin(gatePins[at]).partNum == gate) {
        last = std::max(last, gatePins[at]);
        ++at;
      }
      if (last < 0) {
        mFile.append("GATE 0 0 0\r\n");
        continue;
      }
      const PartPin& decider = Pin(last);
      std::vector<const Symbol*> symbols;
      for (const int symbol : decider.symbolRefs) {
        if (symbol >= 0 && static_cast<std::size_t>(symbol) < mLibrary.symbols.size()) {
          symbols.push_back(&mLibrary.symbols[static_cast<std::size_t>(symbol)]);
        }
      }
      AppendFormat(mFile, "GATE %i %i %i\r\n", symbols.size(), at - first, decider.gateEq);
      for (const Symbol* symbol : symbols) {
        AppendFormat(mFile, "%s\r\n", fields.Bare(symbol->name));
      }
      for (std::size_t i = first; i < at; ++i) {
        const PartPin& pin = Pin(gatePins[i]);
        std::string_view type = LookupMapping(mPinTypes, pin.pinType);
        if (type.empty()) {
          type = "U";
        }
        AppendFormat(mFile, "%s %i %s %s\r\n", fields.Bare(pin.pinDes), pin.pinEq, type,
                     fields.Bare(pin.pinName));
      }
    }
  }

  const PadsRun& mRun;
  const Library& mLibrary;
  std::string& mFile;
  PartTypeRecord& mRecord;
  char mUnit;
  bool mUpper;
  const MappingTable& mPinTypes;
};

}  // namespace

void WritePartTypes(PadsRun& run, OutputFile& file) {
  file.Write("*PADS-LIBRARY-PART-TYPES-V2007*\r\n");
  run.TakeTimestamp();
  std::vector<std::size_t> checked;
  for (std::size_t i = 0; i < run.library.parts.size(); ++i) {
    if (run.selection.PartChecked(i)) {
      checked.push_back(i);
    }
  }
  OrderedMap(
      run.pool, checked.size(),
      [&](std::size_t k) {
        PartTypeRecord record;
        PartTypeWriter(run, record).Write(run.library.parts[checked[k]]);
        return record;
      },
      [&](std::size_t k, PartTypeRecord&& record) {
        const Part& part = run.library.parts[checked[k]];
        file.Write(record.text);
        run.log.Write(record.findings);
        run.progress.StepProgress();
        ++run.partTypes;
        if (record.change) {
          run.log.LogMessage(
              "%i:\tВ компоненте \"%s\" \"%s\" записано как \"%s\": поля записей "
              "PADS разделяются пробелами.\r\n",
              part.name, record.change->original, record.change->written);
        }
        run.log.LogMessage("%i:\t%i:\t%s\r\n", run.partTypes, part.name);
      },
      kRecordWindow);
  file.Write("\r\n*END*\r\n");
}

}  // namespace lorventa::pads
