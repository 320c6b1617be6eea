#include "fuzz/FuzzChecks.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lorventa {
namespace {

namespace fs = std::filesystem;

struct RegressionCase {
  std::string name;
  const fuzz::FuzzTarget* target;
};

std::vector<RegressionCase> Cases() {
  std::vector<RegressionCase> cases;
  for (const fuzz::FuzzTarget& target : fuzz::FuzzTargets()) {
    cases.push_back({std::string(target.name), &target});
  }
  return cases;
}

std::vector<fs::path> FixturesOf(std::string_view target) {
  std::vector<fs::path> files;
  const fs::path folder = fs::path(LORVENTA_FIXTURES) / "fuzz" / target;
  if (fs::is_directory(folder)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) {
        files.push_back(entry.path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Every input that once made a fuzz target fail goes through that target's check again: it must
// neither crash (the suite runs under the sanitizers) nor break the check's expectation.
class FuzzRegressionTest : public testing::TestWithParam<RegressionCase> {};

TEST_P(FuzzRegressionTest, FormerFailuresPass) {
  for (const fs::path& file : FixturesOf(GetParam().target->name)) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto failure = GetParam().target->check(input);
    EXPECT_FALSE(failure.has_value()) << failure.value_or("");
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, testing::ValuesIn(Cases()), test::CaseName());

}  // namespace
}  // namespace lorventa
