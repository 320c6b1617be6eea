#pragma once
// A setting's value as the INI text holds it, driven by its schema entry: the one conversion that
// defaults, loading and saving share, and that the dialog can use to bind a control by name.

#include "settings/Settings.h"
#include "settings/SettingsSchema.h"

#include <string>
#include <string_view>

namespace lorventa {

// Puts the stored text of a scalar setting into settings, normalised as a load normalises it (an
// integer "0x10" becomes "16", a real "0,0250" becomes "0,025"). False, and nothing changed, when
// the text is no value of the setting's kind (a choice outside its items counts as no value).
bool AssignStoredText(Settings& settings, const SettingSpec& setting, std::string_view text);

// The text a save writes for a scalar setting: flags "1"/"0", integers in decimal, reals through
// FormatRealText; integer and real texts that do not parse give the entry's save fallback.
std::string StoredTextOf(const Settings& settings, const SettingSpec& setting);

// Replaces a table's rows by its first-start rows.
void AssignDefaultRows(Settings& settings, const SettingSpec& setting);

}  // namespace lorventa
