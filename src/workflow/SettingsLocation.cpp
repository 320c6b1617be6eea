/*
 * Decides where the settings file is and moves settings between it and the document. The path is
 * worked out on first use and kept in document.settingsFile, so loading, saving and restoring
 * defaults all use one file. Failures are shown through the host and come back as false.
 */
#include "workflow/SettingsLocation.h"

#include "core/Printf.h"
#include "settings/IniFile.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace lorventa {
namespace {

// Unset and empty variables both become an empty view, which spares the callers a null test.
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

// A path already set is kept, so a caller can direct the settings elsewhere by filling it in
// before the first load or save.
const std::filesystem::path& SettingsFileOf(Document& document) {
  if (document.settingsFile.empty()) {
    document.settingsFile = SettingsFilePath();
  }
  return document.settingsFile;
}

bool Report(const std::expected<void, SettingsError>& result, Host& host) {
  if (!result) {
    host.ShowError(result.error().message);
    return false;
  }
  return true;
}

}  // namespace

// For "/usr/bin/lorventa" in a folder that is not writable, with XDG_CONFIG_HOME "conf" and HOME
// "/home/u", the relative "conf" is skipped and the result is
// "/home/u/.config/lorventa/lorventa.ini".
std::filesystem::path SettingsFilePath(const std::filesystem::path& executable,
                                       bool executableFolderWritable,
                                       std::string_view xdgConfigHome,
                                       std::string_view home) {
  std::filesystem::path beside = executable;
  beside.replace_extension(".ini");
  if (executableFolderWritable) {
    return beside;
  }
  // The XDG rules ignore a relative XDG_CONFIG_HOME.
  std::filesystem::path config;
  if (!xdgConfigHome.empty() && xdgConfigHome.front() == '/') {
    config = std::filesystem::path(xdgConfigHome);
  } else if (!home.empty()) {
    config = std::filesystem::path(home) / ".config";
  } else {
    // With no usable configuration folder, the path beside the program is the last resort even
    // though its folder is not writable.
    return beside;
  }
  return config / "lorventa" / "lorventa.ini";
}

std::filesystem::path ExecutablePath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

std::filesystem::path SettingsFilePath() {
  std::filesystem::path executable = ExecutablePath();
  // A bare name has no parent path, so the folder tested below becomes the current one.
  if (executable.empty()) {
    executable = "lorventa";
  }
  const std::filesystem::path folder =
      executable.has_parent_path() ? executable.parent_path() : std::filesystem::path(".");
  // Creating a file in a folder takes both write and search permission, hence the two flags.
  const bool writable = ::access(folder.c_str(), W_OK | X_OK) == 0;
  return SettingsFilePath(executable, writable, Environment("XDG_CONFIG_HOME"),
                          Environment("HOME"));
}

bool LoadDocumentSettings(Document& document, Host& host) {
  const std::filesystem::path& file = SettingsFileOf(document);
  const auto loaded = LoadSettings(document.settings, file);
  if (!loaded) {
    host.ShowError(loaded.error().message);
    return false;
  }
  if (loaded->recognised) {
    // A recognised file re-arms the report, so a file that goes bad later is announced again,
    // while repeated activations with the same bad file stay quiet.
    document.unrecognisedSettingsReported = false;
  } else if (!document.unrecognisedSettingsReported) {
    document.unrecognisedSettingsReported = true;
    host.ShowMessage(Sprintf("Файл настроек не распознан, используются настройки по умолчанию: %s",
                             file.string()));
  }
  return true;
}

bool SaveDocumentSettings(Document& document, Host& host) {
  return Report(SaveSettings(document.settings, SettingsFileOf(document)), host);
}

bool RestoreDefaultSettings(Document& document, Host& host) {
  // The load runs only if the defaults were written; otherwise the document keeps the settings it
  // has.
  return Report(WriteDefaultSettings(SettingsFileOf(document)), host)
         && LoadDocumentSettings(document, host);
}

}  // namespace lorventa
