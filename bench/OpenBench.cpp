// Open of generated libraries at about 1, 10 and 100 MB, with and without symbols and parts.
// Throughput is reported as bytes per second; peak_rss_mb is the process's peak resident size
// (run one size alone with --benchmark_filter to read it for that size).
#include "GeneratedLibraryFile.h"
#include "QuietHost.h"
#include "workflow/OpenLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <malloc.h>
#include <sys/resource.h>
#include <vector>

namespace lorventa::bench {
namespace {

void OpenGenerated(benchmark::State& state, bool full) {
  StartEveryRunAfresh();
  const auto path = GeneratedLibraryFile(static_cast<int>(state.range(0)), full);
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
