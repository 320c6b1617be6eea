/*
 * Compares Sprintf with fixed expected texts, then checks two conditions a table cannot cover: a
 * process locale with a decimal comma and a string longer than a 32-bit signed length. The table's
 * calls run while kCases is initialized, before any test body, so they see the startup locale; the
 * parameterized test only compares the stored results.
 */
#include "core/Printf.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <sys/mman.h>

namespace lorventa {
namespace {

// One row of the table. The result is already formatted text, which lets calls with different
// argument types and counts share one array.
struct FormatCase {
  const char* name;
  std::string actual;
  const char* expected;
};

// Expected texts are what C printf prints for the same format and value.
// The formatter cannot align a table of calls, so it is kept as written.
// clang-format off
const FormatCase kCases[] = {
    {"g_default",         Sprintf("%g", 0.889),            "0.889"        },
    {"g_integer",         Sprintf("%g", 100.0),            "100"          },
    {"g_large",           Sprintf("%g", 1234567.0),        "1.23457e+06"  },
    {"g_small",           Sprintf("%g", 0.0000254),        "2.54e-05"     },
    {"g_negative_zero",   Sprintf("%g", -0.0),             "-0"           },
    {"g_rounding",        Sprintf("%g", 2.0000004),        "2"            },
    {"f0",                Sprintf("%.0f", 152.4),          "152"          },
    {"f0_half_even",      Sprintf("%.0f", 0.5),            "0"            },
    {"f1",                Sprintf("%.1f", 2.54),           "2.5"          },
    {"f1_negative",       Sprintf("%.1f", -0.05),          "-0.1"         },
    {"f03_pads",          Sprintf("%03.0f", 90.0),         "090"          },
    {"f03_four_digits",   Sprintf("%03.0f", 1250.0),       "1250"         },
    {"f03_negative",      Sprintf("%03.0f", -5.0),         "-05"          },
    {"i",                 Sprintf("%i", -42),              "-42"          },
    {"i02",               Sprintf("%02i", 7),              "07"           },
    {"i0_no_width",       Sprintf("%0i", 7),               "7"            },
    {"u",                 Sprintf("%u", 4000000000u),      "4000000000"   },
    {"u_from_int",        Sprintf("%u", -1),               "4294967295"   },
    {"c",                 Sprintf("%c%c", 'A', 66),        "AB"           },
    {"s",                 Sprintf("[%s]", "RefDes"),       "[RefDes]"     },
    {"s_width",           Sprintf("[%-5s|%5s]", "ab", "cd"), "[ab   |   cd]"},
    {"s_precision",       Sprintf("%.2s", "abcdef"),       "ab"           },
    {"percent",           Sprintf("100%%"),                "100%"         },
    {"mixed",             Sprintf("%i:\t%s %g\r\n", 3, "x", 1.5), "3:\tx 1.5\r\n"},
    {"missing_argument",  Sprintf("%i %s", 1),             "1 "           },
    {"hex",               Sprintf("%x %X %#x", 255, 255, 255), "ff FF 0xff"},
    {"plus_space",        Sprintf("%+i % i", 5, 5),        "+5  5"        },
    {"e",                 Sprintf("%e", 1.5),              "1.500000e+00" },
    {"star_width",        Sprintf("%*i", 4, 7),            "   7"         },
    {"i_left",            Sprintf("[%-4i]", 7),            "[7   ]"       },
    {"i_plus_zero",       Sprintf("%+05i", 42),            "+0042"        },
    {"i_precision",       Sprintf("%.3i", 7),              "007"          },
    {"e_upper",           Sprintf("%E", 1.5),              "1.500000E+00" },
    {"f_alternate",       Sprintf("%#.0f", 3.0),           "3."           },
    {"f_width",           Sprintf("[%6.1f]", -2.54),       "[  -2.5]"     },
    {"f_left",            Sprintf("[%-7.2f]", 1.0),        "[1.00   ]"    },
    {"f_zero_negative",   Sprintf("%05.1f", -1.25),        "-01.2"        },
};
// clang-format on

class PrintfTest : public testing::TestWithParam<FormatCase> {};

// Width counts the sign, so -5 under %03.0f gives "-05". Rounding works on the exact binary value:
// -1.25 is a true tie and goes to the even digit, "-01.2" under %05.1f, while 0.05 is stored
// slightly above its decimal value, so -0.05 gives "-0.1".
TEST_P(PrintfTest, MatchesCPrintf) {
  EXPECT_EQ(GetParam().actual, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Formats,
                         PrintfTest,
                         testing::ValuesIn(kCases),
                         lorventa::test::CaseName());

TEST(PrintfLocaleTest, KeepsThePointUnderACommaLocale) {
  // setlocale returns null and leaves the locale as it was when the name is not installed, so a
  // second comma locale can be tried before the test is skipped.
  const char* active = std::setlocale(LC_ALL, "ru_RU.UTF-8");
  if (active == nullptr) {
    active = std::setlocale(LC_ALL, "de_DE.UTF-8");
  }
  if (active == nullptr) {
    GTEST_SKIP() << "no locale with a comma decimal mark is installed";
  }
  char probe[16];
  // The C library's own output proves that the comma is in force. Without this check, a locale
  // that kept the point would let the test pass without showing anything.
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5") << "the locale does not use a comma";
  EXPECT_EQ(Sprintf("%g %.1f %.0f %03.0f", 0.25, 2.5, 3.0, 7.0), "0.25 2.5 3 007");
  // The locale belongs to the whole process, so it is put back for tests that run later in it.
  std::setlocale(LC_ALL, "C");
}

// A text over 2 GiB is copied as it is: its length never wraps into a 32-bit number that the
// padding would then make up with another 2 GiB of blanks. The pages are never written, so they
// cost no memory; only the result does.
TEST(PrintfSizeTest, ATextOver2GiBGetsNoPadding) {
  // 2^31 + 7 is 2147483655, which as a signed 32-bit number would wrap to -2147483641. The shift
  // is done in std::size_t because 1 << 31 does not fit a positive int.
  constexpr std::size_t kSize = (std::size_t{1} << 31) + 7;
  void* pages =
      ::mmap(nullptr, kSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  // mmap reports failure with MAP_FAILED, which is not a null pointer.
  ASSERT_NE(pages, MAP_FAILED);
  // The length is given explicitly: untouched anonymous pages read as zeros, so a search for a
  // terminator would stop at the first byte and find an empty text.
  const std::string_view text(static_cast<const char*>(pages), kSize);

  const std::string out = Sprintf("%s|", text);

  // The extra character is the '|' from the format. These are EXPECT checks, so a mismatch still
  // lets the test go on to unmap the pages.
  EXPECT_EQ(out.size(), kSize + 1);
  EXPECT_EQ(out.front(), '\0');
  ::munmap(pages, kSize);
}

}  // namespace
}  // namespace lorventa
