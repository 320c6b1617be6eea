#include "settings/Settings.h"

#include "settings/SettingValue.h"
#include "settings/SettingsSchema.h"

namespace lorventa {

Settings::Settings() {
  for (const SettingSpec& spec : SettingsSchema()) {
    if (spec.kind == SettingKind::CharacterTable || spec.kind == SettingKind::WordMapping) {
      AssignDefaultRows(*this, spec);
    } else {
      AssignStoredText(*this, spec, spec.defaultText);
    }
  }
}

int HkpUnitIndexFrom(const Settings& settings) {
  const int index = settings.Choice(ChoiceSetting::MG_Units);
  return index >= 0 && index < SpecOf(ChoiceSetting::MG_Units).choiceCount ? index : 0;
}

}  // namespace lorventa
