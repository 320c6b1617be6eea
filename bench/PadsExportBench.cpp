// The PADS export of the generated 10 MB and 100 MB libraries with every item checked: schematic
// decals, PCB decals and part types, on one thread and on more (see ExportTiming.h for the
// counters, speedup among them). export_ms beside open_ms says how the export compares with the
// Open of the same library.
#include "ExportTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace lorventa::bench {
namespace {

void BM_PadsExport(benchmark::State& state) {
  TimeSaveTarget(state, "pads");
}

// On a shared machine the slowest repetitions say more about the neighbours than about the code.
double Fastest(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_PadsExport)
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
