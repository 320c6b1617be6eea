/*
 * Converts one setting between its text and its typed place in Settings: the schema entry's kind
 * chooses the conversion, and its slot, cast to that kind's enum, chooses the place.
 * AssignStoredText parses before it sets anything, and its false result lets a loader fall back to
 * another text such as missingText. StoredTextOf goes the other way for a save. Both handle
 * scalars only; a table gets its rows from AssignDefaultRows or straight from the file reader.
 */
#include "settings/SettingValue.h"

#include "core/Printf.h"
#include "settings/ValueText.h"

#include <optional>

namespace lorventa {

bool AssignStoredText(Settings& settings, const SettingSpec& setting, std::string_view text) {
  switch (setting.kind) {
    case SettingKind::Flag: {
      const auto value = ParseIntegerText(text);
      if (!value) {
        return false;
      }
      // Any non-zero number turns the flag on, so a stored "2" is saved back as "1".
      settings.SetFlag(static_cast<FlagSetting>(setting.slot), *value != 0);
      return true;
    }
    case SettingKind::Choice: {
      const auto value = ParseIntegerText(text);
      // An index outside the radio group would select nothing, and every consumer indexes its
      // unit tables with it.
      if (!value || *value < 0 || *value >= setting.choiceCount) {
        return false;
      }
      settings.SetChoice(static_cast<ChoiceSetting>(setting.slot), *value);
      return true;
    }
    case SettingKind::IntegerText: {
      const auto value = ParseIntegerText(text);
      if (!value) {
        return false;
      }
      settings.SetIntegerText(static_cast<IntegerSetting>(setting.slot), Sprintf("%i", *value));
      return true;
    }
    case SettingKind::RealText: {
      const auto value = ParseRealText(text);
      if (!value) {
        return false;
      }
      settings.SetRealText(static_cast<RealSetting>(setting.slot), FormatRealText(*value));
      return true;
    }
    case SettingKind::Text:
      settings.SetText(static_cast<TextSetting>(setting.slot), std::string(text));
      return true;
    case SettingKind::Colour: {
      const auto value = ParseIntegerText(text);
      if (!value) {
        return false;
      }
      settings.SetColour(static_cast<ColourSetting>(setting.slot), *value);
      return true;
    }
    // A table spans many rows and has no single text, and its slot counts within another enum, so
    // none of the setters above fits it.
    case SettingKind::CharacterTable:
    case SettingKind::WordMapping:
      return false;
  }
  return false;
}

std::string StoredTextOf(const Settings& settings, const SettingSpec& setting) {
  switch (setting.kind) {
    case SettingKind::Flag:
      return settings.Flag(static_cast<FlagSetting>(setting.slot)) ? "1" : "0";
    case SettingKind::Choice:
      return Sprintf("%i", settings.Choice(static_cast<ChoiceSetting>(setting.slot)));
    case SettingKind::IntegerText: {
      const auto value =
          ParseIntegerText(settings.IntegerText(static_cast<IntegerSetting>(setting.slot)));
      // The held text may be whatever was typed, so it is parsed again here. An unparsable one
      // yields saveFallback, whereas a load that cannot parse its text takes missingText.
      return value ? Sprintf("%i", *value) : std::string(setting.saveFallback);
    }
    case SettingKind::RealText: {
      const auto value = ParseRealText(settings.RealText(static_cast<RealSetting>(setting.slot)));
      return value ? FormatRealText(*value) : std::string(setting.saveFallback);
    }
    case SettingKind::Text:
      return settings.Text(static_cast<TextSetting>(setting.slot));
    case SettingKind::Colour:
      return Sprintf("%i", settings.Colour(static_cast<ColourSetting>(setting.slot)));
    case SettingKind::CharacterTable:
    case SettingKind::WordMapping:
      return {};
  }
  return {};
}

// Clearing first makes a second call give the same rows instead of doubling them. Word pairs are
// copied into strings of their own, and a scalar setting matches neither branch and stays as it
// is.
void AssignDefaultRows(Settings& settings, const SettingSpec& setting) {
  if (setting.kind == SettingKind::CharacterTable) {
    CharTable& table = settings.Table(static_cast<CharTableSetting>(setting.slot));
    table.clear();
    for (const CodePair& pair : setting.defaultCodes) {
      table.push_back({std::string(1, static_cast<char>(pair.key)),
                       std::string(1, static_cast<char>(pair.replacement))});
    }
  } else if (setting.kind == SettingKind::WordMapping) {
    MappingTable& table = settings.Mapping(static_cast<MappingSetting>(setting.slot));
    table.clear();
    for (const TextPair& pair : setting.defaultRows) {
      table.push_back({std::string(pair.key), std::string(pair.value)});
    }
  }
}

}  // namespace lorventa
