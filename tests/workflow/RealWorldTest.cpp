// P-CAD 2006 board and schematic files from public projects: their library sections must read
// whole, with the record counts their own text gives.
#include "support/CaseName.h"
#include "support/ScriptedHost.h"
#include "workflow/OpenLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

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
};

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
}

INSTANTIATE_TEST_SUITE_P(
    Files,
    RealWorldTest,
    testing::Values(RealFile{"board", "AngryTroll_i8048_board__8048_board.PCB", 26, 9, 17, 0, 21},
                    RealFile{"schematic", "AngryTroll_i8048_board__8048_board.SCH", 0, 12, 0, 21,
                             21},
                    RealFile{"zxinet", "lvd2_zxnet_usb__revC_zxinet.sch", 0, 17, 0, 22, 25}),
    lorventa::test::CaseName());

}  // namespace
}  // namespace lorventa
