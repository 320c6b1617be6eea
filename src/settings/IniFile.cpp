#include "settings/IniFile.h"

#include "core/Printf.h"
#include "core/ProcessId.h"
#include "settings/IniFormat.h"
#include "settings/SettingValue.h"
#include "settings/SettingsSchema.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace lorventa {
namespace {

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

std::string FileName(const std::filesystem::path& file) {
  return file.string();
}

SettingsError WriteError(const std::filesystem::path& file) {
  return {Sprintf("Не удалось записать файл настроек \"%s\".", FileName(file))};
}

// The new text goes to a file beside the old one first; only a complete write replaces it.
std::expected<void, SettingsError> ReplaceFile(const std::filesystem::path& file,
                                               std::string_view bytes) {
  std::error_code error;
  const std::filesystem::path folder = file.parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    std::filesystem::create_directories(folder, error);
    if (error) {
      return std::unexpected(WriteError(file));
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
      return std::unexpected(WriteError(file));
    }
    out.close();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return std::unexpected(WriteError(file));
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return std::unexpected(WriteError(file));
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

void ReadSettingsText(Settings& settings, std::string_view fileText) {
  const IniDocument document = IniDocument::Parse(fileText);
  for (const SettingSpec& setting : SettingsSchema()) {
    if (!IsTable(setting)) {
      const auto stored = document.Find(setting.section, setting.key);
      if (!stored || !AssignStoredText(settings, setting, *stored)) {
        AssignStoredText(settings, setting, setting.missingText);
      }
      continue;
    }
    static const std::vector<IniEntry> kNoEntries;
    const std::vector<IniEntry>* found = document.Entries(setting.section);
    const std::vector<IniEntry>& entries = found != nullptr ? *found : kNoEntries;
    if (setting.kind == SettingKind::CharacterTable) {
      CharTable& table = settings.Table(static_cast<CharTableSetting>(setting.slot));
      table.clear();
      for (const IniEntry& entry : entries) {
        const auto key = ParseCode(entry.key);
        const auto replacement = ParseCode(entry.value);
        if (key && replacement) {
          table.push_back({CharOfCode(*key), CharOfCode(*replacement)});
        }
      }
    } else {
      MappingTable& table = settings.Mapping(static_cast<MappingSetting>(setting.slot));
      table.clear();
      for (const IniEntry& entry : entries) {
        table.push_back({entry.key, entry.value});
      }
    }
  }
}

std::expected<void, SettingsError> LoadSettings(Settings& settings,
                                                const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error) && !error) {
    auto written = WriteDefaultSettings(file);
    ReadSettingsText(settings, DefaultSettingsFileText());
    return written;
  }
  std::ifstream in;
  if (!std::filesystem::is_directory(file, error)) {
    in.open(file, std::ios::binary);
  }
  std::string text;
  if (in) {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (!in.is_open() || in.bad()) {
    return std::unexpected(
        SettingsError{Sprintf("Не удалось прочитать файл настроек \"%s\".", FileName(file))});
  }
  ReadSettingsText(settings, text);
  return {};
}

std::expected<void, SettingsError> SaveSettings(const Settings& settings,
                                                const std::filesystem::path& file) {
  return ReplaceFile(file, SettingsFileText(settings));
}

std::expected<void, SettingsError> WriteDefaultSettings(const std::filesystem::path& file) {
  return ReplaceFile(file, DefaultSettingsFileText());
}

}  // namespace lorventa
