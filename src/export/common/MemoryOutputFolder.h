#pragma once
// An output folder in memory, for tests, fuzzing and benchmarks: files are kept as bytes (or only
// counted), files that "existed before" are given up front, overwrite questions are answered from
// a script and recorded, and chosen files can be made to fail on write to stand for a full disk.

#include "export/common/OutputFolder.h"

#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lorventa {

class MemoryOutputFolder : public OutputFolder {
 public:
  struct Question {
    std::string relative;
    std::string text;
  };

  // keepBytes false: only the sizes are counted (a benchmark's gigabytes need no memory).
  explicit MemoryOutputFolder(bool keepBytes = true) : mKeepBytes(keepBytes) {}

  std::string DisplayPath(std::string_view relative) const override {
    return "mem/" + std::string(relative);
  }

  // What the run wrote: name → bytes, in name order.
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  std::size_t bytesWritten = 0;
  // Files present before the run (their old bytes stay in files until they are replaced).
  std::set<std::string> existing;
  // Answers to the overwrite questions, in order; Yes once they run out.
  std::deque<OverwriteAnswer> answers;
  std::vector<Question> questions;
  // Names whose writes fail, and names that cannot be created.
  std::set<std::string> failingWrites;
  std::set<std::string> uncreatable;

 protected:
  bool Exists(std::string_view relative) const override;
  OverwriteAnswer Ask(std::string_view relative, std::string_view question) override;
  std::unique_ptr<OutputSink> Open(std::string_view relative) override;
  bool MakeFolder(std::string_view relative) override;

 private:
  bool mKeepBytes;
};

}  // namespace lorventa
