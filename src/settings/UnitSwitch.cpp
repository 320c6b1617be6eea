#include "settings/UnitSwitch.h"

#include "settings/ValueText.h"

#include <array>

namespace lorventa {
namespace {

constexpr int kHkpUnits = 4;
constexpr std::array<std::string_view, kHkpUnits> kHkpUnitNames = {"мм", "мкм", "mil", "inch"};

// Rows: the unit shown so far; columns: the unit switched to. The factors are the ones the
// program has always used, written out rather than derived, so a conversion there and back
// gives the same digits as it always did.
constexpr double kHkpFactors[kHkpUnits][kHkpUnits] = {
    {1,      1000,  39.37007874015748,   0.03937007874015748   },
    {0.001,  1,     0.03937007874015748, 0.00003937007874015748},
    {0.0254, 25.4,  1,                   0.001                 },
    {25.4,   25400, 1000,                1                     },
};

bool InGroup(UnitGroup group, int unit) {
  return unit >= 0 && unit < UnitCount(group);
}

}  // namespace

int UnitCount(UnitGroup group) {
  return group == UnitGroup::Hkp ? kHkpUnits : 1;
}

std::string_view UnitName(UnitGroup group, int unit) {
  if (group == UnitGroup::Hkp && InGroup(group, unit)) {
    return kHkpUnitNames[static_cast<std::size_t>(unit)];
  }
  return kHkpUnitNames[0];
}

int ShownUnit(const Settings& settings, UnitGroup group) {
  return group == UnitGroup::Hkp ? HkpUnitIndexFrom(settings) : 0;
}

double UnitFactor(UnitGroup group, int from, int to) {
  if (group != UnitGroup::Hkp || !InGroup(group, from) || !InGroup(group, to)) {
    return 1;
  }
  return kHkpFactors[from][to];
}

std::string ConvertedRealText(std::string_view text, double factor) {
  return FormatRealText(ParseRealText(text).value_or(1.0) * factor);
}

void ConvertUnitGroup(Settings& settings, UnitGroup group, int from, int to) {
  if (group == UnitGroup::None || from == to) {
    return;
  }
  const double factor = UnitFactor(group, from, to);
  for (const SettingSpec& setting : SettingsSchema()) {
    if (setting.kind != SettingKind::RealText || setting.unitGroup != group) {
      continue;
    }
    const auto key = static_cast<RealSetting>(setting.slot);
    settings.SetRealText(key, ConvertedRealText(settings.RealText(key), factor));
  }
}

}  // namespace lorventa
