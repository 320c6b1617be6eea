#pragma once
// A path in the temporary folder that belongs to the running test alone: ctest runs tests as
// parallel processes, so a fixed file name would be shared between them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace lorventa::test {

inline std::filesystem::path TestTempPath(std::string_view suffix) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') {
      c = '_';
    }
  }
  return std::filesystem::path(testing::TempDir()) / (name + std::string(suffix));
}

}  // namespace lorventa::test
