/*
 * Checks the conversion of a group of length settings from one unit to another, working on the
 * settings as stored text. The first two tests compare the schema with the expected group, labels
 * and unit names. The others run ConvertUnitGroup on a fresh Settings object and read the text
 * back, either as numbers through Value or character by character. Units are passed as indexes 0
 * to 3, which are also the row and column of kFactors, and a fresh object holds its values in unit
 * 0.
 */
#include "settings/Settings.h"
#include "settings/SettingsSchema.h"
#include "settings/UnitSwitch.h"
#include "settings/ValueText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lorventa {
namespace {

// The seven Expedition values the unit switch converts, and the labels it renames.
const std::vector<std::pair<RealSetting, std::string_view>> kConverted = {
    {RealSetting::MG_LineAssyDef,            "MG_UnitLineAssy"     },
    {RealSetting::MG_SymbolRefDesHeightDef,  "MG_UnitRefDesHeight" },
    {RealSetting::MG_SymbolTypeHeightDef,    "MG_UnitTypeHeight"   },
    {RealSetting::MG_SymbolPinNumHeightDef,  "MG_UnitPinNumHeight" },
    {RealSetting::MG_SymbolPinDesHeightDef,  "MG_UnitPinDesHeight" },
    {RealSetting::MG_SymbolPinNameHeightDef, "MG_UnitPinNameHeight"},
    {RealSetting::MG_SymbolTextHeightDef,    "MG_UnitTextHeight"   },
};

// From the last unit (row) to the new one (column): мм, мкм, mil, inch.
constexpr double kFactors[4][4] = {
    {1,      1000,  39.37007874015748,   0.03937007874015748  },
    {0.001,  1,     0.03937007874015748, 3.937007874015748e-05},
    {0.0254, 25.4,  1,                   0.001                },
    {25.4,   25400, 1000,                1                    },
};

// Works only on text that parses: value() throws on an empty optional, which fails the running
// test.
double Value(const Settings& settings, RealSetting key) {
  return ParseRealText(settings.RealText(key)).value();
}

TEST(UnitGroupTest, TheSevenConvertedValuesCarryTheGroupAndTheirLabels) {
  // The schema is walked in its own order and the vectors are compared element by element, so
  // kConverted has to list the settings in schema order.
  std::vector<std::pair<RealSetting, std::string_view>> inGroup;
  for (const SettingSpec& setting : SettingsSchema()) {
    if (setting.unitGroup == UnitGroup::Hkp) {
      // The slot is cast to RealSetting just below, which makes sense only for an entry of the
      // real text kind, so any other kind ends the test here.
      ASSERT_EQ(setting.kind, SettingKind::RealText) << setting.control;
      inGroup.emplace_back(static_cast<RealSetting>(setting.slot), setting.unitLabel);
    }
  }
  EXPECT_EQ(inGroup, kConverted);
  // The Silk width has a label of its own but never follows the unit.
  EXPECT_EQ(SpecOf(RealSetting::MG_LineSilkDef).unitGroup, UnitGroup::None);
  EXPECT_EQ(SpecOf(RealSetting::MG_LineSilkDef).unitLabel, "MG_UnitLineSilk");
}

TEST(UnitGroupTest, UnitNames) {
  EXPECT_EQ(UnitName(UnitGroup::Hkp, 0), "мм");
  EXPECT_EQ(UnitName(UnitGroup::Hkp, 1), "мкм");
  EXPECT_EQ(UnitName(UnitGroup::Hkp, 2), "mil");
  EXPECT_EQ(UnitName(UnitGroup::Hkp, 3), "inch");
  // Without a group the index plays no part: 2 gives мм here, where Hkp gives mil.
  EXPECT_EQ(UnitName(UnitGroup::None, 2), "мм");
}

TEST(UnitSwitchTest, EveryPairOfUnitsMultipliesByItsFactorAndComesBackToTheLastDigit) {
  for (int from = 0; from < 4; ++from) {
    for (int to = 0; to < 4; ++to) {
      SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
      EXPECT_EQ(UnitFactor(UnitGroup::Hkp, from, to), kFactors[from][to]);
      Settings settings;
      // The defaults are in unit 0, so they are first brought to the unit the pair starts from.
      // That state is kept in `before` as the reference for both checks below.
      ConvertUnitGroup(settings, UnitGroup::Hkp, 0, from);
      const Settings before = settings;
      ConvertUnitGroup(settings, UnitGroup::Hkp, from, to);
      for (const auto& [key, label] : kConverted) {
        const double expected = Value(before, key) * kFactors[from][to];
        // The tolerance is relative because the result went through text of fifteen significant
        // digits. For 196,850393700787 it is about 2e-12, while the last printed digit is worth
        // 1e-12.
        EXPECT_NEAR(Value(settings, key), expected, std::abs(expected) * 1e-14) << label;
      }
      ConvertUnitGroup(settings, UnitGroup::Hkp, to, from);
      for (const auto& [key, label] : kConverted) {
        const double original = Value(before, key);
        // Fifteen significant digits each way: equal up to rounding in the last digit.
        EXPECT_NEAR(Value(settings, key), original, std::abs(original) * 1e-14) << label;
      }
    }
  }
}

TEST(UnitSwitchTest, MillimetresToMilAndMilToInch) {
  Settings settings;
  // From мм to mil the factor is 39.37007874015748, so 0,025 becomes 0,984251968503937 and 5
  // becomes 196,850393700787, both cut to fifteen significant digits.
  ConvertUnitGroup(settings, UnitGroup::Hkp, 0, 2);
  EXPECT_EQ(settings.RealText(RealSetting::MG_LineAssyDef), "0,984251968503937");
  EXPECT_EQ(settings.RealText(RealSetting::MG_SymbolRefDesHeightDef), "196,850393700787");
  // Everything outside the group stays as it was, the unit choice included (the dialog sets it).
  Settings untouched;
  for (const SettingSpec& setting : SettingsSchema()) {
    if (setting.kind == SettingKind::RealText && setting.unitGroup == UnitGroup::None) {
      const auto key = static_cast<RealSetting>(setting.slot);
      EXPECT_EQ(settings.RealText(key), untouched.RealText(key)) << setting.control;
    }
  }
  EXPECT_EQ(settings.RealText(RealSetting::MG_LineSilkDef), "0,2");
  EXPECT_EQ(settings.Choice(ChoiceSetting::MG_Units), 0);

  // Starts from the mil text left by the first conversion. The factor 0.001 only moves the comma,
  // and leading zeros don't count as significant digits, so all fifteen survive.
  ConvertUnitGroup(settings, UnitGroup::Hkp, 2, 3);
  EXPECT_EQ(settings.RealText(RealSetting::MG_LineAssyDef), "0,000984251968503937");
  EXPECT_EQ(settings.RealText(RealSetting::MG_SymbolRefDesHeightDef), "0,196850393700787");
}

TEST(UnitSwitchTest, TextThatIsNoNumberConvertsAsOne) {
  Settings settings;
  settings.SetRealText(RealSetting::MG_LineAssyDef, "abc");
  settings.SetRealText(RealSetting::MG_SymbolTextHeightDef, "");
  // Text that can't be parsed counts as 1, and 1 мм is 1000 мкм, so both the letters and the empty
  // text end up as 1000.
  ConvertUnitGroup(settings, UnitGroup::Hkp, 0, 1);
  EXPECT_EQ(settings.RealText(RealSetting::MG_LineAssyDef), "1000");
  EXPECT_EQ(settings.RealText(RealSetting::MG_SymbolTextHeightDef), "1000");
}

TEST(UnitSwitchTest, NoGroupAndTheSameUnitChangeNothing) {
  Settings settings;
  ConvertUnitGroup(settings, UnitGroup::None, 0, 1);
  ConvertUnitGroup(settings, UnitGroup::Hkp, 2, 2);
  // Both calls worked on the same object, so a change made by either one shows up against the
  // fresh defaults.
  EXPECT_EQ(settings, Settings());
}

}  // namespace
}  // namespace lorventa
