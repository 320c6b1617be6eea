/*
 * Runs the pin name agreement through both entry points, LibValidateClick and
 * AgreePinNamesForExpedition, on a small library that SetUp builds by hand. The first run marks
 * the library as agreed, and that mark outlives the call: a later call through either entry point
 * succeeds without touching log, host or symbols. The entry points differ in the status lines they
 * show.
 */
#include "support/ScriptedHost.h"
#include "workflow/PinNameAgreementCommand.h"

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

// One symbol and two components that name its pins differently, so the second gets a copy.
class PinNameAgreementCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    logPath =
        fs::temp_directory_path()
        / ("lorventa-agreement-command-"
           + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
    ASSERT_TRUE(document.log.Create(logPath));
    Library& library = document.library;
    Symbol symbol;
    symbol.index = 0;
    symbol.name = "SYM";
    library.symbols.push_back(symbol);
    SymbolPin pin;
    pin.key = 0;
    pin.pinNum = 1;
    pin.pinName = "A";
    library.symbolPins.push_back(pin);
    for (const char* name : {"U1", "U3"}) {
      Part part;
      part.index = static_cast<int>(library.parts.size());
      part.name = name;
      library.parts.push_back(part);
      PartPin partPin;
      partPin.key = part.index;
      partPin.partNum = 1;
      partPin.symPinNum = 1;
      // The first component agrees with the symbol's pin "A". The second calls the same pin "X",
      // and this conflict is what leads to the copy "U3#1".
      partPin.pinName = part.index == 0 ? "A" : "X";
      partPin.pinNameAsRead = partPin.pinName;
      // Slot 0 refers to the symbol at index 0; kNoIndex in the other three means no symbol there.
      partPin.symbolRefs = {0, kNoIndex, kNoIndex, kNoIndex};
      library.partPins.push_back(partPin);
    }
    // One unchecked row for the one symbol. It has to grow with the library: after the copy it is
    // {false, true}, so the added row arrives checked.
    document.selection.symbols = {false};
    document.libraryReady = true;
  }
  void TearDown() override {
    document.log.Close();
    fs::remove(logPath);
  }

  std::string LogBytes() {
    // The log is still open, so its pending text must reach the disk before the file is read.
    document.log.Flush();
    std::ifstream in(logPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  fs::path logPath;
  Document document;
  ScriptedHost host;
};

TEST_F(PinNameAgreementCommandTest, RunsOnceAndGrowsTheSymbolsPane) {
  ASSERT_TRUE(LibValidateClick(document, host));

  const Library& library = document.library;
  EXPECT_TRUE(library.pinNamesAgreed);
  ASSERT_EQ(library.symbols.size(), 2U);
  EXPECT_EQ(library.symbols[1].name, "U3#1");
  EXPECT_EQ(document.selection.symbols, (std::vector<bool>{false, true}));
  // SetUp adds no summaries, so one per part shows that the command built them.
  EXPECT_EQ(library.partSummaries.size(), library.parts.size());
  const std::vector<std::string> expected{
      "status: Коррекция имён пинов УГО и компонентов.",
      "status: Библиотека откорректирована.",
  };
  EXPECT_EQ(host.calls, expected);
  EXPECT_GE(host.repaints, 2);
  EXPECT_EQ(document.log.logCount, 2);

  // Log bytes and host calls of the first run are the baseline for the two repeats below.
  const std::string log = LogBytes();
  const auto calls = host.calls;
  ASSERT_TRUE(LibValidateClick(document, host));
  ASSERT_TRUE(AgreePinNamesForExpedition(document, host));
  EXPECT_EQ(LogBytes(), log);
  EXPECT_EQ(host.calls, calls);
  EXPECT_EQ(library.symbols.size(), 2U);
}

TEST_F(PinNameAgreementCommandTest, ExpeditionExportRunsItWithItsOwnStatus) {
  ASSERT_TRUE(AgreePinNamesForExpedition(document, host));
  EXPECT_TRUE(document.library.pinNamesAgreed);
  EXPECT_EQ(host.calls, std::vector<std::string>{"status: Коррекция библиотеки для Expedition."});
}

TEST_F(PinNameAgreementCommandTest, NothingWithoutAReadLibrary) {
  document.libraryReady = false;
  ASSERT_TRUE(LibValidateClick(document, host));
  EXPECT_FALSE(document.library.pinNamesAgreed);
  EXPECT_TRUE(host.calls.empty());
}

}  // namespace
}  // namespace lorventa
