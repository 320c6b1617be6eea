#include "settings/IniFormat.h"

namespace lorventa {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

bool EqualAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') {
      x = static_cast<char>(x - 'a' + 'A');
    }
    if (y >= 'a' && y <= 'z') {
      y = static_cast<char>(y - 'a' + 'A');
    }
    if (x != y) {
      return false;
    }
  }
  return true;
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument document;
  Section* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) {
      continue;
    }
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      const std::string_view name = Trim(
          line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
      current = nullptr;
      for (Section& section : document.mSections) {
        if (EqualAsciiNoCase(section.name, name)) {
          current = &section;
        }
      }
      if (current == nullptr) {
        document.mSections.push_back({std::string(name), {}});
        current = &document.mSections.back();
      }
      continue;
    }
    if (current == nullptr) {
      continue;  // text before the first section belongs to no setting
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      current->entries.push_back({std::string(line), {}, false});
    } else {
      current->entries.push_back({std::string(Trim(line.substr(0, equals))),
                                  std::string(Trim(line.substr(equals + 1))), true});
    }
  }
  return document;
}

std::optional<std::string_view> IniDocument::Find(std::string_view section,
                                                  std::string_view key) const {
  const std::vector<IniEntry>* entries = Entries(section);
  if (entries == nullptr) {
    return std::nullopt;
  }
  for (const IniEntry& entry : *entries) {
    if (entry.hasEquals && EqualAsciiNoCase(entry.key, key)) {
      return entry.value;
    }
  }
  return std::nullopt;
}

const std::vector<IniEntry>* IniDocument::Entries(std::string_view section) const {
  for (const Section& candidate : mSections) {
    if (EqualAsciiNoCase(candidate.name, section)) {
      return &candidate.entries;
    }
  }
  return nullptr;
}

void IniWriter::Section(std::string_view name) {
  mText += '[';
  mText += name;
  mText += "]\r\n";
}

void IniWriter::Entry(std::string_view key, std::string_view value) {
  mText += key;
  mText += '=';
  mText += value;
  mText += "\r\n";
}

}  // namespace lorventa
