#include "workflow/BuiltInTargets.h"

#include "export/kicad/KicadExport.h"
#include "settings/TargetSettings.h"

namespace lorventa {

SaveTargets BuiltInSaveTargets() {
  SaveTargets targets;

  SaveTargetDescriptor kicad;
  kicad.cliName = "kicad";
  kicad.menuObjectName = "SaveKiCAD";
  kicad.menuCaption = std::string(SettingsOf(SettingsTarget::Kicad).label);
  kicad.fileTypeLabel = "KICAD (lib, mod)";
  kicad.patterns = {"*.lib", "*.mod"};
  kicad.run = [](SaveContext& context) { return RunExport(context, ExportKicad); };
  targets.Register(std::move(kicad));

  return targets;
}

}  // namespace lorventa
