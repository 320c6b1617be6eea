#pragma once
// Generated libraries as files in the temporary folder, written once per size and kind and shared
// by every benchmark of the run, and the allocator set so that each command pays for its memory
// as in a fresh program.

#include "LibraryGenerator.h"

#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>
#include <utility>

namespace lorventa::bench {

// full: with symbols and parts; otherwise pad styles and patterns only.
inline std::filesystem::path GeneratedLibraryFile(int megabytes, bool full) {
  static std::map<std::pair<int, bool>, std::filesystem::path> files;
  auto& path = files[{megabytes, full}];
  if (path.empty()) {
    const auto folder = std::filesystem::temp_directory_path() / "lorventa-bench";
    std::filesystem::create_directories(folder);
    path =
        folder / ("generated_" + std::to_string(megabytes) + (full ? "_full" : "_pads") + ".lia");
    GeneratorOptions options;
    options.targetBytes = static_cast<std::size_t>(megabytes) << 20;
    options.symbolsAndParts = full;
    const std::string text = GenerateLibrary(options);
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  return path;
}

// A person runs a command in a fresh program, whose memory still has to come from the system.
// Repeating it in one process would let the allocator keep and reuse the previous library's
// memory, which flatters small libraries (many repetitions) over large ones (few), so every
// allocation above a fixed size comes from the system and goes back afterwards.
inline void StartEveryRunAfresh() {
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    return true;
  }();
  (void)done;
}

}  // namespace lorventa::bench
