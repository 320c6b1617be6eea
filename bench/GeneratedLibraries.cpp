/*
 * Provides the input and the measuring tools for timing an Open. A library file is generated on
 * the first request for its size and kind, and later requests in the same process get the stored
 * path. TimeHeadlessOpen sets up the allocator, gives free memory back and resets the peak before
 * its loop, then reads the peak after it, so the reported figure covers its own Opens. The memory
 * functions depend on glibc and on Linux's /proc.
 */
#include "GeneratedLibraries.h"

#include "LibraryGenerator.h"
#include "QuietHost.h"
#include "workflow/OpenLibrary.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>
#include <sys/resource.h>

namespace lorventa::bench {

// The map lasts for one process, so a new run writes the file again over an old one. 10 and true
// give generated_10_full.lia with a target of 10 << 20 = 10485760 bytes.
std::filesystem::path GeneratedLibraryFile(int megabytes, bool full) {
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

void StartEveryOpenAfresh() {
  static const bool done = [] {
    // Setting the threshold also switches off glibc's own adjustment, which would raise it once a
    // large mapped block is freed and so keep later blocks of that size in the heap.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    return true;
  }();
  (void)done;
}

void ResetPeakMemory() {
  // "5" resets the peak resident size that /proc/self/status reports as VmHWM.
  std::ofstream("/proc/self/clear_refs") << "5";
}

// For "VmHWM:  204800 kB", substr(6) drops the label, stod skips the blanks and stops at the unit,
// and the result is 200. The fallback's ru_maxrss is in kB on Linux too.
double PeakResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::stod(line.substr(6)) / 1024;  // in kB
    }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The values must not be empty, since the smallest one is dereferenced.
double Fastest(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

void TimeHeadlessOpen(benchmark::State& state,
                      const std::filesystem::path& file,
                      unsigned threads) {
  StartEveryOpenAfresh();
  const auto size = std::filesystem::file_size(file);
  malloc_trim(0);
  ResetPeakMemory();
  QuietHost host;
  double openMs = 0;
  for (auto _ : state) {
    {
      // The inner block ends the document's life after PauseTiming and before malloc_trim, which
      // can then return its memory to the system.
      Document document;
      document.threads = threads;
      const auto start = std::chrono::steady_clock::now();
      const auto result = OpenLibrary(document, file, host);
      openMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
      if (!result || !result->complete) {
        state.SkipWithError(result ? result->errorText.c_str() : result.error().message.c_str());
        break;
      }
      benchmark::DoNotOptimize(document.library.cells.size());
      state.PauseTiming();  // the library is given back outside the measured time
    }
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["file_mb"] = static_cast<double>(size) / (1 << 20);
  state.counters["open_ms"] =
      openMs / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["peak_rss_mb"] = PeakResidentMegabytes();
  state.counters["peak_per_file"] = PeakResidentMegabytes() * (1 << 20) / static_cast<double>(size);
}

}  // namespace lorventa::bench
