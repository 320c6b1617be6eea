#pragma once
// The rows of the settings' two kinds of table, as plain values that the name filters and the
// exporters take without knowing the settings. Texts are CP1251 bytes like library strings. A
// row holds what the table editor holds: a key may be empty or longer than one character.

#include <string>
#include <vector>

namespace lorventa {

// One substitution: the first character of replacement stands in for the key character. A
// loaded row of code 0 has an empty text, which never matches and never replaces.
struct CharTableRow {
  std::string key;
  std::string replacement;
  bool operator==(const CharTableRow&) const = default;
};
using CharTable = std::vector<CharTableRow>;

struct MappingRow {
  std::string key;
  std::string value;
  bool operator==(const MappingRow&) const = default;
};
using MappingTable = std::vector<MappingRow>;

}  // namespace lorventa
