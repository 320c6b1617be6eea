/*
 * Checks the CP1251 helpers in two layers: first conversion to and from UTF-8, then upper-casing
 * and comparison built on CP1251 bytes. Later tests write Cyrillic as UTF-8 literals and pass them
 * through Utf8ToCp1251, so they rely on the conversion the first tests establish.
 */
#include "core/Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace lorventa {
namespace {

TEST(Cp1251Test, EveryCodeSurvivesARoundTrip) {
  for (int code = 0; code < 256; ++code) {
    // The count-and-character constructor makes a one-byte string even for code 0, where a C
    // string would be empty.
    const std::string byte(1, static_cast<char>(code));
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(byte)), byte) << "code " << code;
  }
}

TEST(Cp1251Test, ConvertsCyrillicAndPunctuation) {
  // "Ёж №5 — €" in CP1251.
  const std::string cp1251 =
      "\xA8\xE6 \xB9"
      "5 \x97 \x88";
  EXPECT_EQ(Cp1251ToUtf8(cp1251), "Ёж №5 — €");
  EXPECT_EQ(Utf8ToCp1251("Ёж №5 — €"), cp1251);
  EXPECT_EQ(Cp1251ToUtf8("\xC0\xFF"), "Ая");
}

TEST(Cp1251Test, UnmappableAndBrokenUtf8BecomeQuestionMarks) {
  // The three bytes of one character give a single question mark. The literal is split because
  // "\xADb" would be read as one longer hex escape.
  EXPECT_EQ(Utf8ToCp1251("a\xE4\xB8\xAD"
                         "b"),
            "a?b");                        // a CJK character
  EXPECT_EQ(Utf8ToCp1251("x\xD0"), "x?");  // cut sequence
  EXPECT_EQ(Utf8ToCp1251("\x80y"), "?y");  // stray continuation byte
}

TEST(Cp1251Test, UpperCasesLatinAndCyrillic) {
  EXPECT_EQ(Cp1251ToUpper(Utf8ToCp1251("abc xyz ёж яа ґєії")), Utf8ToCp1251("ABC XYZ ЁЖ ЯА ҐЄІЇ"));
  EXPECT_EQ(Cp1251Upper('1'), '1');
  EXPECT_EQ(Cp1251Upper('\xB5'), '\xB5');  // micro sign has no CP1251 capital
}

TEST(Cp1251Test, ComparesWithoutRegardToCase) {
  EXPECT_TRUE(Cp1251EqualNoCase(Utf8ToCp1251("Резистор ё"), Utf8ToCp1251("РЕЗИСТОР Ё")));
  EXPECT_TRUE(Cp1251EqualNoCase("fileUnits MIL", "FILEUNITS mil"));
  EXPECT_FALSE(Cp1251EqualNoCase("abc", "abcd"));
  // Case must be folded first: as raw bytes 'a' (0x61) is above 'A' (0x41), which would turn the
  // result positive.
  EXPECT_LT(Cp1251CompareNoCase("abc", "ABD"), 0);
  EXPECT_GT(Cp1251CompareNoCase(Utf8ToCp1251("я"), Utf8ToCp1251("А")), 0);
  EXPECT_EQ(Cp1251CompareNoCase("", ""), 0);
}

}  // namespace
}  // namespace lorventa
