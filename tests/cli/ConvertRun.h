#pragma once
// Runs the built batch converter as a user would, in a folder of the test's own holding a copy of
// the bundled example, and collects its exit code and both output streams.

#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace lorventa::test {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunOutput {
  int exitCode;
  std::string out;
  std::string err;
};

class ConvertTest : public testing::Test {
 protected:
  void SetUp() override {
    mFolder = TestTempPath("");
    std::filesystem::remove_all(mFolder);
    std::filesystem::create_directories(mFolder);
    std::filesystem::copy_file(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia",
                               mFolder / "example.lia");
  }

  // input: what the person types, one answer a line (nothing: standard input is empty).
  RunOutput Convert(const std::string& arguments, const std::string& input = {}) {
    const auto out = mFolder / "stdout.txt";
    const auto err = mFolder / "stderr.txt";
    const auto in = mFolder / "stdin.txt";
    std::ofstream(in, std::ios::binary) << input;
    const std::string command = std::string("cd '") + mFolder.string() + "' && '" + LORVENTA_CONVERT
                                + "' " + arguments + " <'" + in.string() + "' >'" + out.string()
                                + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
  }

  std::filesystem::path mFolder;
};

}  // namespace lorventa::test
