/*
 * Checks the replacement of single characters in names by a table, and the lookup of whole words
 * in a mapping table. Every filter case runs through both ApplyNameFilter and a prebuilt
 * NameFilter, which must give the same result. Separate tests cover the lookup and a table of two
 * million rows.
 */
#include "conditioning/NameFilter.h"
#include "settings/Settings.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorventa {
namespace {

struct FilterCase {
  const char* name;
  CharTable table;
  std::string input;
  std::string expected;
};

// Defined ahead of the case list, which reads its tables; the list itself is built at the first
// call of FilterCases.
const Settings kDefaults;

// In "substitutions_never_chain" the a of "ab" becomes b and stays so, while the original b
// becomes c: "bc", where chaining would give "cc". In "first_matching_row_decides" the row for "a"
// has an empty replacement and keeps the letter, although the later row "A" would match it too.
const std::vector<FilterCase>& FilterCases() {
  static const std::vector<FilterCase> cases{
      {"empty_name",                                kDefaults.Table(CharTableSetting::MG_CellNameSwap),   "",          ""   },
      {"default_cell_filter",                       kDefaults.Table(CharTableSetting::MG_CellNameSwap),   "SOIC(8)/W",
       "SOIC_8__W"                                                                                                          },
      {"default_symbol_filter",                     kDefaults.Table(CharTableSetting::MG_SymbolNameSwap), "7400 A:1",
       "7400_A_1"                                                                                                           },
      {"empty_replacement_keeps_the_character",     CharTable{{"x", ""}},                                 "xax",       "xax"},
      {"two_character_key_never_matches",           CharTable{{"ab", "_"}},                               "ab",        "ab" },
      {"key_matches_both_letter_cases",             CharTable{{"q", "Z"}},                                "qQ",        "ZZ" },
 // Cyrillic я/Я in CP1251.
      {"cyrillic_key_matches_both_cases",           CharTable{{"\xFF", "_"}},                             "\xDF\xFF",  "__" },
      {"only_first_replacement_character",          CharTable{{"a", "yz"}},                               "bab",       "byb"},
      {"equals_sign_is_never_a_key",                CharTable{{"=", "_"}},                                "a=b",       "a=b"},
      {"substitutions_never_chain",                 CharTable{{"a", "b"}, {"b", "c"}},                    "ab",        "bc" },
      {"first_matching_row_decides",                CharTable{{"a", ""}, {"A", "_"}},                     "a",         "a"  },
      {"code_zero_replacement_keeps_the_character", CharTable{{"a", std::string(1, '\0')}},               "a",
       "a"                                                                                                                  },
  };
  return cases;
}

class NameFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(NameFilterTest, Filters) {
  EXPECT_EQ(ApplyNameFilter(GetParam().input, GetParam().table), GetParam().expected);
  EXPECT_EQ(NameFilter(GetParam().table).Apply(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NameFilterTest, testing::ValuesIn(FilterCases()), test::CaseName());

// "PASSIVE-h" is found despite its letter case, but "Pass" is no match for "Passive". A key that
// is not in the table gives an empty string.
TEST(LookupMappingTest, WholeKeyWithoutRegardToCase) {
  const MappingTable& pinTypes = kDefaults.Mapping(MappingSetting::MG_PartPinType);
  EXPECT_EQ(LookupMapping(pinTypes, "Passive"), "Analog");
  EXPECT_EQ(LookupMapping(pinTypes, "PASSIVE-h"), "OC");
  EXPECT_EQ(LookupMapping(pinTypes, "Pass"), "");
  EXPECT_EQ(LookupMapping(pinTypes, "Unknown"), "");
  // Cyrillic ДД against дд, and the first of two equal keys.
  const MappingTable table{
      {"\xC4\xC4", "IC"  },
      {"\xE4\xE4", "Misc"},
  };
  EXPECT_EQ(LookupMapping(table, "\xE4\xE4"), "IC");
}

// Building a filter reads each row once (its cost is measured in bench/ScaleBench.cpp): of two
// million rows, a hand-made table gone wild, the first row of a key still decides.
TEST(NameFilterScaleTest, AHugeTableIsReadOnce) {
  // Row 0 has the key "A", which also matches a, so both letters become x although every later row
  // says b. The c has no row and stays.
  std::vector<CharTableRow> table(2'000'000, CharTableRow{"a", "b"});
  table.front() = {"A", "x"};

  const NameFilter filter(table);

  EXPECT_EQ(filter.Apply("aAc"), "xxc");
}

}  // namespace
}  // namespace lorventa
