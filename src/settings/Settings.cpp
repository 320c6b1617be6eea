/*
 * Fills a new Settings from the schema's default texts and rows, and gives the Expedition unit
 * index, bounded by the schema's choice count.
 */
#include "settings/Settings.h"

#include "settings/SettingValue.h"
#include "settings/SettingsSchema.h"

namespace lorventa {

Settings::Settings() {
  for (const SettingSpec& setting : SettingsSchema()) {
    if (setting.kind == SettingKind::CharacterTable || setting.kind == SettingKind::WordMapping) {
      AssignDefaultRows(*this, setting);
    } else {
      AssignStoredText(*this, setting, setting.defaultText);
    }
  }
}

int HkpUnitIndexFrom(const Settings& settings) {
  const int index = settings.Choice(ChoiceSetting::MG_Units);
  // With four units, a stored 4 or -1 gives 0.
  return index >= 0 && index < SpecOf(ChoiceSetting::MG_Units).choiceCount ? index : 0;
}

}  // namespace lorventa
