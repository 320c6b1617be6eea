/*
 * Pins down how setting texts are turned into numbers and back. The two parsers are driven by
 * tables, one test per row, where an empty optional marks text that must be refused. The formatter
 * is checked in the other direction under two numeric locales, since its decimal comma must not
 * depend on the process locale.
 */
#include "settings/ValueText.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace lorventa {
namespace {

struct IntegerCase {
  const char* name;
  const char* text;
  // Optional, so that a refused text can't be mistaken for a parsed 0.
  std::optional<int> expected;
};

// Hexadecimal text may fill all 32 bits and is read as a signed pattern, so 0xFFFFFFFF gives -1,
// while a ninth digit is refused. Decimal text must fit an int: 2147483648 is one past the
// largest.
const IntegerCase kIntegerCases[] = {
    {"decimal",            "300",         300         },
    {"negative",           "-5",          -5          },
    {"blanks_around",      " 12 ",        12          },
    {"hexadecimal",        "0xC0DCC0",    12639424    },
    {"hexadecimal_all_ff", "0xFFFFFFFF",  -1          },
    {"hex_too_long",       "0x100000000", std::nullopt},
    {"letters",            "abc",         std::nullopt},
    {"trailing_letters",   "12px",        std::nullopt},
    {"empty",              "",            std::nullopt},
    {"real",               "1,5",         std::nullopt},
    {"out_of_range",       "2147483648",  std::nullopt},
};

// Adds nothing of its own; TEST_P needs a fixture type that carries the parameter type.
class ParseIntegerTextTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTextTest, Reads) {
  EXPECT_EQ(ParseIntegerText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         ParseIntegerTextTest,
                         testing::ValuesIn(kIntegerCases),
                         test::CaseName());

struct RealCase {
  const char* name;
  const char* text;
  std::optional<double> expected;
};

// Expected values are compared exactly, so the text 0,025 must give the same double as the literal
// 0.025. The whole text has to be used up: 1,2,3 is refused, not read as 1,2.
const RealCase kRealCases[] = {
    {"comma",                 "0,025",  0.025       },
    {"whole",                 "5",      5.0         },
    {"leading_comma",         ",5",     0.5         },
    {"negative",              "-1",     -1.0        },
    {"exponent",              "2,5E-3", 0.0025      },
    {"point_is_no_separator", "0.5",    std::nullopt},
    {"letters",               "abc",    std::nullopt},
    {"two_commas",            "1,2,3",  std::nullopt},
    {"bare_exponent",         "1e",     std::nullopt},
    {"empty",                 "",       std::nullopt},
};

class ParseRealTextTest : public testing::TestWithParam<RealCase> {};

TEST_P(ParseRealTextTest, Reads) {
  EXPECT_EQ(ParseRealText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseRealTextTest, testing::ValuesIn(kRealCases), test::CaseName());

TEST(FormatRealTextTest, GeneralFormatWithCommaWhateverTheLocale) {
  // A point-decimal locale and a comma-decimal one must give the same text.
  for (const char* locale : {"C", "ru_RU.UTF-8"}) {
    std::setlocale(LC_NUMERIC, locale);
    EXPECT_EQ(FormatRealText(0.025), "0,025");
    EXPECT_EQ(FormatRealText(5), "5");
    EXPECT_EQ(FormatRealText(0.2), "0,2");
    // 0,025 mm shown in mil, as the dialog's unit switch prints it.
    EXPECT_EQ(FormatRealText(0.025 * 39.37007874015748), "0,984251968503937");
  }
  // The locale belongs to the whole process, so later tests in the same run would otherwise
  // inherit the last one set in the loop.
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace lorventa
