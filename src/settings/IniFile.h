#pragma once
// The settings file: LoadSettings makes the settings equal to the file, SaveSettings makes the
// file equal to the settings, WriteDefaultSettings replaces the file with every default. A file
// is replaced by writing a new one beside it and renaming it over the old, so a failed write
// leaves the previous file whole; through a symbolic link, the file it points to is replaced.
// Errors name the file (UTF-8) and leave the settings unchanged.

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
// table rows that are not two decimal codes 0..255 are skipped. A text without any section of
// the settings is no settings file: every setting takes its default, and the result is false.
bool ReadSettingsText(Settings& settings, std::string_view fileText);

struct SettingsLoad {
  // False when the file was no settings file and the defaults were taken; the file itself is
  // left as it is until the next save.
  bool recognised = true;
};

// A missing file is first created with the defaults. If that fails the settings become the
// defaults and the error is returned. Only a regular file of at most 64 MB is read; anything
// else, and any read error, is an error that leaves the settings unchanged.
std::expected<SettingsLoad, SettingsError> LoadSettings(Settings& settings,
                                                        const std::filesystem::path& file);
std::expected<void, SettingsError> SaveSettings(const Settings& settings,
                                                const std::filesystem::path& file);
std::expected<void, SettingsError> WriteDefaultSettings(const std::filesystem::path& file);

}  // namespace lorventa
