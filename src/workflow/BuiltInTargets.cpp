#include "workflow/BuiltInTargets.h"

#include "export/pads/PadsExport.h"
#include "settings/TargetSettings.h"

namespace lorventa {

SaveTargets BuiltInSaveTargets() {
  SaveTargets targets;
  // Reached through the save dialog's file type; its menu item stays off.
  targets.Register({
      .cliName = "pads",
      .menuObjectName = "SavePADs",
      .menuCaption = std::string(SettingsOf(SettingsTarget::Pads).label),
      .menuItemEnabled = false,
      .fileTypeLabel = "PADS (c, d, p)",
      .patterns = {"*.c", "*.d", "*.p"},
      .run = [](SaveContext& c) { return RunExport(c, pads::ExportPads); },
  });
  return targets;
}

}  // namespace lorventa
