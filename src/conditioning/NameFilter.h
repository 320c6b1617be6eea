#pragma once
// Name filters: a name passes through a table of one-character substitutions, position by
// position against the original characters, so substitutions never chain and the result has the
// name's length. Keys match without regard to letter case (CP1251, Cyrillic included). The first
// row whose key matches decides; "=" separates key from replacement and is never a key.

#include "settings/TableRows.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace lorventa {

// A filter compiled once for many names: one table look-up per character. Compiling reads each
// row once.
class NameFilter {
 public:
  explicit NameFilter(std::span<const CharTableRow> table);
  std::string Apply(std::string_view name) const;

 private:
  std::array<unsigned char, 256> mMap{};
};

// For one name; many names go through one NameFilter.
std::string ApplyNameFilter(std::string_view name, std::span<const CharTableRow> filter);

// The value of the first row whose whole key equals word without regard to case; empty when
// there is none. The view points into the table.
std::string_view LookupMapping(std::span<const MappingRow> table, std::string_view word);

}  // namespace lorventa
