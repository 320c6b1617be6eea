#include "workflow/BuiltInTargets.h"

#include "export/pads/PadsExport.h"
#include "settings/TargetSettings.h"

namespace lorventa {

SaveTargets BuiltInSaveTargets() {
  SaveTargets targets;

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
