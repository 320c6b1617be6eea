/*
 * Puts one fuzz input through the library reader, the record cutter, an export or the settings
 * file code, and returns either nullopt or a text naming the first expectation that broke. The
 * reader and export checks start alike: read the text, give up quietly unless it read completely,
 * then complete the library before pin names, filters or the export touch it. The record check
 * cuts the same bytes three ways and takes the single pass as the reference. Nothing but two
 * thread pools outlives a call, so inputs don't influence each other through libraries, logs or
 * settings.
 */
#include "fuzz/FuzzChecks.h"

#include "conditioning/FilterCollisions.h"
#include "conditioning/PinNameAgreement.h"
#include "core/MessageLog.h"
#include "core/Progress.h"
#include "core/ThreadPool.h"
#include "export/common/MemoryOutputFolder.h"
#include "library/Library.h"
#include "library/LibraryReader.h"
#include "library/RecordCut.h"
#include "library/Scanner.h"
#include "library/Selection.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "settings/SettingsSchema.h"
#include "settings/TargetSettings.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace lorventa::fuzz {
namespace {

// Works for any record type with a name. The views in names borrow from the records, which must
// stay unchanged until the count returns; findings go to the log alone and can't fail the check.
template <class Record>
void CheckPane(const std::vector<Record>& records,
               std::optional<CharTableSetting> table,
               const Settings& settings,
               MessageLog& log) {
  // A target may have no filter table for this kind of record, and then there is nothing to
  // collide.
  if (!table) {
    return;
  }
  std::vector<std::string_view> names;
  names.reserve(records.size());
  for (const Record& record : records) {
    names.push_back(record.name);
  }
  CountFilterCollisions(names, settings.Table(*table), SpecOf(*table).control, log);
}

// The panes each target's filter check covers: KiCad has no pad or symbol names of its own.
void CheckFilters(const Library& library, const Settings& settings, MessageLog& log) {
  for (SettingsTarget target :
       {SettingsTarget::Expedition, SettingsTarget::Pads, SettingsTarget::Kicad}) {
    const TargetNameFilters& filters = SettingsOf(target).filters;
    CheckPane(library.parts, filters.partName, settings, log);
    CheckPane(library.cells, filters.cellName, settings, log);
    if (target != SettingsTarget::Kicad) {
      CheckPane(library.padStyles, filters.padName, settings, log);
      CheckPane(library.symbols, filters.symbolName, settings, log);
    }
  }
}

// With the filters the command takes them from.
void AgreePins(Library& library, const Settings& settings, MessageLog& log) {
  AgreePinNames(library,
                {settings.Table(CharTableSetting::MG_SymbolPinNameSwap),
                 settings.Table(CharTableSetting::MG_SymbolNameSwap)},
                log);
}

}  // namespace

// Agreement runs before the filters, so the filter checks also see the symbols it adds.
std::optional<std::string> CheckLibraryReader(std::string_view input) {
  Library library;
  MessageLog log;
  log.CreateInMemory();
  const auto read = ReadLibraryText(input, library, log);
  if (!read || !read->complete) {
    return std::nullopt;  // Open stops here as well: nothing else sees this library
  }
  CompleteLibrary(library);
  const Settings settings;
  const std::size_t symbolsBefore = library.symbols.size();
  AgreePins(library, settings, log);
  // Agreement may add symbols but not drop them: 3 before and 5 after passes, 3 before and 2 after
  // fails.
  if (library.symbols.size() < symbolsBefore) {
    return "pin-name agreement lost symbols";
  }
  CheckFilters(library, settings, log);
  return std::nullopt;
}

std::optional<std::string> CheckRecordCut(std::string_view input) {
  struct Cut {
    RecordCut records;
    std::size_t end = 0;
    int openLists = 0;
  };
  const auto cut = [input](ThreadPool& pool) {
    Scanner scanner(input);
    const auto header = scanner.ExtractRecord();
    // Each step is tried only if the one before it succeeded. With a missing or unclosed header
    // the cut still runs, from wherever the scanner stopped.
    const bool entered = header && scanner.LastRecordClosed() && scanner.EnterList();
    // Steps back over the character that entering the list consumed: at position 40 this points to
    // character 39 if the list was entered, otherwise to character 40.
    const char* const libraryOpen = input.data() + scanner.Position() - (entered ? 1 : 0);
    Cut result{CutLibraryRecords(input, scanner, libraryOpen, pool, 0)};
    // Read only after the cut, which moves the scanner.
    result.end = scanner.Position();
    result.openLists = scanner.OpenLists();
    return result;
  };
  // Kept from one input to the next: starting threads would cost more than the cut.
  static ThreadPool one(1);
  static ThreadPool several(4);
  const Cut single = cut(one);
  const Cut chunked = cut(several);
  // Compares where the text lies, not what it says: two records with identical text at different
  // places in the input are different records.
  const auto same = [](const CutRecord& a, const CutRecord& b) {
    return a.text.data() == b.text.data() && a.text.size() == b.text.size() && a.kind == b.kind
           && a.index == b.index;
  };
  // The form with both ends also compares the lengths, so a missing or surplus record fails
  // instead of being read past the end.
  if (!std::equal(single.records.records.begin(), single.records.records.end(),
                  chunked.records.records.begin(), chunked.records.records.end(), same)) {
    return "the chunks give other records than the single pass";
  }
  const auto& a = single.records.unclosed;
  const auto& b = chunked.records.unclosed;
  // Once the first comparison has passed, a and b are both set or both empty, so testing a alone
  // is enough before reading b.
  if (a.has_value() != b.has_value()
      || (a && (a->errorCode != b->errorCode || a->errorLine != b->errorLine))) {
    return "the chunks give another unclosed result than the single pass";
  }
  if (single.end != chunked.end || single.openLists != chunked.openLists) {
    return "the chunks end the cut elsewhere than the single pass";
  }
  Scanner scanner(input);
  const auto header = scanner.ExtractRecord();
  const bool entered = header && scanner.LastRecordClosed() && scanner.EnterList();
  const char* const libraryOpen = input.data() + scanner.Position() - (entered ? 1 : 0);
  // The third way repeats the start on a scanner of its own. Next fills index while cutting, and
  // own is built afterwards from the finished record for comparison.
  RecordCutter cutter(input, scanner);
  ListIndex index;
  ListIndex own;
  for (const CutRecord& record : single.records.records) {
    const auto next = cutter.Next(index);
    if (!next || !same(*next, record)) {
      return "one record at a time gives other records than the single pass";
    }
    if (record.kind == RecordKind::Unknown) {
      continue;
    }
    // The view takes in the one character after the record's text, and Build must use all of it:
    // for a text of 20 characters it gets 21 and must return 21.
    if (own.Build(std::string_view(record.text.data(), record.text.size() + 1))
            != record.text.size() + 1
        || own.Count() != index.Count()) {
      return "a record indexed as it is cut gets another index than its own text";
    }
    // The counts are known to be equal here, so list is in range for both indexes.
    for (std::uint32_t list = 0; list < own.Count(); ++list) {
      if (own.At(list).open != index.At(list).open || own.At(list).close != index.At(list).close
          || own.At(list).end != index.At(list).end
          || own.Prefixes()[list] != index.Prefixes()[list]) {
        return "a record indexed as it is cut gets another index than its own text";
      }
    }
  }
  // The loop ends with the reference records, so only one further call can reveal a surplus one.
  if (cutter.Next(index)) {
    return "one record at a time gives more records than the single pass";
  }
  const auto unclosed = cutter.Finish(libraryOpen);
  if (unclosed.has_value() != a.has_value()
      || (a && (a->errorCode != unclosed->errorCode || a->errorLine != unclosed->errorLine))
      || scanner.Position() != single.end || scanner.OpenLists() != single.openLists) {
    return "one record at a time ends the cut otherwise than the single pass";
  }
  return std::nullopt;
}

std::optional<std::string> CheckExport(std::string_view input,
                                       const std::function<ExportResult(ExportJob&)>& run,
                                       bool agreePinNames) {
  Library library;
  MessageLog log;
  log.CreateInMemory();
  const auto read = ReadLibraryText(input, library, log);
  if (!read || !read->complete) {
    return std::nullopt;
  }
  CompleteLibrary(library);
  const Settings settings;
  if (agreePinNames) {
    AgreePins(library, settings, log);
    library.pinNamesAgreed = true;
  }
  // Made after the agreement, so that symbols it added are selected too.
  const Selection selection = Selection::AllChecked(library);
  MemoryOutputFolder output(false);
  QuietProgress progress;
  ExportJob job{library, selection, settings, log, output, progress, "fuzz", {}};
  // A fixed time keeps a run repeatable: the same input can't behave differently because of the
  // clock.
  job.clock = [] { return std::time_t{0}; };
  const ExportResult result = run(job);
  // A run that ends without an outcome passes; only a refusal breaks the expectation, as the
  // output folder is new for each call.
  if (result && *result == ExportOutcome::Refused) {
    return "the export was refused without an existing file";
  }
  return std::nullopt;
}

std::optional<std::string> CheckSettingsFile(std::string_view input) {
  Settings first;
  // Whatever the read reports, the settings it leaves behind are what must survive the round trip.
  ReadSettingsText(first, input);
  const std::string saved = SettingsFileText(first);
  Settings second;
  ReadSettingsText(second, saved);
  if (!(second == first)) {
    return "the saved settings load differently:\n" + saved;
  }
  // Equal settings must also be written identically, so saving settles after one pass.
  if (SettingsFileText(second) != saved) {
    return "saving the loaded settings again gives other bytes";
  }
  return std::nullopt;
}

}  // namespace lorventa::fuzz
