#include "conditioning/NameFilter.h"

#include "core/Cp1251.h"

namespace lorventa {

NameFilter::NameFilter(std::span<const CharTableRow> table) {
  // The first row whose key matches a character decides it: one pass over the rows finds the
  // first row of every upper-case key, so building costs the rows plus 256, whatever their number.
  constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
  std::array<std::size_t, 256> firstRow;
  firstRow.fill(kNoRow);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string& key = table[i].key;
    if (key.size() == 1) {
      std::size_t& first = firstRow[static_cast<unsigned char>(Cp1251Upper(key.front()))];
      if (first == kNoRow) {
        first = i;
      }
    }
  }
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    const std::size_t row = firstRow[static_cast<unsigned char>(Cp1251Upper(c))];
    char result = c;
    if (c != '=' && row != kNoRow) {
      // An empty replacement (or code 0 from the file) leaves the character as it is.
      const std::string& replacement = table[row].replacement;
      if (!replacement.empty() && replacement.front() != '\0') {
        result = replacement.front();
      }
    }
    mMap[static_cast<std::size_t>(code)] = static_cast<unsigned char>(result);
  }
}

std::string NameFilter::Apply(std::string_view name) const {
  std::string out(name);
  for (char& c : out) {
    c = static_cast<char>(mMap[static_cast<unsigned char>(c)]);
  }
  return out;
}

std::string ApplyNameFilter(std::string_view name, std::span<const CharTableRow> filter) {
  return NameFilter(filter).Apply(name);
}

std::string_view LookupMapping(std::span<const MappingRow> table, std::string_view word) {
  for (const MappingRow& row : table) {
    if (Cp1251EqualNoCase(row.key, word)) {
      return row.value;
    }
  }
  return {};
}

}  // namespace lorventa
