// Open of generated libraries at about 1, 10 and 100 MB, with and without symbols and parts.
// Throughput is reported as bytes per second; peak_rss_mb is the process's peak resident size
// (run one size alone with --benchmark_filter to read it for that size).
#include "GeneratedLibraries.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace lorventa::bench {
namespace {

void BM_OpenPadsAndPatterns(benchmark::State& state) {
  TimeHeadlessOpen(state, GeneratedLibraryFile(static_cast<int>(state.range(0)), false));
}
void BM_OpenFullLibrary(benchmark::State& state) {
  TimeHeadlessOpen(state, GeneratedLibraryFile(static_cast<int>(state.range(0)), true));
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
