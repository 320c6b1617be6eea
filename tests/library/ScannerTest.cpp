/*
 * Checks how P-CAD text is cut into records and how strings, numbers, points, header units,
 * keywords and line numbers are read from it. A record runs from its "(" up to, but not including,
 * its closing ")", and the expected texts are written that way. Tests that go inside a library
 * follow one order: ExtractRecord takes the header, EnterList steps into the next list, and
 * further ExtractRecord calls yield its children. The earlier tests use fixed texts and tables of
 * cases. The later ones compare the fast searches, the number parser and the list index with
 * slower, simpler references on random text from fixed seeds, so a failure can be repeated.
 */
#include "library/Scanner.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace lorventa {
namespace {

// Collects records until the scanner finds no further "(". They are copied into strings, so the
// result does not depend on the scanned text.
std::vector<std::string> Records(std::string_view text) {
  Scanner scanner(text);
  std::vector<std::string> records;
  while (const auto record = scanner.ExtractRecord()) {
    records.emplace_back(*record);
  }
  return records;
}

// Text before the first "(" is dropped, and a last record without its ")" is still returned with
// whatever is left, here "(e".
TEST(ScannerTest, CutsTopLevelRecordsWithoutTheirClosingParenthesis) {
  EXPECT_EQ(Records("junk (a (b) c) (d)\r\n(e"),
            (std::vector<std::string>{"(a (b) c", "(d", "(e"}));
}

TEST(ScannerTest, QuotedParenthesesAndEscapesDoNotEndARecord) {
  EXPECT_EQ(Records("(padStyleDef \"P(1\" (x)) (next)"),
            (std::vector<std::string>{"(padStyleDef \"P(1\" (x)", "(next"}));
  // The escaped quote keeps the string open, so the ")" after display is still quoted and does not
  // end the record.
  EXPECT_EQ(Records("(text \"5\\\" display)\" (y)) (z)"),
            (std::vector<std::string>{"(text \"5\\\" display)\" (y)", "(z"}));
  // Here the backslash is itself escaped, so the quote after the pair does close the string and
  // the next ")" ends the record.
  EXPECT_EQ(Records("(a \"back\\\\\") (b)"), (std::vector<std::string>{"(a \"back\\\\\"", "(b"}));
}

// If the path were not skipped as a string, "(x86" would be the first record and the header only
// the second.
TEST(ScannerTest, SkipsTheQuotedFileNameBeforeTheHeader) {
  const auto records =
      Records("ACCEL_ASCII \"C:\\Program Files (x86)\\lib.lia\"\r\n(asciiHeader (fileUnits Mil))");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], "(asciiHeader (fileUnits Mil)");
}

// The parentheses in the library's name must not count as a child or close the list. After the
// last child the library's own ")" is consumed without giving a record, which leaves the scanner
// at the end.
TEST(ScannerTest, EntersTheLibraryListSoItsChildrenAreRecords) {
  Scanner scanner(
      "(asciiHeader (fileUnits MM))\n(library \"Lib (1)\"\n  (padStyleDef \"A\")\n  (textStyleDef "
      "\"B\")\n)");
  ASSERT_TRUE(scanner.ExtractRecord());
  ASSERT_TRUE(scanner.EnterList());
  EXPECT_EQ(scanner.ExtractRecord(), "(padStyleDef \"A\"");
  EXPECT_EQ(scanner.ExtractRecord(), "(textStyleDef \"B\"");
  EXPECT_FALSE(scanner.ExtractRecord());
  EXPECT_TRUE(scanner.AtEnd());
}

// Between records only a string that closes on its own line is a string: a stray quote there
// would otherwise make every later record part of one.
struct BetweenCase {
  const char* name;
  std::string text;
  std::vector<std::string> records;  // the library list's children
};

class BetweenRecordsTest : public testing::TestWithParam<BetweenCase> {};

// Besides the records, the count of open lists must return to 0, which shows that the library's
// own ")" was seen and not swallowed by a string.
TEST_P(BetweenRecordsTest, QuotesThatDoNotCloseOnTheirLineAreOrdinary) {
  Scanner scanner(GetParam().text);
  ASSERT_TRUE(scanner.ExtractRecord());
  ASSERT_TRUE(scanner.EnterList());
  std::vector<std::string> records;
  while (const auto record = scanner.ExtractRecord()) {
    records.emplace_back(*record);
  }
  EXPECT_EQ(records, GetParam().records);
  EXPECT_EQ(scanner.OpenLists(), 0);
}

// In unclosed_library_name, a string opened before L would run to the quote in front of x and hide
// the "(" of the first child; the next one would then run from behind x to the quote in front of y
// and hide the second. Ending the search at the line break keeps both children.
INSTANTIATE_TEST_SUITE_P(
    Quotes,
    BetweenRecordsTest,
    testing::Values(
        BetweenCase{
            "library_name_with_parentheses",
            "(asciiHeader (fileUnits MM))\r\n(library \"Lib (1)\"\r\n  (a \"x\")\r\n  "
            "(b)\r\n)\r\n",
            {"(a \"x\"", "(b"}
},
        BetweenCase{
            "header_path_with_parentheses",
            "ACCEL_ASCII \"C:\\lib (1)\\x.lia\"\r\n(asciiHeader (fileUnits MM))\r\n(library "
            "\"L\"\r\n  (a)\r\n)\r\n",
            {"(a"}},
        BetweenCase{
            "unclosed_library_name",
            "(asciiHeader (fileUnits MM))\r\n(library \"L\r\n  (a \"x\")\r\n  (b \"y\")\r\n)"
            "\r\n",
            {"(a \"x\"", "(b \"y\""}},
        BetweenCase{"lone_quote_on_a_line",
                    "(asciiHeader (fileUnits MM))\r\n(library \"L\"\r\n  (a \"x\")\r\n  \"\r\n  (b "
                    "\"y\")\r\n  (c)\r\n)\r\n",
                    {"(a \"x\"", "(b \"y\"", "(c"}},
        BetweenCase{"lone_quote_before_a_line_feed",
                    "(asciiHeader (fileUnits MM))\n(library \"L\"\n  (a)\n\"\n  (b \"y\")\n)\n",
                    {"(a", "(b \"y\""}}),
    lorventa::test::CaseName());

TEST(ScannerTest, KnowsWhetherARecordAndTheEnteredListClosed) {
  Scanner scanner("(h)\r\n(library \"L\"\r\n  (a (b))\r\n  (c (d)\r\n)\r\n");
  ASSERT_TRUE(scanner.ExtractRecord());
  ASSERT_TRUE(scanner.EnterList());
  // Entering the library opens one list. Records are cut out whole, so they leave this count
  // alone.
  EXPECT_EQ(scanner.OpenLists(), 1);
  EXPECT_EQ(scanner.ExtractRecord(), "(a (b)");
  EXPECT_TRUE(scanner.LastRecordClosed());
  // (c lost its ")": it takes the library's, and the library stays open to the end.
  EXPECT_EQ(scanner.ExtractRecord(), "(c (d)\r\n");
  EXPECT_TRUE(scanner.LastRecordClosed());
  // A line break is still left in the text, but no further list starts, and that is what makes
  // this empty.
  EXPECT_TRUE(scanner.Upcoming().empty());
  EXPECT_EQ(scanner.OpenLists(), 1);

  // Here the text ends inside the record. The rest is still handed out, and only LastRecordClosed
  // tells it from a complete record.
  Scanner cut("(h)\r\n(library \"L\"\r\n  (a (b");
  ASSERT_TRUE(cut.ExtractRecord());
  ASSERT_TRUE(cut.EnterList());
  EXPECT_EQ(cut.ExtractRecord(), "(a (b");
  EXPECT_FALSE(cut.LastRecordClosed());
}

// The text holds three records: one with a quoted ")", one with an escaped quote before a quoted
// "(", and one that ends inside an open string. Both scanners must agree on all of them.
TEST(ScannerTest, IndexingARecordCutsTheSameRecords) {
  const std::string text = "(a \"x)\" (b (c))) junk (d \"\\\"(\" (e)) (f (g \"open";
  Scanner plain(text);
  Scanner indexed(text);
  ListIndex index;
  // The fourth round compares what the two return when no record is left. The same index is passed
  // each time, so building it for one record must replace the lists of the record before.
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(indexed.Upcoming(), plain.Upcoming());
    EXPECT_EQ(indexed.ExtractRecord(index), plain.ExtractRecord());
  }
  EXPECT_TRUE(indexed.AtEnd());
}

// Some 8,500 nested lists have to be balanced before the outer one closes. The text built here
// lacks the final ")", so it is also the expected record.
TEST(ScannerTest, ReadsARecordOfAnySize) {
  std::string big = "(patternDefExtended \"X\"";
  while (big.size() < 300000) {
    big += " (line (pt 0 0) (pt 1 1) (width 1))";
  }
  const auto records = Records(big + ")");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0], big);
}

// The offset is a byte position in the text, and the line is the number of breaks begun before it,
// plus one.
struct LineCase {
  const char* name;
  std::string text;
  std::size_t offset;
  int line;
};

class LineNumberTest : public testing::TestWithParam<LineCase> {};

// A file may hold more than 2^31 line breaks; the count must not wrap to a negative line.
static_assert(std::is_same_v<decltype(LineNumberAt(std::string_view(), 0)), std::int64_t>);

TEST_P(LineNumberTest, CountsEveryKindOfLineBreakOnce) {
  EXPECT_EQ(LineNumberAt(GetParam().text, GetParam().offset), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Breaks,
                         LineNumberTest,
                         testing::Values(LineCase{"start", "a\r\nb", 0, 1},
                                         LineCase{"after_crlf", "a\r\nb", 3, 2},
                                         LineCase{"between_cr_and_lf", "a\r\nb", 2, 2},
                                         LineCase{"lone_cr", "a\rb\rc", 4, 3},
                                         LineCase{"lone_lf", "a\nb\nc", 4, 3},
                                         LineCase{"mixed", "a\r\n\n\rb", 5, 4},
                                         LineCase{"past_end", "a\nb", 99, 2}),
                         lorventa::test::CaseName());

TEST(FindQuotedTest, FindsTheFirstStringAndReportsMissingQuotes) {
  const Quoted found = FindQuoted("(attr \"RefDes\" \"U1\")");
  ASSERT_TRUE(found.Ok());
  EXPECT_EQ(found.value, "RefDes");
  // The value starts behind the opening quote at 6 and fills 7 to 12. The closing quote is at 13,
  // so End() is 14, the place to go on reading.
  EXPECT_EQ(found.begin, 7u);
  EXPECT_EQ(found.End(), 14u);
  // The two failures have separate codes: no string at all, and a string that starts but never
  // closes.
  EXPECT_EQ(FindQuoted("(none)").status, QuoteStatus::NoOpeningQuote);
  EXPECT_EQ(FindQuoted("(open \"abc").status, QuoteStatus::NoClosingQuote);
  EXPECT_EQ(FindQuoted("\"a\\\"b\"").value, "a\\\"b");  // bytes kept as written
  EXPECT_EQ(FindQuoted("\"\"").value, "");
}

// The text may carry a keyword in front and a ")" behind, as it does inside a list. The units
// matter only when convert is set, because ParseNumber does not take them.
struct NumberCase {
  const char* name;
  const char* text;
  FileUnits units;
  bool convert;
  std::optional<double> expected;  // nullopt: no number
};

class ParseNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberTest, ReadsValue) {
  const NumberCase& c = GetParam();
  const std::optional<double> value =
      c.convert ? ParseLength(c.text, c.units) : ParseNumber(c.text);
  // This has to be an ASSERT: if only one side held a number, the comparison below would read an
  // empty optional.
  ASSERT_EQ(value.has_value(), c.expected.has_value());
  if (value) {
    EXPECT_DOUBLE_EQ(*value, *c.expected);
  }
}

// Lengths come out in millimetres: 35 mil is 35 * 0.0254 = 0.889. A unit word after a blank, in
// either case, overrides the library's unit, so "0.889 mm" stays 0.889 in a mil library, while a
// unit glued to the digits makes the text no number. With huge_length, 1e308 * 25.4 exceeds the
// largest double, so there is no value.
INSTANTIATE_TEST_SUITE_P(
    Numbers,
    ParseNumberTest,
    testing::Values(
        NumberCase{"plain", "35.0", FileUnits::Mil, false, 35.0},
        NumberCase{"comma_decimal", "12,5", FileUnits::MM, false, 12.5},
        NumberCase{"point_decimal", "12.5", FileUnits::MM, false, 12.5},
        NumberCase{"leading_comma_skipped", ",5", FileUnits::MM, false, 5.0},
        NumberCase{"after_keyword", "holeDiam -0.9)", FileUnits::MM, false, -0.9},
        NumberCase{"exponent", "1e2)", FileUnits::MM, false, 100.0},
        // Text that is no number is no number, not 2e9 (which every export then wrote).
        NumberCase{"glued_unit_unparsable", "35mil", FileUnits::Mil, false, std::nullopt},
        NumberCase{"nothing", ")", FileUnits::Mil, false, std::nullopt},
        NumberCase{"not_a_number", "NaN)", FileUnits::Mil, false, std::nullopt},
        NumberCase{"hexadecimal", "0x10)", FileUnits::Mil, false, std::nullopt},
        NumberCase{"two_points", "1.2.3)", FileUnits::Mil, false, std::nullopt},
        NumberCase{"infinity", "inf)", FileUnits::Mil, false, std::nullopt},
        // 1e308 is a number, but not as inches in millimetres.
        NumberCase{"huge_number", "1e308)", FileUnits::Inch, false, 1e308},
        NumberCase{"huge_length", "1e308)", FileUnits::Inch, true, std::nullopt},
        NumberCase{"mil_library", "35.0", FileUnits::Mil, true, 0.889},
        NumberCase{"mil_word", "35.0 mil", FileUnits::Mil, true, 0.889},
        NumberCase{"mm_word_in_mil_library", "0.889 mm", FileUnits::Mil, true, 0.889},
        NumberCase{"glued_mm", "0.5mm", FileUnits::Mil, true, std::nullopt},
        NumberCase{"inch_library", "1.0", FileUnits::Inch, true, 25.4},
        NumberCase{"mil_in_inch_library", "1.0 mil", FileUnits::Inch, true, 0.0254},
        NumberCase{"inch_word", "2 inch", FileUnits::MM, true, 50.8},
        NumberCase{"upper_case_word", "2 MIL", FileUnits::MM, true, 0.0508},
        NumberCase{"um_library", "2540.0", FileUnits::UM, true, 2.54},
        NumberCase{"mm_library", "1.27)", FileUnits::MM, true, 1.27},
        // Longer than any buffer a fixed-size parse would use.
        NumberCase{"seventy_digits",
                   "1.000000000000000000000000000000000000000000000000000000000000000000000)",
                   FileUnits::MM, false, 1.0},
        NumberCase{"seventy_digit_length",
                   "0000000000000000000000000000000000000000000000000000000000000000012.5 mil",
                   FileUnits::MM, true, 0.3175}),
    lorventa::test::CaseName());

// When ok is false the last three fields are not looked at, and the rows hold zeros there.
struct PointCase {
  const char* name;
  const char* text;
  FileUnits units;
  bool ok;
  double x;
  double y;
  // Offset just past the closing ")": "100 200)" has 8 characters and gives 8.
  std::size_t end;
};

class ParsePointTest : public testing::TestWithParam<PointCase> {};

TEST_P(ParsePointTest, ReadsPoint) {
  const PointCase& c = GetParam();
  const auto point = ParsePoint(c.text, c.units);
  ASSERT_EQ(point.has_value(), c.ok);
  if (c.ok) {
    EXPECT_DOUBLE_EQ(point->point.x, c.x);
    EXPECT_DOUBLE_EQ(point->point.y, c.y);
    EXPECT_EQ(point->end, c.end);
  }
}

// Each coordinate may have its own unit word. In upper_case_word, X stays 100 while Y becomes 200
// * 0.0254 = 5.08, so the word after Y is matched in either case. A point needs both numbers and
// the closing ")"; without one of them there is no result.
INSTANTIATE_TEST_SUITE_P(
    Points,
    ParsePointTest,
    testing::Values(
        PointCase{"mil_library", "100 200)", FileUnits::Mil, true, 2.54, 5.08, 8},
        PointCase{"mm_words", "1.5 mm 2.0 mm)", FileUnits::Mil, true, 1.5, 2.0, 14},
        PointCase{"mil_words", "60 mil -30 mil)", FileUnits::MM, true, 1.524, -0.762, 15},
        // An upper-case word after X is no unit: X stays in the library unit.
        PointCase{"upper_case_word", "100 Mil 200 Mil)", FileUnits::MM, true, 100, 5.08, 16},
        PointCase{"tab_between", "1\t2)", FileUnits::MM, true, 1, 2, 4},
        PointCase{"line_break_between", "1\r\n2)", FileUnits::MM, true, 1, 2, 5},
        PointCase{"tab_before_unit", "60\tmil -30 mil)", FileUnits::MM, true, 1.524, -0.762, 15},
        PointCase{"no_blank", "100)", FileUnits::MM, false, 0, 0, 0},
        PointCase{"no_parenthesis", "100 200", FileUnits::MM, false, 0, 0, 0}),
    lorventa::test::CaseName());

// Holding the value or the error in one expected object lets a single comparison check both
// outcomes.
struct HeaderCase {
  const char* name;
  const char* header;
  std::expected<FileUnits, HeaderError> expected;
};

class HeaderUnitsTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderUnitsTest, DecodesUnit) {
  EXPECT_EQ(ParseHeaderUnits(GetParam().header), GetParam().expected);
}

// The unit's name is matched in either case, but the keyword is not: FileUnits counts as no unit
// at all, while a proper fileUnits list with an unfamiliar name gives UnknownUnit. The keyword
// inside a quoted string does not count.
INSTANTIATE_TEST_SUITE_P(
    Headers,
    HeaderUnitsTest,
    testing::Values(HeaderCase{"mil", "(asciiHeader (fileUnits Mil))", FileUnits::Mil},
                    HeaderCase{"mil_lower", "(asciiHeader (fileUnits mil))", FileUnits::Mil},
                    HeaderCase{"inch", "(asciiHeader (fileUnits INCH))", FileUnits::Inch},
                    HeaderCase{"mm", "(asciiHeader (fileUnits mm))", FileUnits::MM},
                    HeaderCase{"um", "(asciiHeader (fileUnits UM))", FileUnits::UM},
                    HeaderCase{"metric", "(asciiHeader (fileUnits Metric))",
                               std::unexpected(HeaderError::UnknownUnit)},
                    HeaderCase{"missing", "(asciiHeader (asciiVersion 3 0))",
                               std::unexpected(HeaderError::NoUnit)},
                    HeaderCase{"keyword_case", "(asciiHeader (FileUnits Mil))",
                               std::unexpected(HeaderError::NoUnit)},
                    // The user's own header text may mention the keyword.
                    HeaderCase{
                        "mentioned_in_header_string",
                        "(asciiHeader (headerString \"fileUnits? set below\") (fileUnits MM))",
                        FileUnits::MM},
                    HeaderCase{"only_mentioned", "(asciiHeader (headerString \"fileUnits Mil\"))",
                               std::unexpected(HeaderError::NoUnit)}),
    lorventa::test::CaseName());

}  // namespace
}  // namespace lorventa

namespace lorventa {
namespace {

// With only eight different characters and keywords of one to four, matches and near matches are
// frequent. Lengths from 0 to 69 include empty texts and keywords longer than the text.
TEST(FindKeywordTest, AgreesWithStringFindEverywhere) {
  std::mt19937 random(11);
  const std::string alphabet = "(pt )\"ab";
  for (int round = 0; round < 2000; ++round) {
    std::string text(random() % 70, ' ');
    for (char& c : text) {
      c = alphabet[random() % alphabet.size()];
    }
    std::string keyword(1 + random() % 4, ' ');
    for (char& c : keyword) {
      c = alphabet[random() % alphabet.size()];
    }
    // Reaches one past the text's size, so a start beyond the end is tried as well and must give
    // npos.
    const std::size_t from = random() % (text.size() + 2);
    ASSERT_EQ(FindKeyword(text, keyword, from), std::string_view(text).find(keyword, from))
        << "text [" << text << "] keyword [" << keyword << "] from " << from;
  }
}

// The reference tries each occurrence in turn and takes the first one that has a blank, tab, CR or
// LF behind it.
TEST(FindKeywordTest, BeforeABlankIsTheFirstOccurrenceThatABlankFollows) {
  std::mt19937 random(13);
  const std::string alphabet = "(pt )\t\r\n";
  for (int round = 0; round < 4000; ++round) {
    std::string text(random() % 90, ' ');
    for (char& c : text) {
      c = alphabet[random() % alphabet.size()];
    }
    std::string keyword(1 + random() % 3, ' ');
    // Keywords are built without blanks, so the blank that is looked for is always the one after
    // the keyword.
    for (char& c : keyword) {
      c = "(pt"[random() % 3];
    }
    const std::size_t from = random() % (text.size() + 2);
    std::size_t expected = std::string_view::npos;
    // The search resumes one character on, not behind the match, because occurrences may overlap:
    // "tt" in "ttt " fails at 0, where a t follows, and succeeds at 1.
    for (std::size_t at = std::string_view(text).find(keyword, from); at != std::string::npos;
         at = std::string_view(text).find(keyword, at + 1)) {
      const std::size_t after = at + keyword.size();
      // An occurrence at the very end of the text has nothing after it and does not count.
      if (after < text.size()
          && std::string_view(" \t\r\n").find(text[after]) != std::string::npos) {
        expected = at;
        break;
      }
    }
    ASSERT_EQ(FindKeywordBeforeBlank(text, keyword, from), expected)
        << "text [" << text << "] keyword [" << keyword << "] from " << from;
  }
}

}  // namespace
}  // namespace lorventa

namespace lorventa {
namespace {

// Up to eight digits on each side of the point give as many as sixteen in all. Read as one integer
// these can exceed 2^53, where a double no longer holds every integer, so a shortcut that scales
// the digits has to give way there.
TEST(ParseNumberTest, ShortDecimalsMatchAFullConversion) {
  std::mt19937_64 random(5);
  for (int round = 0; round < 20000; ++round) {
    const int integerDigits = static_cast<int>(random() % 9);
    const int decimals = static_cast<int>(random() % 9);
    std::string text = random() % 2 ? "-" : "";
    for (int i = 0; i < integerDigits; ++i) {
      text.push_back(static_cast<char>('0' + random() % 10));
    }
    // Without integer digits a point is needed even when decimals is 0, and the loop below then
    // adds one digit, giving ".7" and not an empty number.
    if (decimals > 0 || integerDigits == 0) {
      text.push_back('.');
    }
    for (int i = 0; i < decimals || (integerDigits == 0 && i == 0); ++i) {
      text.push_back(static_cast<char>('0' + random() % 10));
    }
    const double expected = std::strtod(text.c_str(), nullptr);
    // Compared exactly, not within a tolerance: the result must be the very double that strtod
    // returns.
    ASSERT_EQ(ParseNumber(text), expected) << text;
  }
}

}  // namespace
}  // namespace lorventa

namespace lorventa {
namespace {

// The balance of a list counted one byte at a time, as the rules say it: to check the fast scans.
std::size_t CountedListLength(std::string_view text, std::size_t open) {
  // Starts at 0 because the "(" at open is counted by the loop itself. For "(a (b))" the depth
  // goes 1, 2, 1, 0, and the length is 7.
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = open; i < text.size(); ++i) {
    if (quoted) {
      if (text[i] == '\\') {
        // Skips the escaped character, so that an escaped quote does not end the string. A
        // backslash at the very end just ends the loop.
        ++i;
      } else if (text[i] == '"') {
        quoted = false;
      }
    } else if (text[i] == '"') {
      quoted = true;
    } else if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')' && --depth == 0) {
      return i + 1 - open;
    }
  }
  // Reached when the text ends with a list or a string still open.
  return std::string_view::npos;
}

// Every list and every sub-text a reader may hand over must measure the same with the record's
// index as by scanning, quotes, escapes and unclosed lists included.
TEST(ListIndexTest, LooksUpWhatAScanFinds) {
  std::mt19937 random(3);
  // Parentheses appear twice to make nested and closed lists common among the quotes and
  // backslashes.
  const std::string alphabet = "(()) \"\\ab";
  for (int round = 0; round < 400; ++round) {
    std::string record(1 + random() % 90, ' ');
    record[0] = '(';
    for (std::size_t i = 1; i < record.size(); ++i) {
      record[i] = alphabet[random() % alphabet.size()];
    }
    ListIndex index;
    // Build returns the length of the list at the record's start, or npos if it does not close.
    // The lookups below are checked in that case too.
    ASSERT_EQ(index.Build(record), BalancedListLength(record, 0)) << record;
    for (std::size_t begin = 0; begin < record.size(); begin += 1 + random() % 4) {
      // The view shares the record's bytes but may begin inside a string or end before a list
      // closes. The answer must follow from the view alone: a ")" beyond its end does not close a
      // list in it.
      const std::string_view text =
          std::string_view(record).substr(begin, random() % record.size());
      for (std::size_t open = 0; open < text.size(); ++open) {
        if (text[open] == '(') {
          // The plain scan is first checked against the byte count and then serves as the
          // reference for the lookup.
          ASSERT_EQ(BalancedListLength(text, open), CountedListLength(text, open)) << text;
          ASSERT_EQ(BalancedListLength(text, open, &index), BalancedListLength(text, open))
              << "record [" << record << "] text from " << begin << " [" << text << "] at " << open;
        }
      }
    }
  }
}

// A record indexed while it is cut out of the file, with the rest of the file after it, gets the
// index of its own text: the bytes after its ")" would otherwise reach the last lists' prefixes.
TEST(ListIndexTest, IndexesNothingAfterTheList) {
  std::mt19937 random(5);
  const std::string alphabet = "(()) \"ab";
  for (int round = 0; round < 400; ++round) {
    std::string record = "(";
    for (std::size_t length = random() % 40; record.size() < length;) {
      record += alphabet[random() % alphabet.size()];
    }
    record += "(p)(q";
    // Leaves the text ending in "(p)", "(p)(" or "(p)(q", so the last list often has only a byte
    // or nothing before whatever follows it.
    record.resize(record.size() - 2 + random() % 3);
    ListIndex alone;
    // The five added parentheses close up to five open lists. Deeper nesting or an open string
    // gives npos, and the round is skipped.
    const std::size_t length = alone.Build(record + ")))))");
    if (length == std::string_view::npos) {
      continue;
    }
    // The outer list may close early, so the text is cut right behind its ")" and indexed again as
    // the reference, with nothing after it.
    const std::string own = (record + ")))))").substr(0, length);
    ASSERT_EQ(alone.Build(own), length);
    ListIndex followed;
    // The following text starts another list. It must change neither the length nor the number of
    // lists.
    ASSERT_EQ(followed.Build(own + "\r\n(symbolDef \"S\""), length) << own;
    ASSERT_EQ(followed.Count(), alone.Count()) << own;
    // The counts were asserted equal above, so each number is valid in both indexes.
    for (std::uint32_t list = 0; list < alone.Count(); ++list) {
      EXPECT_EQ(followed.At(list).open, alone.At(list).open) << own;
      EXPECT_EQ(followed.At(list).close, alone.At(list).close) << own;
      EXPECT_EQ(followed.At(list).end, alone.At(list).end) << own;
      // The prefixes run parallel to the lists, one for each, so the same number serves both.
      EXPECT_EQ(followed.Prefixes()[list], alone.Prefixes()[list]) << own << " list " << list;
    }
  }
}

}  // namespace
}  // namespace lorventa
