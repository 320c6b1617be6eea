#pragma once
// What the export benchmarks share: one save target run on a generated library with every item
// checked, at the thread count of the benchmark's second argument, into a folder that only counts
// the bytes. Each repetition opens the library afresh outside the measured time. Counters:
// threads; export_ms and open_ms per run; speedup, the one-thread export time of the same
// benchmark and size in this run over this one's; output_mb; peak_rss_mb, the highest resident
// size from the first Open to the end of the last export, and peak_per_file, that over the file.

#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

namespace lorventa::bench {

// The thread counts every export is measured at: 1, 2, 4, 8, 15 and all cores of this machine.
std::vector<long> ExportThreadCounts();

// range(0): the library's size in MB; range(1): the threads.
void TimeSaveTarget(benchmark::State& state, std::string_view target);

// What every export benchmark runs at: the 10 and 100 MB libraries at every thread count, in real
// time, with the fastest of the repetitions: BENCHMARK(BM_X)->Apply(ExportArguments).
void ExportArguments(benchmark::internal::Benchmark* benchmark);

}  // namespace lorventa::bench
