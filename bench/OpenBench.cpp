// Open of generated libraries at about 1, 10 and 100 MB, with and without symbols and parts, on
// one thread and on all cores. Throughput is reported as bytes per second; speedup is the
// one-thread time of the same library in this run over this one's; peak_rss_mb is the process's
// peak resident size during the open, and peak_per_file that over the file's size.
#include "GeneratedLibraries.h"
#include "core/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <map>
#include <utility>
#include <vector>

namespace lorventa::bench {
namespace {

void TimeOpen(benchmark::State& state, bool full) {
  const int megabytes = static_cast<int>(state.range(0));
  const auto threads = static_cast<unsigned>(state.range(1));
  TimeHeadlessOpen(state, GeneratedLibraryFile(megabytes, full), threads);
  static std::map<std::pair<bool, int>, double> oneThread;
  const double openMs = state.counters["open_ms"];
  if (threads == 1) {
    oneThread[{full, megabytes}] = openMs;
  } else if (const auto found = oneThread.find({full, megabytes});
             found != oneThread.end() && openMs > 0) {
    state.counters["speedup"] = found->second / openMs;
  }
  state.counters["threads"] = threads;
}

void BM_OpenPadsAndPatterns(benchmark::State& state) {
  TimeOpen(state, false);
}
void BM_OpenFullLibrary(benchmark::State& state) {
  TimeOpen(state, true);
}

// The 1, 10 and 100 MB libraries on one thread and on all cores, in real time.
void OpenArguments(benchmark::internal::Benchmark* benchmark) {
  const long cores = ThreadPool::Cores();
  benchmark
      ->ArgsProduct({
          {1,    10, 100},
          cores > 1 ? std::vector<long>{1, cores}
          : std::vector<long>{1   }
  })
      ->ArgNames({"mb", "threads"})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", Fastest);
}

BENCHMARK(BM_OpenPadsAndPatterns)->Apply(OpenArguments);
BENCHMARK(BM_OpenFullLibrary)->Apply(OpenArguments);

}  // namespace
}  // namespace lorventa::bench
