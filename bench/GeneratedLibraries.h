#pragma once
// What the Open benchmarks share: generated library files (written once per run and size into the
// temporary folder), a fresh program's memory for every Open, the process's peak resident size,
// and the headless Open timed on a file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace lorventa::bench {

// About megabytes MB; full adds symbols and parts to the pad styles and patterns.
std::filesystem::path GeneratedLibraryFile(int megabytes, bool full);

// A person opens a library in a fresh program, whose memory still has to come from the system.
// Repeating Open in one process would let the allocator keep and reuse the previous library's
// memory, which flatters small libraries (many repetitions) over large ones (few), so every
// allocation above a fixed size comes from the system and goes back after each Open.
void StartEveryOpenAfresh();

// The peak resident size since the last reset (or since the start, where the system cannot
// reset it).
void ResetPeakMemory();
double PeakResidentMegabytes();

// On a shared machine the slowest repetitions say more about the neighbours than about the code,
// so repetitions also report their fastest run: ComputeStatistics("min", Fastest).
double Fastest(const std::vector<double>& values);

// Open of the file on threads threads with a host that shows nothing; reports bytes per second,
// file_mb, peak_rss_mb and peak_per_file (the peak over the file's size).
void TimeHeadlessOpen(benchmark::State& state,
                      const std::filesystem::path& file,
                      unsigned threads = 1);

}  // namespace lorventa::bench
