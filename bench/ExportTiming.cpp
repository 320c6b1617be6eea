/*
 * Times one save target on a generated library and reports the counters. TimeSaveTarget repeats a
 * cycle of open, export and release; the benchmark's timer is paused around all but the export,
 * while a separate clock adds up open and export times. The mean export time of a one-thread run
 * is kept in a map that lives as long as the process, and runs of the same target and size divide
 * it by their own mean. The one-thread run therefore has to come first, which the order in
 * ExportThreadCounts provides.
 */
#include "ExportTiming.h"

#include "GeneratedLibraries.h"
#include "QuietHost.h"
#include "core/ThreadPool.h"
#include "export/common/MemoryOutputFolder.h"
#include "workflow/BuiltInTargets.h"
#include "workflow/OpenLibrary.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace lorventa::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// The one-thread export time of each target and size measured so far in this run.
std::map<std::pair<std::string, long>, double>& OneThreadMs() {
  static std::map<std::pair<std::string, long>, double> times;
  return times;
}

}  // namespace

// A core count already in the list is not added again: 8 cores leave the five counts, 12 give 1,
// 2, 4, 8, 15, 12. The 1 has to stay in front, as the base of the speedup.
std::vector<long> ExportThreadCounts() {
  std::vector<long> counts{1, 2, 4, 8, 15};
  const long cores = ThreadPool::Cores();
  if (std::find(counts.begin(), counts.end(), cores) == counts.end()) {
    counts.push_back(cores);
  }
  return counts;
}

// Real time, because the default CPU time covers the benchmark's own thread and would miss work
// done on others.
void ExportArguments(benchmark::internal::Benchmark* benchmark) {
  benchmark
      ->ArgsProduct({
          {10, 100},
          ExportThreadCounts()
  })
      ->ArgNames({"mb", "threads"})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", Fastest);
}

void TimeSaveTarget(benchmark::State& state, std::string_view targetName) {
  StartEveryOpenAfresh();
  const long megabytes = static_cast<long>(state.range(0));
  const auto threads = static_cast<unsigned>(state.range(1));
  const auto path = GeneratedLibraryFile(static_cast<int>(megabytes), true);
  const auto size = std::filesystem::file_size(path);
  // Free heap pages go back before the reset, so that leftovers of an earlier benchmark do not
  // count in the new peak.
  malloc_trim(0);
  ResetPeakMemory();
  const SaveTargets targets = BuiltInSaveTargets();
  // Find's result is dereferenced directly, so the name has to be one that it finds.
  const SaveTargetDescriptor& target = *targets.Find(targetName);
  QuietHost host;
  const SavePath out{std::filesystem::temp_directory_path() / "lorventa-bench", "generated", ""};
  double openMs = 0;
  double exportMs = 0;
  std::size_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<Document> document(std::in_place);
    document->threads = threads;
    // Nobody to hand the files to, and the partition name as stored.
    document->settings.SetFlag(FlagSetting::OnCryptHKP, false);
    const auto openStart = Clock::now();
    const auto opened = OpenLibrary(*document, path, host);
    openMs += Milliseconds(Clock::now() - openStart);
    if (!opened || !opened->complete) {
      state.SkipWithError(opened ? opened->errorText.c_str() : opened.error().message.c_str());
      break;
    }
    MemoryOutputFolder folder(false);
    SaveContext context{*document, out, host, folder};
    state.ResumeTiming();

    const auto exportStart = Clock::now();
    const auto outcome = target.run(context);
    exportMs += Milliseconds(Clock::now() - exportStart);

    state.PauseTiming();
    if (!outcome || *outcome != ExportOutcome::Finished) {
      state.SkipWithError(outcome ? "the export did not finish" : outcome.error().message.c_str());
      break;
    }
    written = folder.bytesWritten;
    document.reset();  // the library is given back outside the measured time
    malloc_trim(0);
    state.ResumeTiming();
  }
  const double runs =
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  const double perRun = exportMs / runs;
  auto& oneThread = OneThreadMs();
  const auto key = std::pair{std::string(targetName), megabytes};
  if (threads == 1) {
    oneThread[key] = perRun;
  }
  // The rate counts bytes of the library file, not of the output.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["threads"] = threads;
  state.counters["file_mb"] = static_cast<double>(size) / (1 << 20);
  state.counters["output_mb"] = static_cast<double>(written) / (1 << 20);
  state.counters["open_ms"] = openMs / runs;
  state.counters["export_ms"] = perRun;
  // A one-thread mean of 800 ms and 250 ms here give 3.2. Without an earlier one-thread run the
  // counter is left out.
  if (const auto found = oneThread.find(key); found != oneThread.end() && perRun > 0) {
    state.counters["speedup"] = found->second / perRun;
  }
  state.counters["peak_rss_mb"] = PeakResidentMegabytes();
  state.counters["peak_per_file"] = PeakResidentMegabytes() * (1 << 20) / static_cast<double>(size);
}

}  // namespace lorventa::bench
