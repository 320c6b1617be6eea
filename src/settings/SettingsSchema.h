#pragma once
// The one description of every setting: control name, INI section and key, kind, the value a
// first start writes, the value a missing key loads, the value a save writes for unparsable text,
// the range the dialog keeps a field in, and for real settings the unit label beside the field and
// the unit group whose switch converts them. Defaults, loading, saving, the unit switch and the
// dialog's bindings all read this table; nothing else lists the settings. Entries are in file
// order.

#include "settings/SettingKeys.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace lorventa {

enum class SettingKind : std::uint8_t {
  Flag,
  Choice,
  IntegerText,
  RealText,
  Text,
  Colour,
  CharacterTable,
  WordMapping,
};

struct CodePair {
  unsigned char key;
  unsigned char replacement;
};

struct TextPair {
  std::string_view key;
  std::string_view value;
};

// What a range-checked field counts in, for the hint that states its range.
enum class RangeMeaning : std::uint8_t { Pixels, PixelsPerMm, Length };

// The dialog's check when a field loses the focus: values below minimum become minimum, above
// maximum become maximum (both written as setting text), text that is no number becomes
// notNumber. Fields with an empty notNumber have no check. Lengths are in millimetres; a field
// shown in another unit of its group checks against the converted limits.
struct DialogRange {
  double minimum = 0;
  double maximum = 0;
  std::string_view notNumber;
  RangeMeaning meaning = RangeMeaning::Pixels;
  constexpr bool Checked() const { return !notNumber.empty(); }
};

// Real settings shown in a unit that a choice of the dialog selects. Only the Expedition unit
// (MG_Units) converts what it shows; every other real setting is always in millimetres.
enum class UnitGroup : std::uint8_t { None, Hkp };

struct SettingSpec {
  SettingKind kind;
  int slot;                  // the enumerator of the kind's key enum
  std::string_view control;  // the settings dialog control, also the name consumers use
  std::string_view section;
  std::string_view key;           // empty for tables: a table owns its section
  std::string_view defaultText;   // as the INI holds it; tables: see defaultCodes / defaultRows
  std::string_view missingText;   // taken when the key is absent or unparsable
  std::string_view saveFallback;  // integer and real text that does not parse when saved
  DialogRange range;
  int choiceCount = 0;  // choices: the number of items
  std::span<const CodePair> defaultCodes;
  std::span<const TextPair> defaultRows;
  UnitGroup unitGroup = UnitGroup::None;
  std::string_view unitLabel;  // real settings: the label control beside the field, if any
};

std::span<const SettingSpec> SettingsSchema();
// nullptr when no setting has this control name.
const SettingSpec* FindSetting(std::string_view control);

const SettingSpec& SpecOf(FlagSetting key);
const SettingSpec& SpecOf(ChoiceSetting key);
const SettingSpec& SpecOf(IntegerSetting key);
const SettingSpec& SpecOf(RealSetting key);
const SettingSpec& SpecOf(TextSetting key);
const SettingSpec& SpecOf(ColourSetting key);
const SettingSpec& SpecOf(CharTableSetting key);
const SettingSpec& SpecOf(MappingSetting key);

}  // namespace lorventa
