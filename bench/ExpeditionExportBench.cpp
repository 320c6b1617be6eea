// The Expedition save of the generated 10 MB and 100 MB libraries with every item checked:
// pin-name agreement, then the padstack library, the cell library, the symbol files and the parts
// database, on one thread and on more (see ExportTiming.h for the counters, speedup among them).
#include "ExportTiming.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace lorventa::bench {
namespace {

void BM_ExpeditionExport(benchmark::State& state) {
  TimeSaveTarget(state, "expedition");
}

// On a shared machine the slowest repetitions say more about the neighbours than about the code.
double Fastest(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_ExpeditionExport)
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
