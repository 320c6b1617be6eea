// Both KiCad exports of the generated 10 MB and 100 MB libraries with every item checked: the
// legacy .lib and .mod, and the native .kicad_sym and .pretty, on one thread and on more (see
// ExportTiming.h for the counters, speedup among them). The native export should take no longer
// than the legacy one, and either no longer than the Open of the same library (open_ms).
#include "ExportTiming.h"

#include <benchmark/benchmark.h>

namespace lorventa::bench {
namespace {

void BM_ExportKicad(benchmark::State& state) {
  TimeSaveTarget(state, "kicad");
}

void BM_ExportKicad6(benchmark::State& state) {
  TimeSaveTarget(state, "kicad6");
}

BENCHMARK(BM_ExportKicad)->Apply(ExportArguments);
BENCHMARK(BM_ExportKicad6)->Apply(ExportArguments);

}  // namespace
}  // namespace lorventa::bench
