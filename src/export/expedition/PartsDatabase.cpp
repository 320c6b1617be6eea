/*
 * Writes each accepted part as one text record: names, cells and properties, then its pins grouped
 * for swapping. The first function given to OrderedMap builds a record with its own PartWriter and
 * changes nothing shared; the second writes, counts and logs. Within a record BuildPinList must
 * run first: it sorts the pins and numbers their groups and ids. WriteSwapGroups, WriteSymbols and
 * WriteSlots then walk that one list, comparing each entry with the one before, and their outputs
 * match because they see the same order and numbers.
 */
#include "export/expedition/PartsDatabase.h"

#include <algorithm>
#include <span>
#include <vector>

namespace lorventa::expedition {
namespace {

// One pin of the part being written, with its place among the swap groups.
struct PinEntry {
  const PartPin* pin = nullptr;
  int swapKey = 0;    // gate equivalence, or with gate swapping the gate's symbol + 1
  int swapGroup = 0;  // from 1
  int swapId = 0;     // from 1; 0 for a pin outside every gate
};

// Appends the text of one part to the string it is given. It keeps references to that string and
// to the run, which it only reads, so both must outlive it.
class PartWriter {
 public:
  PartWriter(const ExpeditionRun& run, std::string& out) : mRun(run), mOut(out) {
    const Settings& settings = run.settings;
    mGateSwap = settings.Flag(FlagSetting::MG_GateSwapEnable);
    mPartTypes = settings.Mapping(MappingSetting::MG_PartType);
    mPinTypes = settings.Mapping(MappingSetting::MG_PartPinType);
    mPartition = settings.Text(TextSetting::MG_LibrarySymbolDir);
  }

  void Write(const Part& part, std::span<const int> pins);

 private:
  const Cell* CellOf(const Part& part) const {
    const std::vector<Cell>& cells = mRun.library.cells;
    if (part.cell < 0 || static_cast<std::size_t>(part.cell) >= cells.size()) {
      return nullptr;
    }
    return &cells[static_cast<std::size_t>(part.cell)];
  }
  void BuildPinList(std::span<const int> pins);
  void WriteSwapGroups();
  void WriteSymbols();
  void WriteSlots();
  // The group or slot name of a pin outside every gate: its name, or "NC" without one.
  std::string PinGroupName(const PartPin& pin) const;
  std::string_view PinType(const PartPin& pin) const {
    return LookupMapping(mPinTypes, pin.pinType);
  }

  const ExpeditionRun& mRun;
  std::string& mOut;
  bool mGateSwap = false;
  std::span<const MappingRow> mPartTypes;
  std::span<const MappingRow> mPinTypes;
  std::string_view mPartition;
  // Filled by BuildPinList and left unchanged by the writers. The pointers lead into
  // library.partPins, which must not be resized meanwhile.
  std::vector<PinEntry> mEntries;
  // Text that WriteSwapGroups holds back until the group's SwapID lines are out.
  std::string mBuffer;
};

std::string PartWriter::PinGroupName(const PartPin& pin) const {
  if (pin.partNum != 0 || !pin.pinName.empty()) {
    return mRun.symbolPinNames.Apply(pin.pinName);
  }
  return "NC";
}

void PartWriter::Write(const Part& part, std::span<const int> pins) {
  const std::string name = mRun.partNames.Apply(part.name);
  AppendFormat(mOut,
               ".Number \"%s\"\r\n\t..Name \"%s\"\r\n\t\t...Default\r\n\t..Label "
               "\"%s\"\r\n\t\t...Default\r\n",
               name, name, name);
  AppendFormat(mOut, "\t..RefPrefix \"%s\"\r\n", part.refDesPrefix);
  const Cell* cell = CellOf(part);
  // Without a cell the record ends at the prefix: no properties, swap groups, symbols or slots.
  // This is the case for a part let through by MG_PartWOCell and for a cell index outside the
  // library.
  if (cell == nullptr) {
    return;
  }
  const std::string cellName = mRun.cellNames.Apply(cell->name);
  std::size_t graphics = 0;
  for (const CellGraphic& graphic : cell->graphics) {
    // The list ends at the first unnamed graphic or at kMaxGraphics, so named ones after a gap are
    // not written. Of three named graphics the first becomes TopCell and the other two AltCell.
    if (graphic.name.empty() || graphics == kMaxGraphics) {
      break;
    }
    const std::string graphicName = mRun.cellNames.Apply(graphic.name);
    if (graphics++ == 0) {
      AppendFormat(mOut, "\t..TopCell \"%s.%s\"\r\n\t..BottomCell \"\"\r\n", cellName, graphicName);
    } else {
      AppendFormat(mOut, "\t..AltCell \"%s.%s\"\r\n", cellName, graphicName);
    }
  }
  AppendFormat(mOut, "\t..Prop \"Type\", \"%s\", \"Text\"\r\n",
               LookupMapping(mPartTypes, part.refDesPrefix));
  const Library& library = mRun.library;
  for (const int index : library.keys.partAttrs.Find(part.index)) {
    const Attr& attr = library.partAttrs[static_cast<std::size_t>(index)];
    AppendFormat(mOut, "\t..Prop \"%s\", \"%s\", \"Text\"\r\n", attr.name, attr.value);
  }
  BuildPinList(pins);
  WriteSwapGroups();
  WriteSymbols();
  WriteSlots();
}

void PartWriter::BuildPinList(std::span<const int> pins) {
  const Library& library = mRun.library;
  mEntries.clear();
  for (const int index : pins) {
    const PartPin& pin = library.partPins[static_cast<std::size_t>(index)];
    PinEntry entry;
    entry.pin = &pin;
    entry.swapKey = pin.gateEq;
    if (mGateSwap && pin.partNum != 0) {
      // Gates drawn with one symbol become one swap group. The key is the symbol's index + 1,
      // since 0 means "no gate equivalence" and the library's first symbol would lose its swap.
      for (const int symbol : pin.symbolRefs) {
        if (symbol >= 0) {
          entry.swapKey = symbol + 1;
          break;
        }
      }
    }
    mEntries.push_back(entry);
  }
  // The numbering below looks only at the previous entry, so pins of one group must be neighbours.
  // symPinNum gives like gates the same pin sequence, and the stable sort leaves full ties in the
  // order of pins.
  std::stable_sort(mEntries.begin(), mEntries.end(), [](const PinEntry& a, const PinEntry& b) {
    const PartPin& p = *a.pin;
    const PartPin& q = *b.pin;
    if (a.swapKey != b.swapKey) {
      return a.swapKey < b.swapKey;
    }
    if (p.partNum != q.partNum) {
      return p.partNum < q.partNum;
    }
    if (p.pinEq != q.pinEq) {
      return p.pinEq < q.pinEq;
    }
    return p.symPinNum < q.symPinNum;
  });
  int groups = 0;
  int ids = 0;
  for (std::size_t i = 0; i < mEntries.size(); ++i) {
    PinEntry& entry = mEntries[i];
    const PartPin& pin = *entry.pin;
    // Each pin outside the gates is a group of its own. The writers recognise it by its id 0.
    if (pin.partNum == 0) {
      entry.swapGroup = ++groups;
      entry.swapId = 0;
      continue;
    }
    const PinEntry* previous = i == 0 ? nullptr : &mEntries[i - 1];
    // With key 0 a change of gate opens a group; with another key only a change of key does, so
    // gates of equal key fall into one group.
    const bool opensGroup = previous == nullptr
                            || (entry.swapKey == 0 && pin.partNum != previous->pin->partNum)
                            || (entry.swapKey != 0 && entry.swapKey != previous->swapKey);
    if (opensGroup) {
      entry.swapGroup = ++groups;
      entry.swapId = ++ids;
    } else {
      entry.swapGroup = groups;
      // Ids run on through the whole part instead of restarting per group. A first gate whose pins
      // have pinEq 0, 1, 1 gets ids 1, 2, 2; a second gate of the same nonzero key with the same
      // pins goes on with 3, 4, 4.
      const bool sharesId = pin.pinEq != 0 && pin.pinEq == previous->pin->pinEq;
      entry.swapId = sharesId ? ids : ++ids;
    }
  }
}

// SwapID lines of gate pins go straight to the output, while their properties wait in mBuffer and
// follow when the next group opens or the list ends. A gate with ids 1, 2, 2 gives pin1, pin2,
// pin2 and then the properties of pin1 and pin2, once each.
void PartWriter::WriteSwapGroups() {
  mBuffer.clear();
  bool noConnect = true;
  int gate = 0;
  for (std::size_t i = 0; i < mEntries.size(); ++i) {
    const PinEntry& entry = mEntries[i];
    const PartPin& pin = *entry.pin;
    const PinEntry* previous = i == 0 ? nullptr : &mEntries[i - 1];
    if (previous == nullptr || entry.swapGroup != previous->swapGroup) {
      mOut.append(mBuffer);
      mBuffer.clear();
      gate = pin.partNum;
      if (entry.swapId != 0) {
        AppendFormat(mOut, "\t..SwapGroup \"gate%0i\"\r\n", entry.swapGroup);
      } else if (pin.partNum != 0 || !pin.pinName.empty()) {
        AppendFormat(mOut, "\t..SwapGroup \"%s\"\r\n", mRun.symbolPinNames.Apply(pin.pinName));
      } else if (noConnect) {
        mOut.append("\t..SwapGroup \"NC\"\r\n");
      }
    }
    if (entry.swapId != 0) {
      // A group lists the swap identifiers of its first gate only.
      if (pin.partNum == gate || previous == nullptr) {
        AppendFormat(mOut, "\t\t...SwapID \"pin%0i\"\r\n", entry.swapId);
        if (previous == nullptr || entry.swapId != previous->swapId) {
          AppendFormat(mBuffer,
                       "\t\t...SwapIDProperties \"pin%0i\"\r\n\t\t\t....Prop \"Pin Type\", "
                       "\"%s\", \"Text\"\r\n",
                       entry.swapId, PinType(pin));
        }
      }
      continue;
    }
    // These lines go to the buffer so that a further unnamed pin can still be withdrawn. The
    // buffer holds nothing else here, because a pin outside the gates has just opened a group and
    // flushed it.
    AppendFormat(mBuffer, "\t\t...SwapID \"pin%0i\"\r\n\t\t...SwapIDProperties \"pin%0i\"\r\n", 0,
                 0);
    if (pin.partNum == 0 && !pin.pinName.empty()) {
      AppendFormat(mBuffer, "\t\t\t....Prop \"Supply\", \"%s\", \"Text\"\r\n",
                   mRun.symbolPinNames.Apply(pin.pinName));
    } else if (noConnect) {
      mBuffer.append("\t\t\t....Prop \"Pin Type\", \"No connect\", \"Text\"\r\n");
      noConnect = false;
    } else {
      // Only the first unnamed pin outside the gates describes the "NC" group.
      mBuffer.clear();
    }
  }
  mOut.append(mBuffer);
}

// A Symbol line comes when the normal symbol changes from the previous entry, a Symbol_SwapGroup
// line when the group does, and pin names for the group's first gate only. Two gates of one group
// drawn with the same symbol thus give one symbol, one group and one set of names.
void PartWriter::WriteSymbols() {
  const std::vector<Symbol>& symbols = mRun.library.symbols;
  bool first = true;
  int gate = kNoIndex;
  for (std::size_t i = 0; i < mEntries.size(); ++i) {
    const PinEntry& entry = mEntries[i];
    const PartPin& pin = *entry.pin;
    const int symbol = pin.symbolRefs[kNormalSymbol];
    // Pins outside the gates, and those whose normal symbol index is negative or out of range,
    // write no line here.
    if (entry.swapId == 0 || symbol < 0 || static_cast<std::size_t>(symbol) >= symbols.size()) {
      continue;
    }
    // The previous entry is the one just before in the list, written or skipped.
    const PinEntry* previous = i == 0 ? nullptr : &mEntries[i - 1];
    if (previous == nullptr || symbol != previous->pin->symbolRefs[kNormalSymbol]) {
      AppendFormat(mOut, "\t..Symbol \"%s:%s\"\r\n", mPartition,
                   mRun.symbolNames.Apply(symbols[static_cast<std::size_t>(symbol)].name));
      if (first) {
        mOut.append("\t\t...Default\r\n");
        first = false;
      }
    }
    if (previous == nullptr || entry.swapGroup != previous->swapGroup) {
      gate = pin.partNum;
      AppendFormat(mOut, "\t\t...Symbol_SwapGroup \"gate%0i\"\r\n", entry.swapGroup);
    }
    if (pin.partNum == gate) {
      AppendFormat(mOut, "\t\t\t....PinName \"%s\"\r\n", mRun.symbolPinNames.Apply(pin.pinName));
    }
  }
}

// Unlike swap groups and symbols, slots cover every gate and every pin. Gates 1 and 2 sharing
// group 3 with key 5 give two slots that both name gate3, with SlotID 1 and 2 and SwapCode 5. Pin
// numbers follow the order in which WriteSymbols names the pins.
void PartWriter::WriteSlots() {
  mOut.append("\t..Slots\r\n");
  for (std::size_t i = 0; i < mEntries.size(); ++i) {
    const PinEntry& entry = mEntries[i];
    const PartPin& pin = *entry.pin;
    const PinEntry* previous = i == 0 ? nullptr : &mEntries[i - 1];
    // A pin outside the gates opens a slot each time; by partNum alone, neighbouring pins with 0
    // would merge into one.
    if (previous == nullptr || entry.swapId == 0 || pin.partNum != previous->pin->partNum) {
      if (entry.swapId != 0) {
        AppendFormat(mOut, "\t\t...Slot_SwapGroup \"gate%0i\"\r\n", entry.swapGroup);
      } else {
        AppendFormat(mOut, "\t\t...Slot_SwapGroup \"%s\"\r\n", PinGroupName(pin));
      }
      AppendFormat(mOut, "\t\t\t....SlotID %i\r\n\t\t\t....SwapCode %i\r\n", pin.partNum,
                   entry.swapKey);
    }
    AppendFormat(mOut, "\t\t\t....PinNumber \"%s\"\r\n", pin.pinDes);
  }
}

}  // namespace

ExportResult WritePartsDatabase(ExpeditionRun& run) {
  auto output = run.OpenHkp("_Part", "Формирование файла компонентов.", "Компоненты:");
  if (!output) {
    return std::unexpected(std::move(output.error()));
  }
  if (!output->file) {
    return ExportOutcome::Refused;
  }
  OutputFile& file = *output->file;
  Progress& progress = run.job.progress;

  const HkpDate date = HkpDateOf(run.Now());
  file.Write(".Filetype ASCII_PDB\r\n.VERSION \"02.01\"\r\n.CREATOR \"Lorventa\"\r\n");
  file.Format(".DATE \"%02i:%02i %s %s, %s %02i, %i\"\r\n\r\n", date.hour, date.minute,
              date.meridiem, date.weekday, date.month, date.day, date.year);
  file.Format(".UNITS %s\r\n.Notation None\r\n\r\n", run.unit.keyword);

  const Library& library = run.library;
  const bool withoutCell = run.settings.Flag(FlagSetting::MG_PartWOCell);
  const bool withoutSymbol = run.settings.Flag(FlagSetting::MG_PartWOSymbol);
  std::vector<std::size_t> checked;
  for (std::size_t i = 0; i < library.parts.size(); ++i) {
    if (run.selection.PartChecked(i)) {
      checked.push_back(i);
    }
  }
  enum class Verdict { Written, SharedPin, NoCell, NoSymbol };
  struct Built {
    Verdict verdict = Verdict::Written;
    std::string text;
  };
  NameRegister partNames;
  OrderedMap(
      run.pool, checked.size(),
      [&](std::size_t k) {
        const Part& part = library.parts[checked[k]];
        const std::span<const int> pins =
            library.keys.partPins.Find(static_cast<ItemKey>(checked[k]));
        Built built;
        // A partNum of -1 marks a pin shared by gates. It is tested first, so such a part is
        // refused whatever the settings say, and only this reason is logged even if others apply.
        if (std::any_of(pins.begin(), pins.end(), [&](int pin) {
              return library.partPins[static_cast<std::size_t>(pin)].partNum == -1;
            })) {
          built.verdict = Verdict::SharedPin;
        } else if (part.cell == kNoIndex && !withoutCell) {
          built.verdict = Verdict::NoCell;
        } else if (part.numParts == 0 && !withoutSymbol) {
          built.verdict = Verdict::NoSymbol;
        } else {
          PartWriter(run, built.text).Write(part, pins);
          built.text += "\r\n\r\n";
        }
        return built;
      },
      [&](std::size_t k, Built&& built) {
        const Part& part = library.parts[checked[k]];
        switch (built.verdict) {
          case Verdict::SharedPin:
            run.log.LogMessage(
                "%i:\tКомпонент \"%s\" содержит пин, общий для двух или более вентилей. Компонент "
                "не будет сконвертирован.\r\n",
                part.name);
            break;
          case Verdict::NoCell:
            run.log.LogMessage(
                "%i:\tКомпонент \"%s\" не имеет корпуса, в настройках такие компоненты выводить "
                "запрещено.\r\n",
                part.name);
            break;
          case Verdict::NoSymbol:
            run.log.LogMessage(
                "%i:\tКомпонент \"%s\" не имеет ни одного УГО, в настройках такие компоненты "
                "выводить запрещено.\r\n",
                part.name);
            break;
          case Verdict::Written:
            // Names are claimed here, not while building, so the first part to arrive keeps a name
            // and refused parts never take one. A later part of that name is logged and its
            // finished text dropped.
            if (const std::string* earlier =
                    partNames.Claim(run.partNames.Apply(part.name), part.name)) {
              run.LogNameTaken(part.name, run.partNames.Apply(part.name), *earlier);
            } else {
              file.Write(built.text);
              ++run.partsWritten;
              run.LogWritten(run.partsWritten, part.name);
            }
            break;
        }
        // Each checked part is one step, whether written, refused or dropped for its name.
        progress.StepProgress();
      },
      kRecordWindow);
  if (auto closed = run.CloseHkp(*output, HkpFile::Parts); !closed) {
    return std::unexpected(std::move(closed.error()));
  }
  return ExportOutcome::Finished;
}

}  // namespace lorventa::expedition
