#include "workflow/BuiltInTargets.h"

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
  return targets;
}

}  // namespace lorventa
