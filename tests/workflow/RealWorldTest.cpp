// P-CAD 2006 board and schematic files from public projects: their library sections must read
// whole, with the record counts their own text gives, and their components must link to the
// patterns and symbols the files hold (by the originalName of the suffixed copies).
#include "core/Cp1251.h"
#include "support/CaseName.h"
#include "support/ScriptedHost.h"
#include "workflow/OpenLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lorventa {
namespace {

struct RealFile {
  const char* name;
  const char* file;
  std::size_t padStyles;  // pad and via styles together
  std::size_t textStyles;
  std::size_t cells;
  std::size_t symbols;
  std::size_t parts;
  // Links, counted from the files' text: components whose pattern is in the file, components
  // with a symbol for at least one gate, component pins whose gate has a Normal symbol, and the
  // symbol and pattern references that name nothing in the file.
  std::size_t partsWithCell;
  std::size_t partsWithSymbols;
  std::size_t pinsWithSymbol;
  std::size_t symbolsNotFound;
  std::size_t patternsNotFound;
};

std::size_t Occurrences(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    ++count;
  }
  return count;
}

class RealWorldTest : public testing::TestWithParam<RealFile> {};

TEST_P(RealWorldTest, OpensWithTheRecordCountsOfTheFile) {
  const RealFile& c = GetParam();
  const auto source = std::filesystem::path(LORVENTA_REALWORLD) / c.file;
  if (!std::filesystem::exists(source)) {
    GTEST_SKIP() << source << " is not present";
  }
  // The log goes beside the library, so read a copy rather than write into the shared folder.
  const auto folder =
      std::filesystem::path(testing::TempDir()) / ("realworld_" + std::string(c.name));
  std::filesystem::create_directories(folder);
  const auto copy = folder / source.filename();
  std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);

  Document document;
  test::ScriptedHost host;
  const auto result = OpenLibrary(document, copy, host);
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_TRUE(result->complete) << result->errorText;
  const Library& library = document.library;
  EXPECT_EQ(library.padStyles.size(), c.padStyles);
  EXPECT_EQ(library.textStyles.size(), c.textStyles);
  EXPECT_EQ(library.cells.size(), c.cells);
  EXPECT_EQ(library.symbols.size(), c.symbols);
  EXPECT_EQ(library.parts.size(), c.parts);

  const auto linked = [&](const Part& part) { return part.cell != kNoIndex; };
  EXPECT_EQ(
      static_cast<std::size_t>(std::count_if(library.parts.begin(), library.parts.end(), linked)),
      c.partsWithCell);
  std::size_t pinsWithSymbol = 0;
  for (const PartPin& pin : library.partPins) {
    pinsWithSymbol += pin.symbolRefs[kNormalSymbol] != kNoIndex ? 1 : 0;
  }
  EXPECT_EQ(pinsWithSymbol, c.pinsWithSymbol);
  // The summaries name what the parts link to.
  const std::string noCell = Utf8ToCp1251("(Нет корпуса)");
  const std::string noSymbol = Utf8ToCp1251("(Нет УГО)");
  std::size_t summariesWithCell = 0;
  std::size_t summariesWithSymbols = 0;
  for (const PartSummary& summary : library.partSummaries) {
    summariesWithCell += summary.graphicEntries.at(0) != noCell ? 1 : 0;
    summariesWithSymbols += summary.symbolEntries.at(0) != noSymbol ? 1 : 0;
  }
  EXPECT_EQ(summariesWithCell, c.partsWithCell);
  EXPECT_EQ(summariesWithSymbols, c.partsWithSymbols);
  std::ifstream in(folder / (source.filename().string() + ".log"), std::ios::binary);
  const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(Occurrences(log, Utf8ToCp1251("Не найден символ")), c.symbolsNotFound);
  EXPECT_EQ(Occurrences(log, Utf8ToCp1251("Не найден корпус")), c.patternsNotFound);
}

INSTANTIATE_TEST_SUITE_P(
    Files,
    RealWorldTest,
    // A board holds no symbols and a schematic no patterns: those references stay unresolved.
    testing::Values(RealFile{"board", "AngryTroll_i8048_board__8048_board.PCB", 26, 9, 17, 0, 21,
                             21, 0, 0, 69, 0},
                    RealFile{"schematic", "AngryTroll_i8048_board__8048_board.SCH", 0, 12, 0, 21,
                             21, 0, 21, 255, 0, 21},
                    RealFile{"zxinet", "lvd2_zxnet_usb__revC_zxinet.sch", 0, 17, 0, 22, 25, 0, 25,
                             460, 0, 25}),
    lorventa::test::CaseName());

}  // namespace
}  // namespace lorventa
