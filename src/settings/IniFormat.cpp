/*
 * Splits settings text into per-section runs of lines and writes the same form back. Parse cuts
 * lines from the front of the text and records, under each upper-cased section name, views of the
 * lines up to the next header. ForEachEntry later feeds those views to NextEntry line by line, and
 * EntryCount runs the same walk with a counter. The writer only appends, so Section has to be
 * called before the entries that belong to it.
 */
#include "settings/IniFormat.h"

namespace lorventa {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

std::string_view CutLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  // Without the npos case, end + 1 would wrap to 0 on a last line with no line feed, nothing would
  // be removed and the callers' loops would not end.
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

// "[name]" and nothing else: a file whose lines end in CR alone is one long line, and must not
// pass for a section that merely has no entries.
bool IsHeader(std::string_view line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

}  // namespace

std::string IniDocument::AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

IniDocument IniDocument::Parse(std::string_view text) {
  IniDocument document;
  if (text.starts_with(kUtf8Mark)) {
    text.remove_prefix(kUtf8Mark.size());
  }
  std::vector<std::string_view>* current = nullptr;
  const char* runStart = nullptr;
  const auto closeRun = [&](const char* end) {
    if (current != nullptr && end > runStart) {
      current->emplace_back(runStart, static_cast<std::size_t>(end - runStart));
    }
  };
  while (!text.empty()) {
    const char* lineStart = text.data();
    const std::string_view line = Trim(CutLine(text));
    if (!IsHeader(line)) {
      continue;  // an entry; text before the first section belongs to no setting
    }
    // The run ends where this header starts and belongs to the previous section, so it is closed
    // before current moves on. Two headers in a row give an empty run, which is not stored, though
    // the section itself is still recorded.
    closeRun(lineStart);
    const std::string_view name = Trim(line.substr(1, line.size() - 2));
    const auto [section, added] = document.mSections.try_emplace(AsciiUpper(name));
    if (added) {
      document.mNames.push_back(name);
    }
    current = &section->second;
    runStart = text.data();
  }
  closeRun(text.data());
  return document;
}

bool IniDocument::HasSection(std::string_view section) const {
  return mSections.contains(AsciiUpper(section));
}

std::size_t IniDocument::EntryCount(std::string_view section) const {
  std::size_t count = 0;
  ForEachEntry(section, [&count](const IniEntry&) { ++count; });
  return count;
}

std::optional<IniEntry> IniDocument::NextEntry(std::string_view& lines) {
  const std::string_view line = Trim(CutLine(lines));
  if (line.empty()) {
    return std::nullopt;
  }
  // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c".
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    return IniEntry{line, {}, false};
  }
  return IniEntry{Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), true};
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
