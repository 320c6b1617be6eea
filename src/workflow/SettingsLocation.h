#pragma once
// Where the settings live: beside the program as "<program>.ini" when the program's folder is
// writable (a portable install), otherwise in the user's configuration folder
// ($XDG_CONFIG_HOME, or ~/.config, then "lorventa/lorventa.ini"), as for an installed program.

#include "workflow/Document.h"
#include "workflow/Host.h"

#include <filesystem>
#include <string_view>

namespace lorventa {

// The choice itself, from the facts it depends on; empty environment texts count as unset.
std::filesystem::path SettingsFilePath(const std::filesystem::path& executable,
                                       bool executableFolderWritable,
                                       std::string_view xdgConfigHome,
                                       std::string_view home);

// The running program's path (from /proc/self/exe); empty when it cannot be found.
std::filesystem::path ExecutablePath();
// The choice for this process and user.
std::filesystem::path SettingsFilePath();

// What every activation of the main window does before anything else: works out the settings
// file (unless document.settingsFile is already set) and loads it, creating it with the defaults
// on a first start. A file that cannot be read or created is reported through host.ShowError; a
// file that is no settings file is reported once through host.ShowMessage, and the defaults used.
bool LoadDocumentSettings(Document& document, Host& host);
// OK and "Применить" in the settings dialog, and the Expedition save after its reminder.
bool SaveDocumentSettings(Document& document, Host& host);
// "По умолчанию": the file gets every default and is loaded again.
bool RestoreDefaultSettings(Document& document, Host& host);

}  // namespace lorventa
