#include "workflow/BuiltInTargets.h"

#include "export/kicad/KicadExport.h"
#include "settings/TargetSettings.h"

namespace lorventa {

SaveTargets BuiltInSaveTargets() {
  SaveTargets targets;
  targets.Register({"kicad", "SaveKiCAD", std::string(SettingsOf(SettingsTarget::Kicad).label),
                    true, "KICAD (lib, mod)", {"*.lib", "*.mod"},
                    [](SaveContext& c) { return RunExport(c, ExportKicad); }});
  return targets;
}

}  // namespace lorventa
