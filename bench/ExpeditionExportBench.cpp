// The Expedition save of the generated 10 MB and 100 MB libraries with every item checked:
// pin-name agreement, then the padstack library, the cell library, the symbol files and the parts
// database, on one thread and on more (see ExportTiming.h for the counters, speedup among them).
#include "ExportTiming.h"

#include <benchmark/benchmark.h>

namespace lorventa::bench {
namespace {

void BM_ExpeditionExport(benchmark::State& state) {
  TimeSaveTarget(state, "expedition");
}

BENCHMARK(BM_ExpeditionExport)->Apply(ExportArguments);

}  // namespace
}  // namespace lorventa::bench
