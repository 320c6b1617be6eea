/*
 * Builds the table of save targets, tying each command-line name, menu entry and file type to the
 * function that runs the save. PADS and both KiCad targets pass their exporter to RunExport, while
 * Expedition has a run function of its own and also supplies outputStem. Captions come from the
 * target settings where SettingsTarget has a matching value.
 */
#include "workflow/BuiltInTargets.h"

#include "conditioning/NameFilter.h"
#include "core/Cp1251.h"
#include "export/kicad/KicadExport.h"
#include "export/kicad6/Kicad6Export.h"
#include "export/pads/PadsExport.h"
#include "settings/TargetSettings.h"
#include "workflow/ExpeditionSave.h"

namespace lorventa {
namespace {

// RunExport needs the exporter as a second argument; this wrapper fixes it, leaving a function
// that takes just the SaveContext, as the run field is called with.
std::expected<ExportOutcome, Fatal> RunPads(SaveContext& context) {
  return RunExport(context, pads::ExportPads);
}

std::expected<ExportOutcome, Fatal> RunKicad(SaveContext& context) {
  return RunExport(context, ExportKicad);
}

std::expected<ExportOutcome, Fatal> RunKicad6(SaveContext& context) {
  return RunExport(context, ExportKicad6);
}

// Every Expedition output's stem is the base name and a suffix through the file-name filter,
// which changes character by character.
std::string ExpeditionStem(const Settings& settings, std::string_view baseName) {
  const auto table = SettingsOf(SettingsTarget::Expedition).filters.fileName;
  // The conversion must come before the filter: a Cyrillic letter is two bytes in UTF-8 but one in
  // CP1251, so only then is a character one byte. The stem is returned in CP1251 even when there
  // is no filter table.
  const std::string stem = Utf8ToCp1251(baseName);
  return table ? NameFilter(settings.Table(*table)).Apply(stem) : stem;
}

}  // namespace

SaveTargets BuiltInSaveTargets() {
  SaveTargets targets;
  // Expedition and PADS are reached through the save dialog's file type; their menu items stay
  // off, as designed.
  targets.Register({
      .cliName = "expedition",
      .menuObjectName = "SaveHKP",
      .menuCaption = std::string(SettingsOf(SettingsTarget::Expedition).label),
      .menuItemEnabled = false,
      .fileTypeLabel = "Expedition (hkp, sym)",
      .patterns = {"*.hkp", "*.1"},
      .run = RunExpeditionSave,
      .outputStem = ExpeditionStem,
  });
  targets.Register({
      .cliName = "pads",
      .menuObjectName = "SavePADs",
      .menuCaption = std::string(SettingsOf(SettingsTarget::Pads).label),
      .menuItemEnabled = false,
      .fileTypeLabel = "PADS (c, d, p)",
      .patterns = {"*.c", "*.d", "*.p"},
      .run = RunPads,
  });
  targets.Register({
      .cliName = "kicad",
      .menuObjectName = "SaveKiCAD",
      .menuCaption = std::string(SettingsOf(SettingsTarget::Kicad).label),
      .menuItemEnabled = true,
      .fileTypeLabel = "KICAD (lib, mod)",
      .patterns = {"*.lib", "*.mod"},
      .run = RunKicad,
  });
  // SettingsTarget has no value for this target, so its caption is written out here. The label
  // names KiCad's pretty folder, while the pattern matches the footprint files inside one.
  targets.Register({
      .cliName = "kicad6",
      .menuObjectName = "SaveKiCAD6",
      .menuCaption = "KiCad 6+ (kicad_sym, pretty)",
      .menuItemEnabled = true,
      .fileTypeLabel = "KiCad 6+ (kicad_sym, pretty)",
      .patterns = {"*.kicad_sym", "*.kicad_mod"},
      .run = RunKicad6,
  });
  return targets;
}

}  // namespace lorventa
