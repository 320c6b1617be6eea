// Hand-edited libraries arrive damaged in every way: whatever bytes are dropped, doubled or
// inserted, Open must end with a result, a reader error or a fatal condition, never a crash
// (the sanitizer build checks every access).
#include "support/ScriptedHost.h"
#include "support/TempPath.h"
#include "workflow/OpenLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace lorventa {
namespace {

TEST(OpenMutationTest, DamagedCopiesOfTheExampleNeverCrash) {
  std::ifstream in(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia", std::ios::binary);
  const std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(original.empty());
  const std::string bytes = "()\"\\ \r\n0-.9aZ\xC0";
  const auto folder = test::TestTempPath("");
  std::filesystem::create_directories(folder);
  const auto file = folder / "damaged.lia";
  std::mt19937 random(17);
  int complete = 0;
  for (int round = 0; round < 300; ++round) {
    std::string text = original;
    for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text.erase(at, 1 + random() % 40);
          break;
        case 1:
          text.insert(at, 1, bytes[random() % bytes.size()]);
          break;
        default:
          text.insert(at, text.substr(random() % text.size(), random() % 200));
          break;
      }
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    Document document;
    test::ScriptedHost host;
    const auto result = OpenLibrary(document, file, host);
    if (result && result->complete) {
      ++complete;
      EXPECT_TRUE(host.errors.empty());
    } else if (result) {
      EXPECT_EQ(host.errors.size(), 1u) << "round " << round;
    }
  }
  // Most damage lands in one record and stops the read there; some lands where nothing is read.
  EXPECT_GT(complete, 0);
}

}  // namespace
}  // namespace lorventa
