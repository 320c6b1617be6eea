#include "conditioning/NameFilter.h"

#include "core/Cp1251.h"

namespace lorventa {

namespace {

char Substitute(char c, std::span<const CharTableRow> table) {
  if (c == '=') {
    return c;
  }
  const char upper = Cp1251Upper(c);
  for (const CharTableRow& row : table) {
    if (row.key.size() == 1 && Cp1251Upper(row.key.front()) == upper) {
      // An empty replacement (or code 0 from the file) leaves the character as it is.
      return row.replacement.empty() || row.replacement.front() == '\0' ? c
                                                                        : row.replacement.front();
    }
  }
  return c;
}

}  // namespace

NameFilter::NameFilter(std::span<const CharTableRow> table) {
  for (int code = 0; code < 256; ++code) {
    mMap[code] = static_cast<unsigned char>(Substitute(static_cast<char>(code), table));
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
  std::string out(name);
  for (char& c : out) {
    c = Substitute(c, filter);
  }
  return out;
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
