#pragma once
// Every user option of the program, held as the settings dialog holds it: flags, choices and
// colours as values, numbers typed into fields as their text, tables as their rows. Texts are
// CP1251 bytes, like library strings. A default-constructed Settings holds every first-start
// default. Consumers read a value at the moment they need it; nothing keeps a copy.

#include "settings/SettingKeys.h"
#include "settings/TableRows.h"

#include <array>
#include <cstdint>
#include <string>

namespace lorventa {

class Settings {
 public:
  Settings();

  bool Flag(FlagSetting key) const { return mFlags[Slot(key)]; }
  int Choice(ChoiceSetting key) const { return mChoices[Slot(key)]; }
  const std::string& IntegerText(IntegerSetting key) const { return mIntegers[Slot(key)]; }
  const std::string& RealText(RealSetting key) const { return mReals[Slot(key)]; }
  const std::string& Text(TextSetting key) const { return mTexts[Slot(key)]; }
  std::int32_t Colour(ColourSetting key) const { return mColours[Slot(key)]; }
  const CharTable& Table(CharTableSetting key) const { return mCharTables[Slot(key)]; }
  const MappingTable& Mapping(MappingSetting key) const { return mMappings[Slot(key)]; }

  void SetFlag(FlagSetting key, bool on) { mFlags[Slot(key)] = on; }
  void SetChoice(ChoiceSetting key, int index) { mChoices[Slot(key)] = index; }
  void SetIntegerText(IntegerSetting key, std::string text) {
    mIntegers[Slot(key)] = std::move(text);
  }
  void SetRealText(RealSetting key, std::string text) { mReals[Slot(key)] = std::move(text); }
  void SetText(TextSetting key, std::string text) { mTexts[Slot(key)] = std::move(text); }
  void SetColour(ColourSetting key, std::int32_t colour) { mColours[Slot(key)] = colour; }
  CharTable& Table(CharTableSetting key) { return mCharTables[Slot(key)]; }
  MappingTable& Mapping(MappingSetting key) { return mMappings[Slot(key)]; }

  bool operator==(const Settings&) const = default;

 private:
  template <class Key>
  static constexpr std::size_t Slot(Key key) {
    return static_cast<std::size_t>(key);
  }

  std::array<bool, KeyCount<FlagSetting>()> mFlags{};
  std::array<int, KeyCount<ChoiceSetting>()> mChoices{};
  std::array<std::string, KeyCount<IntegerSetting>()> mIntegers;
  std::array<std::string, KeyCount<RealSetting>()> mReals;
  std::array<std::string, KeyCount<TextSetting>()> mTexts;
  std::array<std::int32_t, KeyCount<ColourSetting>()> mColours{};
  std::array<CharTable, KeyCount<CharTableSetting>()> mCharTables;
  std::array<MappingTable, KeyCount<MappingSetting>()> mMappings;
};

// The Expedition unit index (0 мм, 1 мкм, 2 mil, 3 inch) that Open copies into hkpUnitIndex.
int HkpUnitIndexFrom(const Settings& settings);

}  // namespace lorventa
