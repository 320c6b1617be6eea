#pragma once
// The profile-file text the settings live in: "[Section]" lines and "key=value" lines, CP1251
// bytes with CR LF. The reader accepts what people type by hand (LF alone, blanks around names
// and values, any letter case in names, a UTF-8 byte-order mark); the writer produces one exact
// form. Lines starting with ";" are entries like any other, so a mapping key of that form
// survives a save and a load; so is a line with text after its "]", such as "[x]y=z".
//
// Parsing only notes where each section's lines are, one pass over the text; entries are cut out
// of those lines when they are asked for, so a file of millions of rows costs no copy of them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lorventa {

struct IniEntry {
  std::string_view key;
  std::string_view value;
  bool hasEquals = true;  // false for a line without "=": all of it is the key
};

// Views into the parsed text, which must outlive the document.
class IniDocument {
 public:
  static IniDocument Parse(std::string_view text);

  // The section names in order of first appearance (as written); sections of the same name,
  // compared without regard to ASCII case, count as one.
  const std::vector<std::string_view>& SectionNames() const { return mNames; }
  bool HasSection(std::string_view section) const;

  // Calls visit(const IniEntry&) for every entry of that section in file order (sections of the
  // same name joined); nothing when the section is absent.
  template <class Visit>
  void ForEachEntry(std::string_view section, Visit&& visit) const {
    const auto found = mSections.find(AsciiUpper(section));
    if (found == mSections.end()) {
      return;
    }
    for (std::string_view lines : found->second) {
      while (!lines.empty()) {
        if (const auto entry = NextEntry(lines)) {
          visit(*entry);
        }
      }
    }
  }
  // The number of entries ForEachEntry would visit.
  std::size_t EntryCount(std::string_view section) const;

  static std::string AsciiUpper(std::string_view text);

 private:
  // Cuts the first line off lines; its entry, or nothing for a blank line.
  static std::optional<IniEntry> NextEntry(std::string_view& lines);

  std::vector<std::string_view> mNames;
  // Upper-case name → the runs of lines below each of its headers, in file order.
  std::unordered_map<std::string, std::vector<std::string_view>> mSections;
};

class IniWriter {
 public:
  void Section(std::string_view name);
  void Entry(std::string_view key, std::string_view value);
  const std::string& Text() const { return mText; }

 private:
  std::string mText;
};

}  // namespace lorventa
