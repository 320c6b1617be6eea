#pragma once
// The units a real setting is shown in. The Expedition unit choice (MG_Units: 0 мм, 1 мкм,
// 2 mil, 3 inch) converts the shown values of its group and renames their unit labels; every
// real setting outside a group is shown and kept in millimetres. Unit names are UTF-8.

#include "settings/Settings.h"
#include "settings/SettingsSchema.h"

#include <string>
#include <string_view>

namespace lorventa {

// The number of units a group can be shown in; 1 for UnitGroup::None.
int UnitCount(UnitGroup group);
// The caption of a unit label: "мм", "мкм", "mil" or "inch"; "мм" outside a group or for an
// index outside the group's units.
std::string_view UnitName(UnitGroup group, int unit);
// The index of the unit a group's values are stored and shown in now; 0 for UnitGroup::None.
int ShownUnit(const Settings& settings, UnitGroup group);

// What a shown value is multiplied by when the group switches from one unit to another, from
// the fixed table of factors (1 for the same unit or an index outside the group).
double UnitFactor(UnitGroup group, int from, int to);

// A shown real text after a unit switch: the value read as the settings read it (1 when it is no
// number), multiplied by factor, in the settings' own general format ("0,984251968503937").
std::string ConvertedRealText(std::string_view text, double factor);

// The unit switch: every real setting of the group is converted from one unit to the other.
// Settings outside the group, the choice itself included, are left alone.
void ConvertUnitGroup(Settings& settings, UnitGroup group, int from, int to);

}  // namespace lorventa
