#pragma once
// The settings file: LoadSettings makes the settings equal to the file, SaveSettings makes the
// file equal to the settings, WriteDefaultSettings replaces the file with every default. A file
// is replaced by writing a new one beside it and renaming it over the old, so a failed write
// leaves the previous file whole. Errors name the file (UTF-8) and leave the settings unchanged.

#include "settings/Settings.h"

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace lorventa {

struct SettingsError {
  std::string message;  // UTF-8, for an error box
};

// The bytes a save writes: every section and key in schema order, CP1251, CR LF. A table without
// rows writes no section (reading a missing section gives an empty table).
std::string SettingsFileText(const Settings& settings);
// The bytes a first start writes.
std::string DefaultSettingsFileText();

// Every scalar takes the file's value, or its missing-key value when absent or unparsable; every
// table takes its section's rows in file order (empty when the section is absent). Character
// table rows that are not two decimal codes 0..255 are skipped.
void ReadSettingsText(Settings& settings, std::string_view fileText);

// A missing file is first created with the defaults. If that fails the settings become the
// defaults and the error is returned.
std::expected<void, SettingsError> LoadSettings(Settings& settings,
                                                const std::filesystem::path& file);
std::expected<void, SettingsError> SaveSettings(const Settings& settings,
                                                const std::filesystem::path& file);
std::expected<void, SettingsError> WriteDefaultSettings(const std::filesystem::path& file);

}  // namespace lorventa
