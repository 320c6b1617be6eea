// Both KiCad exports of the generated 10 MB and 100 MB libraries with every item checked, written
// to a folder that only counts the bytes: the legacy .lib and .mod, and the native .kicad_sym and
// .pretty. Each repetition opens the library afresh (outside the measured time) and reports the
// Open's own time beside the export's, so the two are compared in the same run: export_per_open
// is their ratio (at most 1 is the goal; the native export should take no longer than the legacy
// one). peak_rss_mb is the highest resident size from the first Open to the end of the last
// export (reset after the library file has been generated), peak_per_file that peak over the
// file's size.
#include "GeneratedLibraries.h"
#include "QuietHost.h"
#include "export/common/MemoryOutputFolder.h"
#include "export/kicad/KicadExport.h"
#include "export/kicad6/Kicad6Export.h"
#include "workflow/OpenLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <malloc.h>
#include <optional>
#include <vector>

namespace lorventa::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

void ExportGenerated(benchmark::State& state, ExportResult (*target)(ExportJob&)) {
  StartEveryOpenAfresh();
  const auto path = GeneratedLibraryFile(static_cast<int>(state.range(0)), true);
  const auto size = std::filesystem::file_size(path);
  malloc_trim(0);
  ResetPeakMemory();
  QuietHost host;
  double openMs = 0;
  double exportMs = 0;
  std::size_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<Document> document(std::in_place);
    const auto openStart = Clock::now();
    const auto opened = OpenLibrary(*document, path, host);
    openMs += Milliseconds(Clock::now() - openStart);
    if (!opened || !opened->complete) {
      state.SkipWithError(opened ? opened->errorText.c_str() : opened.error().message.c_str());
      break;
    }
    MemoryOutputFolder folder(false);
    ExportJob job{document->library,
                  document->selection,
                  document->settings,
                  document->log,
                  folder,
                  host,
                  "generated",
                  {}};
    state.ResumeTiming();

    const auto exportStart = Clock::now();
    const ExportResult outcome = target(job);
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
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["file_mb"] = static_cast<double>(size) / (1 << 20);
  state.counters["output_mb"] = static_cast<double>(written) / (1 << 20);
  state.counters["open_ms"] = openMs / runs;
  state.counters["export_per_open"] = openMs > 0 ? exportMs / openMs : 0;
  state.counters["peak_rss_mb"] = PeakResidentMegabytes();
  state.counters["peak_per_file"] = PeakResidentMegabytes() * (1 << 20) / static_cast<double>(size);
}

void BM_ExportKicad(benchmark::State& state) {
  ExportGenerated(state, ExportKicad);
}

void BM_ExportKicad6(benchmark::State& state) {
  ExportGenerated(state, ExportKicad6);
}

// On a shared machine the slowest repetitions say more about the neighbours than about the code.
double Fastest(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_ExportKicad)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ExportKicad6)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

}  // namespace
}  // namespace lorventa::bench
