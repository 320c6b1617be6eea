// Both KiCad exports of the generated 10 MB and 100 MB libraries with every item checked: the
// legacy .lib and .mod, and the native .kicad_sym and .pretty, on one thread and on more (see
// ExportTiming.h for the counters, speedup among them). The native export should take no longer
// than the legacy one, and either no longer than the Open of the same library (open_ms).
#include "ExportTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace lorventa::bench {
namespace {

void BM_ExportKicad(benchmark::State& state) {
  TimeSaveTarget(state, "kicad");
}

void BM_ExportKicad6(benchmark::State& state) {
  TimeSaveTarget(state, "kicad6");
}

// On a shared machine the slowest repetitions say more about the neighbours than about the code.
double Fastest(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_ExportKicad)
    ->ArgsProduct({
        {10, 100},
        ExportThreadCounts()
})
    ->ArgNames({"mb", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ExportKicad6)
    ->ArgsProduct({
        {10, 100},
        ExportThreadCounts()
})
    ->ArgNames({"mb", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Fastest);

}  // namespace
}  // namespace lorventa::bench
