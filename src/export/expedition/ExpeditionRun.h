#pragma once
// What the four Expedition writers of one run share: the job, the HKP unit, the name filters
// compiled once, the counters of written items, and the steps every HKP file goes through
// (its name, the overwrite question, the header date, closing and the hand-off to the encryptor).

#include "conditioning/NameFilter.h"
#include "export/common/ExportJob.h"
#include "export/expedition/HkpDates.h"
#include "export/expedition/HkpEncryptor.h"
#include "library/TextFont.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lorventa::expedition {

struct HkpUnit {
  std::string_view keyword;  // written after .UNITS
  double factor = 1;         // from millimetres to this unit
};

// The unit of an MG_Units index: 0 мм, 1 мкм, 2 mil, 3 inch (anything else counts as мм).
HkpUnit HkpUnitOf(int index);

enum class HkpFile { Padstacks, Cells, Parts };

// Remembers the first item of every filtered name, so that two items that filter alike never
// become two records (or two files) of one name.
class NameRegister {
 public:
  // nullptr when the name is new, and records it with its item; otherwise the earlier item.
  const std::string* Claim(std::string filtered, std::string_view item);

 private:
  std::unordered_map<std::string, std::string> mFirst;
};

// One HKP file being written, with its name inside the output folder.
struct HkpOutput {
  std::string relative;
  std::optional<OutputFile> file;  // empty: the person answered Нет
};

class ExpeditionRun {
 public:
  ExpeditionRun(ExportJob& job, HkpEncryptor& encryptor);

  ExportJob& job;
  ThreadPool pool;  // the job's threads, for every file of the run
  Library& library;
  const Selection& selection;
  const Settings& settings;
  MessageLog& log;
  HkpEncryptor& encryptor;
  HkpUnit unit;

  NameFilter fileNames;
  NameFilter padNames;
  NameFilter cellNames;
  NameFilter symbolNames;
  NameFilter symbolPinNames;
  NameFilter partNames;

  int padStylesWritten = 0;
  int cellGraphicsWritten = 0;
  int symbolsWritten = 0;
  int partsWritten = 0;

  std::tm Now() const { return LocalTime(job.clock()); }

  // The output's stem, the base name followed by suffix, through the file-name filter (CP1251).
  std::string FilteredStem(std::string_view suffix) const;
  // A safe name inside the output folder (UTF-8); a name cut to fit is logged.
  std::string SafeName(std::string_view filteredStem, std::string_view extension);

  // Creates base name + suffix + ".HKP", asking first when it exists; once created, the status
  // text is shown and the log section begun. Then the caller writes.
  std::expected<HkpOutput, Fatal> OpenHkp(std::string_view suffix,
                                          std::string_view statusText,
                                          std::string_view logSection);
  // Closes the file and, with encryption on, hands it over and logs the outcome.
  std::expected<void, Fatal> CloseHkp(HkpOutput& output, HkpFile kind);

  // "%i:\t%i:\t%s\r\n": one written item, its running count and unfiltered name.
  void LogWritten(int count, std::string_view name);
  // An item whose filtered name an earlier item of this run already took.
  void LogNameTaken(std::string_view name, std::string_view filtered, std::string_view earlier);

  // nullptr for an index outside the text styles.
  const TextStyle* TextStyleAt(int index) const;
  // The TrueType height, or the stroke height when the style has no TrueType block; 0 without a
  // style.
  double TextHeight(int textStyle) const;
};

}  // namespace lorventa::expedition
