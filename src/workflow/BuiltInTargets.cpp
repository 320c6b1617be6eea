#include "workflow/BuiltInTargets.h"

#include "export/pads/PadsExport.h"
#include "settings/TargetSettings.h"
#include "workflow/ExpeditionSave.h"

namespace lorventa {

SaveTargets BuiltInSaveTargets() {
  SaveTargets targets;
  // Reached through the save dialog's file type; its menu item stays off, as designed.
  targets.Register({
      .cliName = "expedition",
      .menuObjectName = "SaveHKP",
      .menuCaption = std::string(SettingsOf(SettingsTarget::Expedition).label),
      .menuItemEnabled = false,
      .fileTypeLabel = "Expedition (hkp, sym)",
      .patterns = {"*.hkp", "*.1"},
      .run = RunExpeditionSave
  });

  SaveTargetDescriptor target;
  target.cliName = "pads";
  target.menuObjectName = "SavePADs";
  target.menuCaption = std::string(SettingsOf(SettingsTarget::Pads).label);
  target.menuItemEnabled = false;  // reached through the save dialog's file type
  target.fileTypeLabel = "PADS (c, d, p)";
  target.patterns = {"*.c", "*.d", "*.p"};
  target.run = [](SaveContext& c) { return RunExport(c, pads::ExportPads); };
  targets.Register(std::move(target));

  return targets;
}

}  // namespace lorventa
