#include "workflow/BuiltInTargets.h"

#include "export/kicad/KicadExport.h"
#include "export/kicad6/Kicad6Export.h"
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

  SaveTargetDescriptor kicad;
  kicad.cliName = "kicad";
  kicad.menuObjectName = "SaveKiCAD";
  kicad.menuCaption = std::string(SettingsOf(SettingsTarget::Kicad).label);
  kicad.fileTypeLabel = "KICAD (lib, mod)";
  kicad.patterns = {"*.lib", "*.mod"};
  kicad.run = [](SaveContext& context) { return RunExport(context, ExportKicad); };
  targets.Register(std::move(kicad));

  SaveTargetDescriptor kicad6;
  kicad6.cliName = "kicad6";
  kicad6.menuObjectName = "SaveKiCAD6";
  kicad6.menuCaption = "KiCad 6+ (kicad_sym, pretty)";
  kicad6.fileTypeLabel = "KiCad 6+ (kicad_sym, pretty)";
  kicad6.patterns = {"*.kicad_sym", "*.kicad_mod"};
  kicad6.run = [](SaveContext& context) { return RunExport(context, ExportKicad6); };
  targets.Register(std::move(kicad6));

  return targets;
}

}  // namespace lorventa
