#pragma once
// The profile-file text the settings live in: "[Section]" headers and "key=value" lines, CP1251
// bytes with CR LF. The reader accepts what people type by hand (LF alone, blanks around names
// and values, any letter case in names); the writer produces one exact form. Lines starting
// with ";" are entries like any other, so a mapping key of that form survives a save and a load.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorventa {

struct IniEntry {
  std::string key;
  std::string value;
  bool hasEquals = true;  // false for a line without "=": all of it is the key
};

class IniDocument {
 public:
  static IniDocument Parse(std::string_view text);

  // The value of the first entry of that key, in the first section of that name; names compare
  // without regard to ASCII case.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
  // Every entry of that section in file order (sections of the same name joined); nullptr when
  // the section is absent.
  const std::vector<IniEntry>* Entries(std::string_view section) const;

 private:
  struct Section {
    std::string name;
    std::vector<IniEntry> entries;
  };
  std::vector<Section> mSections;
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
