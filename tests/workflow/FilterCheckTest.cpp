/*
 * Runs the filter check over hand-filled library lists and compares its three outputs: the
 * returned collision count, the text appended to the document's log, and the calls the host
 * received. Each test fills the lists with AddNamed, calls RunFilterCheck for one target, then
 * reads the log back through LogText. The document, log file and host belong to the fixture, so a
 * second run in the same test adds to what the first one left.
 */
#include "core/Cp1251.h"
#include "support/ScriptedHost.h"
#include "workflow/FilterCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lorventa {
namespace {

namespace fs = std::filesystem;
using test::ScriptedHost;

class FilterCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's own name goes into the path, so tests running side by side in separate processes
    // do not share a log.
    logPath =
        fs::temp_directory_path()
        / ("lorventa-filtercheck-"
           + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
    ASSERT_TRUE(document.log.Create(logPath));
    document.libraryReady = true;
  }
  void TearDown() override {
    document.log.Close();
    fs::remove(logPath);
  }

  // Flushes first, because the file is read through a second stream that cannot see buffered text.
  // The bytes are CP1251 and are converted so that they compare with the UTF-8 literals.
  std::string LogText() {
    document.log.Flush();
    std::ifstream in(logPath, std::ios::binary);
    return Cp1251ToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
  }

  template <class Record>
  static void AddNamed(std::vector<Record>& records, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      Record record;
      record.name = name;
      records.push_back(record);
    }
  }

  fs::path logPath;
  Document document;
  ScriptedHost host;
};

TEST_F(FilterCheckTest, ExpeditionReportsCellCollisionAndShowsTheBox) {
  AddNamed(document.library.cells, {"SO(8)", "DIP8", "SO_8_"});
  // These two do not collide: brackets become underscores, so "K(1)" turns into "K_1_", which
  // differs from "K_1".
  AddNamed(document.library.parts, {"K(1)", "K_1"});

  EXPECT_EQ(RunFilterCheck(document, FilterTarget::Expedition, host), 1);

  // One collision yields two lines, one for each name involved, including the name the filter
  // leaves unchanged.
  EXPECT_EQ(LogText(),
            "\r\nФильтр \"MG_CellNameSwap\" привёл к следующим совпадениям имён:\r\n"
            "\t\"SO(8)\" --> \"SO_8_\"\r\n"
            "\t\"SO_8_\" --> \"SO_8_\"\r\n");
  const std::vector<std::string> expected{
      "status: Проверяем фильтры для MentorGraphics.",
      "status: Проверка фильтров для MentorGraphics завершилась с замечаниями (см.log-файл).",
      "message: Есть повторения, смотри log-файл",
  };
  EXPECT_EQ(host.calls, expected);
  EXPECT_EQ(document.log.logCount, 0);
}

TEST_F(FilterCheckTest, RunningTwiceWritesTheReportTwice) {
  AddNamed(document.library.symbols, {"7400 A", "7400_A"});
  EXPECT_EQ(RunFilterCheck(document, FilterTarget::Pads, host), 1);
  const std::string once = LogText();
  EXPECT_NE(once.find("\"PS_SymbolNameSwap\""), std::string::npos);
  EXPECT_EQ(RunFilterCheck(document, FilterTarget::Pads, host), 1);
  // The report is appended, and the second run neither skips nor accumulates collisions.
  EXPECT_EQ(LogText(), once + once);
}

TEST_F(FilterCheckTest, KicadLooksAtPartsAndCellsOnly) {
  AddNamed(document.library.padStyles, {"P(1)", "P_1_"});
  AddNamed(document.library.symbols, {"S 1", "S_1"});
  AddNamed(document.library.cells, {"SO8"});

  EXPECT_EQ(RunFilterCheck(document, FilterTarget::Kicad, host), 0);

  EXPECT_EQ(LogText(), "");
  const std::vector<std::string> expected{
      "status: Проверяем фильтры для KiCAD.",
      "status: Проверка фильтров для KiCAD завершилась без замечаний.",
  };
  EXPECT_EQ(host.calls, expected);
}

TEST_F(FilterCheckTest, SumsEveryPaneInOrder) {
  AddNamed(document.library.parts, {"A/B", "A_B"});
  AddNamed(document.library.padStyles, {"P(1)", "P_1_", "P)1("});
  const int collisions = RunFilterCheck(document, FilterTarget::Expedition, host);
  // One pair of parts plus three pairs among the three pad styles, which all become "P_1_", gives
  // 1 + 3 = 4.
  EXPECT_EQ(collisions, 4);
  const std::string log = LogText();
  EXPECT_LT(log.find("MG_PartNameSwap"), log.find("MG_PadNameSwap"));
}

}  // namespace
}  // namespace lorventa
