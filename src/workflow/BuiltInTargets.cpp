#include "workflow/BuiltInTargets.h"

#include "export/kicad/KicadExport.h"
#include "export/kicad6/Kicad6Export.h"
#include "export/pads/PadsExport.h"
#include "settings/TargetSettings.h"
#include "workflow/ExpeditionSave.h"

namespace lorventa {
namespace {

std::expected<ExportOutcome, Fatal> RunPads(SaveContext& context) {
  return RunExport(context, pads::ExportPads);
}

std::expected<ExportOutcome, Fatal> RunKicad(SaveContext& context) {
  return RunExport(context, ExportKicad);
}

std::expected<ExportOutcome, Fatal> RunKicad6(SaveContext& context) {
  return RunExport(context, ExportKicad6);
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
