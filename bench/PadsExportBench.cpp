// The PADS export of the generated 10 MB and 100 MB libraries with every item checked: schematic
// decals, PCB decals and part types, on one thread and on more (see ExportTiming.h for the
// counters, speedup among them). export_ms beside open_ms says how the export compares with the
// Open of the same library.
#include "ExportTiming.h"

#include <benchmark/benchmark.h>

namespace lorventa::bench {
namespace {

void BM_PadsExport(benchmark::State& state) {
  TimeSaveTarget(state, "pads");
}

BENCHMARK(BM_PadsExport)->Apply(ExportArguments);

}  // namespace
}  // namespace lorventa::bench
