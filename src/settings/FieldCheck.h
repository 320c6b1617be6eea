#pragma once
// What a range-checked field of the settings dialog does when it loses the focus, and the hint
// that states its range. A field of a unit group is checked in the unit it shows: its limits
// and its fallback, kept in millimetres in the schema, are converted first, so a correct width
// shown in micrometres is never clamped to a millimetre limit. Texts are as the settings hold
// them (a comma as decimal separator); hints are UTF-8.

#include "settings/SettingsSchema.h"

#include <string>
#include <string_view>

namespace lorventa {

// The text the field keeps: the typed text when it is a number within range, else the limit it
// passed or the fallback. Integer fields read whole numbers; real fields read a text that is no
// number as -1, so a typed -1 also gets the fallback. Fields without a range keep any text.
std::string CheckedFieldText(const SettingSpec& setting, std::string_view typed, int shownUnit);

// "От 150 до 400 пикселей", "Масштаб отображения (от 1 до 30 px/мм)", "От 0,01 до 5 мм";
// empty for a field without a range.
std::string RangeHint(const SettingSpec& setting, int shownUnit);

}  // namespace lorventa
