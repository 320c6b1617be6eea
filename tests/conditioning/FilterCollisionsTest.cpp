/*
 * Checks the report on names that become equal once a character table has been applied to them.
 * Check runs CountFilterCollisions with a real log file and returns the count together with the
 * log's text. Fixed cases show the wording and the order of the lines, and a last test compares
 * the report with that of Pairwise, a plain double loop, on random names.
 */
#include "conditioning/FilterCollisions.h"
#include "conditioning/NameFilter.h"
#include "core/Cp1251.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace lorventa {
namespace {

namespace fs = std::filesystem;

struct CheckResult {
  int count = 0;
  std::string log;  // as UTF-8
};

// The views point into the caller's strings, which outlive the call. The log file is named after
// the running test and removed at the end.
CheckResult Check(const std::vector<std::string>& names,
                  const CharTable& table,
                  std::string_view tableName) {
  const fs::path path =
      fs::temp_directory_path()
      / ("lorventa-collisions-"
         + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
  std::vector<std::string_view> views(names.begin(), names.end());
  CheckResult result;
  {
    // The log lives in a block of its own, so it is destroyed before the file is read back.
    MessageLog log;
    EXPECT_TRUE(log.Create(path));
    result.count = CountFilterCollisions(views, table, tableName, log);
    // The report is written without message numbers, so the log's counter must not move.
    EXPECT_EQ(log.logCount, 0);
  }
  std::ifstream in(path, std::ios::binary);
  result.log = Cp1251ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
  fs::remove(path);
  return result;
}

const Settings kDefaults;

TEST(FilterCollisionsTest, ReportsAPairUnderTheTableName) {
  const CheckResult result =
      Check({"SO(8)", "DIP8", "SO_8_"}, kDefaults.Table(CharTableSetting::MG_CellNameSwap),
            "MG_CellNameSwap");
  EXPECT_EQ(result.count, 1);
  EXPECT_EQ(result.log,
            "\r\nФильтр \"MG_CellNameSwap\" привёл к следующим совпадениям имён:\r\n"
            "\t\"SO(8)\" --> \"SO_8_\"\r\n"
            "\t\"SO_8_\" --> \"SO_8_\"\r\n");
}

// Items 0, 2 and 3 all become "A_1_", which makes the pairs 0-2, 0-3 and 2-3. An item is written
// once as the head of its later matches: three lines for item 0 and two for item 2.
TEST(FilterCollisionsTest, ThreeNamesOfOneTextAreThreePairs) {
  const CheckResult result =
      Check({"A(1)", "x", "A_1_", "A)1(", "y"}, kDefaults.Table(CharTableSetting::MG_PadNameSwap),
            "MG_PadNameSwap");
  EXPECT_EQ(result.count, 3);
  EXPECT_EQ(result.log,
            "\r\nФильтр \"MG_PadNameSwap\" привёл к следующим совпадениям имён:\r\n"
            "\t\"A(1)\" --> \"A_1_\"\r\n"
            "\t\"A_1_\" --> \"A_1_\"\r\n"
            "\t\"A)1(\" --> \"A_1_\"\r\n"
            "\t\"A_1_\" --> \"A_1_\"\r\n"
            "\t\"A)1(\" --> \"A_1_\"\r\n");
}

TEST(FilterCollisionsTest, NothingToReport) {
  const CharTable& table = kDefaults.Table(CharTableSetting::MG_CellNameSwap);
  // Letter case keeps names apart whatever the table.
  EXPECT_EQ(Check({"so(8)", "SO(8)"}, table, "T").log, "");
  // The key "s" matches both letter cases, so the names become "So8" and "SO8", which still differ
  // in the second letter.
  EXPECT_EQ(Check(
                {
                    "so8", "SO8"
  },
                CharTable{{"s", "S"}}, "T")
                .log,
            "");
  EXPECT_EQ(Check({"SO(8)"}, table, "T").log, "");
  EXPECT_EQ(Check({}, table, "T").log, "");
}

// The order-defining algorithm: each item against every later one.
CheckResult Pairwise(const std::vector<std::string>& names,
                     const CharTable& table,
                     std::string_view tableName) {
  CheckResult result;
  bool header = false;
  // Written as i + 1 < size, the condition also holds for an empty list, where size() - 1 would
  // wrap round.
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    const std::string a = ApplyNameFilter(names[i], table);
    bool written = false;
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      const std::string b = ApplyNameFilter(names[j], table);
      if (a != b) {
        continue;
      }
      if (!header) {
        result.log += "\r\nФильтр \"" + std::string(tableName)
                      + "\" привёл к следующим совпадениям имён:\r\n";
        header = true;
      }
      // The head line waits for the first match, so a name that collides with nothing leaves no
      // trace.
      if (!written) {
        result.log += "\t\"" + names[i] + "\" --> \"" + a + "\"\r\n";
        written = true;
      }
      result.log += "\t\"" + names[j] + "\" --> \"" + b + "\"\r\n";
      ++result.count;
    }
  }
  return result;
}

// Seven characters and names of one to three make collisions frequent. The list may be empty, and
// the fixed seed repeats the same rounds on every run.
TEST(FilterCollisionsTest, SameReportAsComparingEveryPair) {
  const CharTable& table = kDefaults.Table(CharTableSetting::MG_SymbolNameSwap);
  std::mt19937 random(7);
  const std::string alphabet = "ab(_) .";
  for (int round = 0; round < 50; ++round) {
    std::vector<std::string> names(random() % 12);
    for (std::string& name : names) {
      name.resize(1 + random() % 3);
      for (char& c : name) {
        c = alphabet[random() % alphabet.size()];
      }
    }
    const CheckResult expected = Pairwise(names, table, "MG_SymbolNameSwap");
    const CheckResult actual = Check(names, table, "MG_SymbolNameSwap");
    ASSERT_EQ(actual.count, expected.count) << "round " << round;
    ASSERT_EQ(actual.log, expected.log) << "round " << round;
  }
}

}  // namespace
}  // namespace lorventa
