#include "workflow/BuiltInTargets.h"

#include "settings/TargetSettings.h"
#include "workflow/ExpeditionSave.h"

namespace lorventa {

SaveTargets BuiltInSaveTargets() {
  SaveTargets targets;
  // Reached through the save dialog's file type; its menu item stays off, as designed.
  targets.Register({"expedition", "SaveHKP",
                    std::string(SettingsOf(SettingsTarget::Expedition).label), false,
                    "Expedition (hkp, sym)", {"*.hkp", "*.1"}, RunExpeditionSave});
  return targets;
}

}  // namespace lorventa
