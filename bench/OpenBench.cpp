// Open of generated libraries at about 1, 10 and 100 MB, with and without symbols and parts.
// Throughput is reported as bytes per second; peak_rss_mb is the process's peak resident size
// (run one size alone with --benchmark_filter to read it for that size).
#include "LibraryGenerator.h"
#include "QuietHost.h"
#include "workflow/OpenLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <sys/resource.h>
#include <vector>

namespace lorventa::bench {
namespace {

std::filesystem::path LibraryFile(int megabytes, bool full) {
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

// A person opens a library in a fresh program, whose memory still has to come from the system.
// Repeating Open in one process would let the allocator keep and reuse the previous library's
// memory, which flatters small libraries (many repetitions) over large ones (few), so every
// allocation above a fixed size comes from the system and goes back after each Open.
void StartEveryOpenAfresh() {
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    return true;
  }();
  (void)done;
}

void OpenGenerated(benchmark::State& state, bool full) {
  StartEveryOpenAfresh();
  const auto path = LibraryFile(static_cast<int>(state.range(0)), full);
  const auto size = std::filesystem::file_size(path);
  QuietHost host;
  for (auto _ : state) {
    {
      Document document;
      const auto result = OpenLibrary(document, path, host);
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
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["file_mb"] = static_cast<double>(size) / (1 << 20);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_OpenPadsAndPatterns(benchmark::State& state) {
  OpenGenerated(state, false);
}
void BM_OpenFullLibrary(benchmark::State& state) {
  OpenGenerated(state, true);
}

// On a shared machine the slowest repetitions say more about the neighbours than about the code,
// so repetitions also report their fastest run.
double Fastest(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_OpenPadsAndPatterns)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_OpenFullLibrary)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

}  // namespace
}  // namespace lorventa::bench
