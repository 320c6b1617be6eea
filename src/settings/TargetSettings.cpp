/*
 * Returns the constant record of a target: which character tables filter its names and which
 * mappings translate its part and pin types. What a target lacks is std::nullopt, so callers have
 * to test each key.
 */
#include "settings/TargetSettings.h"

namespace lorventa {

const TargetSettings& SettingsOf(SettingsTarget target) {
  using enum CharTableSetting;
  // The keys are positional: file, font, pad, cell, symbol, pin and part names. All three records
  // must keep this order.
  static const TargetSettings kExpedition{
      SettingsTarget::Expedition,
      "Вельтара",
      true,
      {MG_FileNameSwap,  MG_FontNameSwap,   MG_PadNameSwap, MG_CellNameSwap, MG_SymbolNameSwap,
        MG_SymbolPinNameSwap, MG_PartNameSwap},
      {MappingSetting::MG_PartType, MappingSetting::MG_PartPinType},
  };
  static const TargetSettings kPads{
      SettingsTarget::Pads,
      "Корсима",
      true,
      {PS_FileNameSwap,  PS_FontNameSwap,   PS_PadNameSwap, PS_CellNameSwap, PS_SymbolNameSwap,
        PS_SymbolPinNameSwap, PS_PartNameSwap},
      {MappingSetting::PS_PartType, MappingSetting::PS_PartPinType},
  };
  // KiCad's symbols are its components: it has no symbol-name filter and no part types.
  static const TargetSettings kKicad{
      SettingsTarget::Kicad,
      "KICAD",
      true,
      {KI_FileNameSwap, KI_FontNameSwap, KI_PadNameSwap, KI_ModNameSwap, std::nullopt,
        KI_CompPinNameSwap, KI_CompNameSwap},
      {std::nullopt, MappingSetting::KI_CompPinType   },
  };
  // Without a default case, compilers can warn when a new target has no branch.
  switch (target) {
    case SettingsTarget::Pads:
      return kPads;
    case SettingsTarget::Kicad:
      return kKicad;
    case SettingsTarget::Expedition:
      break;
  }
  return kExpedition;
}

}  // namespace lorventa
