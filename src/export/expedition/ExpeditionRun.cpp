/*
 * Holds what the Expedition writers share: name filters, the HKP unit, and the steps for opening,
 * closing and logging an HKP file. A writer calls OpenHkp, goes on only if the result holds a
 * file, and ends with CloseHkp, which also starts the encryption. Names are filtered in CP1251,
 * while output paths and the overwrite question are UTF-8, so the conversions sit at that border.
 */
#include "export/expedition/ExpeditionRun.h"

#include "core/Cp1251.h"
#include "export/common/OutputNames.h"
#include "settings/TargetSettings.h"

namespace lorventa::expedition {
namespace {

// A target without a table for this kind of name gets a filter built from an empty one.
NameFilter FilterOf(const Settings& settings, const std::optional<CharTableSetting>& table) {
  if (!table) {
    return NameFilter({});
  }
  return NameFilter(settings.Table(*table));
}

const TargetNameFilters& Filters() {
  return SettingsOf(SettingsTarget::Expedition).filters;
}

std::string_view EncryptedLine(HkpFile kind) {
  switch (kind) {
    case HkpFile::Padstacks:
      return "%i:\tФайл КП зашифрован.\r\n";
    case HkpFile::Cells:
      return "%i:\tФайл корпусов зашифрован.\r\n";
    case HkpFile::Parts:
      break;
  }
  return "%i:\tФайл компонентов зашифрован.\r\n";
}

std::string_view NotEncryptedLine(HkpFile kind) {
  switch (kind) {
    case HkpFile::Padstacks:
      return "%i:\tФайл КП не зашифрован: не удалось запустить DataConvert.exe.\r\n";
    case HkpFile::Cells:
      return "%i:\tФайл корпусов не зашифрован: не удалось запустить DataConvert.exe.\r\n";
    case HkpFile::Parts:
      break;
  }
  return "%i:\tФайл компонентов не зашифрован: не удалось запустить DataConvert.exe.\r\n";
}

}  // namespace

// The factor turns millimetres into the HKP unit: 2.54 mm is written as 2540 in UM, 100 in TH and
// 0.1 in IN. An index outside 1 to 3 means millimetres.
HkpUnit HkpUnitOf(int index) {
  switch (index) {
    case 1:
      return {"UM", 1000};
    case 2:
      return {"TH", 1 / 0.0254};
    case 3:
      return {"IN", 1 / 25.4};
    default:
      return {"MM", 1};
  }
}

// try_emplace leaves an existing entry alone, so the first item stays the owner and a third
// claimant is told of the first, not the second. The returned pointer refers into the register and
// must not outlive it.
const std::string* NameRegister::Claim(std::string filtered, std::string_view item) {
  const auto [entry, added] = mFirst.try_emplace(std::move(filtered), item);
  return added ? nullptr : &entry->second;
}

// The filters read the settings member, so the class must declare it before them: members are
// initialised in declaration order, not in the order of this list.
ExpeditionRun::ExpeditionRun(ExportJob& runJob, HkpEncryptor& runEncryptor)
    : job(runJob),
      pool(runJob.threads),
      library(runJob.library),
      selection(runJob.selection),
      settings(runJob.settings),
      log(runJob.log),
      encryptor(runEncryptor),
      unit(HkpUnitOf(runJob.settings.Choice(ChoiceSetting::MG_Units))),
      fileNames(FilterOf(settings, Filters().fileName)),
      padNames(FilterOf(settings, Filters().padName)),
      cellNames(FilterOf(settings, Filters().cellName)),
      symbolNames(FilterOf(settings, Filters().symbolName)),
      symbolPinNames(FilterOf(settings, Filters().symbolPinName)),
      partNames(FilterOf(settings, Filters().partName)) {}

// The suffix is joined before filtering, so the table applies to it as well; the extension is
// added later and stays as it is.
std::string ExpeditionRun::FilteredStem(std::string_view suffix) const {
  std::string stem = Utf8ToCp1251(job.baseName);
  stem.append(suffix);
  return fileNames.Apply(stem);
}

std::string ExpeditionRun::SafeName(std::string_view filteredStem, std::string_view extension) {
  OutputName safe = SafeOutputName(filteredStem, extension);
  if (safe.cut) {
    std::string wanted(filteredStem);
    wanted.append(extension);
    // The log line takes CP1251, so the shortened UTF-8 name is converted back.
    log.LogMessage("%i:\tИмя файла \"%s\" длиннее 255 байт и сокращено до \"%s\".\r\n", wanted,
                   Utf8ToCp1251(safe.name));
  }
  // A member of a local object is not moved implicitly on return; without std::move the string
  // would be copied.
  return std::move(safe.name);
}

std::expected<HkpOutput, Fatal> ExpeditionRun::OpenHkp(std::string_view suffix,
                                                       std::string_view statusText,
                                                       std::string_view logSection) {
  HkpOutput output;
  output.relative = SafeName(FilteredStem(suffix), ".HKP");
  const std::string question =
      Sprintf("Файл \"%s%s.HKP\" уже существует!", job.baseName, Cp1251ToUtf8(suffix));
  // The request holds only views, so the name and the question must live in locals until Create
  // returns.
  auto file = job.output.Create({output.relative, question, "Не удалось создать файл!", {}});
  if (!file) {
    return std::unexpected(std::move(file.error()));
  }
  output.file = std::move(*file);
  // After a Нет there is no file, and neither the status text nor the log gets a heading for it.
  if (output.file) {
    job.progress.SetStatusText(statusText);
    job.progress.Repaint();
    log.Section(logSection);
  }
  return output;
}

std::expected<void, Fatal> ExpeditionRun::CloseHkp(HkpOutput& output, HkpFile kind) {
  // Needs an output that holds a file. Closing comes first so that the encryptor gets a fully
  // flushed file, and one that failed to close is not handed over.
  if (auto closed = output.file->Close(); !closed) {
    return closed;
  }
  if (settings.Flag(FlagSetting::OnCryptHKP)) {
    // An encryptor that does not start is only logged; the export goes on with the plain file.
    log.LogMessage(encryptor.Start(output.relative) ? EncryptedLine(kind) : NotEncryptedLine(kind));
  }
  return {};
}

void ExpeditionRun::LogWritten(int count, std::string_view name) {
  // The leading %i gets no argument here; count fills the second one.
  log.LogMessage("%i:\t%i:\t%s\r\n", count, name);
}

void ExpeditionRun::LogNameTaken(std::string_view name,
                                 std::string_view filtered,
                                 std::string_view earlier) {
  log.LogMessage(
      "%i:\t\"%s\" не записан: после фильтра имя \"%s\" совпадает с уже записанным \"%s\".\r\n",
      name, filtered, earlier);
}

const TextStyle* ExpeditionRun::TextStyleAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= library.textStyles.size()) {
    return nullptr;
  }
  return &library.textStyles[static_cast<std::size_t>(index)];
}

// An index without a style gives height 0 instead of an error.
double ExpeditionRun::TextHeight(int textStyle) const {
  const TextStyle* style = TextStyleAt(textStyle);
  return style == nullptr ? 0 : FontOf(*style).height;
}

}  // namespace lorventa::expedition
