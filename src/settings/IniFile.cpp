#include "settings/IniFile.h"

#include "core/Printf.h"
#include "core/ProcessId.h"
#include "core/RegularFile.h"
#include "settings/IniFormat.h"
#include "settings/SettingValue.h"
#include "settings/SettingsSchema.h"

#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace lorventa {
namespace {

constexpr std::size_t kMaxSettingsFileBytes = std::size_t{64} * 1024 * 1024;

bool IsTable(const SettingSpec& setting) {
  return setting.kind == SettingKind::CharacterTable || setting.kind == SettingKind::WordMapping;
}

unsigned CodeOfFirst(const std::string& text) {
  return text.empty() ? 0U : static_cast<unsigned char>(text.front());
}

// A table row as the file holds it: one to three decimal digits, at most 255.
std::optional<unsigned char> ParseCode(std::string_view text) {
  if (text.empty() || text.size() > 3) {
    return std::nullopt;
  }
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 255) {
    return std::nullopt;
  }
  return static_cast<unsigned char>(value);
}

std::string CharOfCode(unsigned char code) {
  return code == 0 ? std::string() : std::string(1, static_cast<char>(code));
}

// Writes the table sections and scalar entries in schema order; a section header is written
// before its first entry, so a table without rows leaves no empty section behind.
template <class ScalarText, class TableRows>
std::string ComposeFile(ScalarText scalarText, TableRows tableRows) {
  IniWriter writer;
  std::string_view openSection;
  auto entry = [&](std::string_view section, std::string_view key, std::string_view value) {
    if (section != openSection) {
      writer.Section(section);
      openSection = section;
    }
    writer.Entry(key, value);
  };
  for (const SettingSpec& setting : SettingsSchema()) {
    if (IsTable(setting)) {
      tableRows(setting, [&](std::string_view key, std::string_view value) {
        entry(setting.section, key, value);
      });
    } else {
      entry(setting.section, setting.key, scalarText(setting));
    }
  }
  return writer.Text();
}

// A file of settings holds at least one section of the schema; anything else (UTF-16, lines
// ended by CR alone, random bytes, an empty file) is no settings file at all.
bool HasSettingsSection(const IniDocument& document) {
  for (const SettingSpec& setting : SettingsSchema()) {
    if (document.HasSection(setting.section)) {
      return true;
    }
  }
  return false;
}

// Each scalar takes the first entry of its key in its section, in one pass over the entries of
// the sections that hold scalars: looking every key up in turn would read a section once per key.
void ReadScalars(Settings& settings, const IniDocument& document) {
  struct Slot {
    const SettingSpec* setting;
    bool seen = false;
  };
  std::vector<Slot> slots;
  std::unordered_map<std::string, std::unordered_map<std::string, std::size_t>> bySection;
  for (const SettingSpec& setting : SettingsSchema()) {
    if (!IsTable(setting)) {
      bySection[IniDocument::AsciiUpper(setting.section)].try_emplace(
          IniDocument::AsciiUpper(setting.key), slots.size());
      slots.push_back({&setting});
    }
  }
  for (const auto& [section, keys] : bySection) {
    document.ForEachEntry(section, [&](const IniEntry& entry) {
      if (!entry.hasEquals) {
        return;
      }
      const auto found = keys.find(IniDocument::AsciiUpper(entry.key));
      if (found == keys.end() || slots[found->second].seen) {
        return;
      }
      Slot& slot = slots[found->second];
      slot.seen = true;
      if (!AssignStoredText(settings, *slot.setting, entry.value)) {
        AssignStoredText(settings, *slot.setting, slot.setting->missingText);
      }
    });
  }
  for (const Slot& slot : slots) {
    if (!slot.seen) {
      AssignStoredText(settings, *slot.setting, slot.setting->missingText);
    }
  }
}

std::string FileName(const std::filesystem::path& file) {
  return file.string();
}

SettingsError WriteError(const std::filesystem::path& file) {
  return {Sprintf("Не удалось записать файл настроек \"%s\".", FileName(file))};
}

// The file a chain of symbolic links ends at; nullopt for a chain that loops or cannot be read.
std::optional<std::filesystem::path> LinkTarget(const std::filesystem::path& file) {
  constexpr int kMaxLinks = 40;  // as the kernel's own limit for one path
  std::filesystem::path target = file;
  std::error_code error;
  for (int links = 0; std::filesystem::is_symlink(target, error); ++links) {
    const std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error || links == kMaxLinks) {
      return std::nullopt;
    }
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

// The new text goes to a file beside the old one first; only a complete write replaces it. A
// settings file that is a symbolic link (kept with other configuration files and linked in) is
// written where the link points, and the link stays.
std::expected<void, SettingsError> ReplaceFile(const std::filesystem::path& userPath,
                                               std::string_view bytes) {
  const std::optional<std::filesystem::path> resolved = LinkTarget(userPath);
  if (!resolved) {
    return std::unexpected(WriteError(userPath));
  }
  const std::filesystem::path& file = *resolved;
  std::error_code error;
  const std::filesystem::path folder = file.parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) {
      return std::unexpected(WriteError(userPath));
    }
  }
  // A name of its own for every save: two programs may write the same settings at once (the
  // desktop program and a batch run), and a shared temporary file would mix their bytes.
  std::filesystem::path temporary = file;
  temporary += "." + std::to_string(CurrentProcessId()) + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      out.flush();
    }
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, error);
      return std::unexpected(WriteError(userPath));
    }
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return std::unexpected(WriteError(userPath));
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return std::unexpected(WriteError(userPath));
  }
  return {};
}

}  // namespace

std::string SettingsFileText(const Settings& settings) {
  return ComposeFile([&](const SettingSpec& setting) { return StoredTextOf(settings, setting); },
                     [&](const SettingSpec& setting, auto&& emit) {
                       if (setting.kind == SettingKind::CharacterTable) {
                         for (const CharTableRow& row :
                              settings.Table(static_cast<CharTableSetting>(setting.slot))) {
                           emit(Sprintf("%u", CodeOfFirst(row.key)),
                                Sprintf("%u", CodeOfFirst(row.replacement)));
                         }
                       } else {
                         for (const MappingRow& row :
                              settings.Mapping(static_cast<MappingSetting>(setting.slot))) {
                           emit(row.key, row.value);
                         }
                       }
                     });
}

std::string DefaultSettingsFileText() {
  return ComposeFile([](const SettingSpec& setting) { return std::string(setting.defaultText); },
                     [](const SettingSpec& setting, auto&& emit) {
                       for (const CodePair& pair : setting.defaultCodes) {
                         emit(Sprintf("%u", unsigned{pair.key}),
                              Sprintf("%u", unsigned{pair.replacement}));
                       }
                       for (const TextPair& pair : setting.defaultRows) {
                         emit(pair.key, pair.value);
                       }
                     });
}

bool ReadSettingsText(Settings& settings, std::string_view fileText) {
  const IniDocument document = IniDocument::Parse(fileText);
  if (!HasSettingsSection(document)) {
    settings = Settings{};
    return false;
  }
  ReadScalars(settings, document);
  for (const SettingSpec& setting : SettingsSchema()) {
    if (setting.kind == SettingKind::CharacterTable) {
      CharTable& table = settings.Table(static_cast<CharTableSetting>(setting.slot));
      table.clear();
      table.reserve(document.EntryCount(setting.section));
      document.ForEachEntry(setting.section, [&table](const IniEntry& entry) {
        const auto key = ParseCode(entry.key);
        const auto replacement = ParseCode(entry.value);
        if (key && replacement) {
          table.push_back({CharOfCode(*key), CharOfCode(*replacement)});
        }
      });
    } else if (setting.kind == SettingKind::WordMapping) {
      MappingTable& table = settings.Mapping(static_cast<MappingSetting>(setting.slot));
      table.clear();
      table.reserve(document.EntryCount(setting.section));
      document.ForEachEntry(setting.section, [&table](const IniEntry& entry) {
        table.push_back({std::string(entry.key), std::string(entry.value)});
      });
    }
  }
  return true;
}

std::expected<SettingsLoad, SettingsError> LoadSettings(Settings& settings,
                                                        const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error) && !error) {
    auto written = WriteDefaultSettings(file);
    ReadSettingsText(settings, DefaultSettingsFileText());
    if (!written) {
      return std::unexpected(written.error());
    }
    return SettingsLoad{};
  }
  const auto text = ReadRegularFile(file, kMaxSettingsFileBytes);
  if (!text) {
    if (text.error() == FileReadError::TooLarge) {
      return std::unexpected(SettingsError{
          Sprintf("Файл настроек \"%s\" больше 64 МБ и не прочитан.", FileName(file))});
    }
    return std::unexpected(
        SettingsError{Sprintf("Не удалось прочитать файл настроек \"%s\".", FileName(file))});
  }
  return SettingsLoad{ReadSettingsText(settings, *text)};
}

std::expected<void, SettingsError> SaveSettings(const Settings& settings,
                                                const std::filesystem::path& file) {
  return ReplaceFile(file, SettingsFileText(settings));
}

std::expected<void, SettingsError> WriteDefaultSettings(const std::filesystem::path& file) {
  return ReplaceFile(file, DefaultSettingsFileText());
}

}  // namespace lorventa
