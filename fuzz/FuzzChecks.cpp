#include "fuzz/FuzzChecks.h"

#include "conditioning/FilterCollisions.h"
#include "conditioning/PinNameAgreement.h"
#include "core/MessageLog.h"
#include "core/Progress.h"
#include "export/common/MemoryOutputFolder.h"
#include "library/Library.h"
#include "library/LibraryReader.h"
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

template <class Record>
void CheckPane(const std::vector<Record>& records,
               std::optional<CharTableSetting> table,
               const Settings& settings,
               MessageLog& log) {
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
  if (library.symbols.size() < symbolsBefore) {
    return "pin-name agreement lost symbols";
  }
  CheckFilters(library, settings, log);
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
  const Selection selection = Selection::AllChecked(library);
  MemoryOutputFolder output(false);
  QuietProgress progress;
  ExportJob job{library, selection, settings, log, output, progress, "fuzz", {}};
  job.clock = [] { return std::time_t{0}; };
  const ExportResult result = run(job);
  if (result && *result == ExportOutcome::Refused) {
    return "the export was refused without an existing file";
  }
  return std::nullopt;
}

std::optional<std::string> CheckSettingsFile(std::string_view input) {
  Settings first;
  ReadSettingsText(first, input);
  const std::string saved = SettingsFileText(first);
  Settings second;
  ReadSettingsText(second, saved);
  if (!(second == first)) {
    return "the saved settings load differently:\n" + saved;
  }
  if (SettingsFileText(second) != saved) {
    return "saving the loaded settings again gives other bytes";
  }
  return std::nullopt;
}

}  // namespace lorventa::fuzz
