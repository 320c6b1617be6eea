#pragma once
// The settings that belong to one export target, reachable by target: its label, its name filters
// by what they filter, and its word mappings. The settings dialog, the filter check and every
// export read them from here, so no other code lists a target's tables.

#include "settings/SettingKeys.h"

#include <optional>
#include <string_view>

namespace lorventa {

enum class SettingsTarget { Expedition, Pads, Kicad };

struct TargetNameFilters {
  std::optional<CharTableSetting> fileName;
  std::optional<CharTableSetting> fontName;
  std::optional<CharTableSetting> padName;
  std::optional<CharTableSetting> cellName;
  std::optional<CharTableSetting> symbolName;
  std::optional<CharTableSetting> symbolPinName;
  std::optional<CharTableSetting> partName;
};

struct TargetMappings {
  std::optional<MappingSetting> partType;
  std::optional<MappingSetting> pinType;
};

struct TargetSettings {
  SettingsTarget target;
  // The target's label in the menus and on the settings dialog's page, fixed at start (UTF-8).
  std::string_view label;
  bool labelVisible = true;
  TargetNameFilters filters;
  TargetMappings mappings;
};

const TargetSettings& SettingsOf(SettingsTarget target);

// The image set's file-name filter; it has no other tables.
constexpr CharTableSetting kImageFileNameFilter = CharTableSetting::SS_FileNameSwap;

}  // namespace lorventa
