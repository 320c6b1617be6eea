// The KiCad exports of generated libraries of about 10 and 100 MB, beside the Open of the same
// libraries in the same run: the legacy export should take no longer than the Open, the native
// one no longer than the legacy one, both grow linearly and stay within a few times the file in
// memory. export_peak_mb is the process's peak while the export runs (the open library
// included); peak_per_file is that peak over the file's size.
#include "LibraryGenerator.h"
#include "QuietHost.h"
#include "core/Progress.h"
#include "export/common/MemoryOutputFolder.h"
#include "export/kicad/KicadExport.h"
#include "export/kicad6/Kicad6Export.h"
#include "workflow/OpenLibrary.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace lorventa::bench {
namespace {

std::filesystem::path KicadLibraryFile(int megabytes) {
  const auto folder = std::filesystem::temp_directory_path() / "lorventa-bench";
  std::filesystem::create_directories(folder);
  const auto path = folder / ("kicad_generated_" + std::to_string(megabytes) + ".lia");
  if (!std::filesystem::exists(path)) {
    GeneratorOptions options;
    options.targetBytes = static_cast<std::size_t>(megabytes) << 20;
    const std::string text = GenerateLibrary(options);
    const auto partial = path.string() + ".part";
    std::ofstream(partial, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    std::filesystem::rename(partial, path);
  }
  return path;
}

// Every allocation above a fixed size comes from the system and goes back, as in a fresh
// program, so that repeated runs are not flattered by memory the allocator kept.
void StartEveryRunAfresh() {
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    return true;
  }();
  (void)done;
}

// The kB figure of one line of /proc/self/status ("VmHWM", "VmRSS").
long StatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(key + ":")) {
      return std::stol(line.substr(key.size() + 1));
    }
  }
  return 0;
}

// Lets the next VmHWM read tell the peak from now on.
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// One opened library at a time, kept between the repetitions of a size.
Document& OpenedLibrary(int megabytes, bool& failed) {
  static std::unique_ptr<Document> document;
  static int openedSize = -1;
  if (openedSize != megabytes) {
    document.reset();
    malloc_trim(0);
    document = std::make_unique<Document>();
    QuietHost host;
    const auto result = OpenLibrary(*document, KicadLibraryFile(megabytes), host);
    failed = !result || !result->complete;
    openedSize = megabytes;
  }
  return *document;
}

void BM_KicadOpenSameLibrary(benchmark::State& state) {
  StartEveryRunAfresh();
  const auto path = KicadLibraryFile(static_cast<int>(state.range(0)));
  const auto size = std::filesystem::file_size(path);
  QuietHost host;
  for (auto _ : state) {
    {
      Document document;
      const auto result = OpenLibrary(document, path, host);
      if (!result || !result->complete) {
        state.SkipWithError("the generated library does not read");
        break;
      }
      benchmark::DoNotOptimize(document.library.cells.size());
      state.PauseTiming();
    }
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["file_mb"] = static_cast<double>(size) / (1 << 20);
}

void ExportGenerated(benchmark::State& state, ExportResult (*target)(ExportJob&)) {
  StartEveryRunAfresh();
  const int megabytes = static_cast<int>(state.range(0));
  const auto size = std::filesystem::file_size(KicadLibraryFile(megabytes));
  bool failed = false;
  Document& document = OpenedLibrary(megabytes, failed);
  if (failed) {
    state.SkipWithError("the generated library does not read");
    return;
  }
  QuietProgress progress;
  std::size_t written = 0;
  long peakKb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    ResetPeak();
    state.ResumeTiming();
    {
      MessageLog log;
      log.CreateInMemory("generated.log");
      MemoryOutputFolder output(false);
      ExportJob job{document.library, document.selection, document.settings, log,
                    output,           progress,           "generated",       {}};
      const ExportResult result = target(job);
      if (!result || *result != ExportOutcome::Finished) {
        state.SkipWithError("the export did not finish");
        break;
      }
      written = output.bytesWritten;
      state.PauseTiming();
    }
    peakKb = std::max(peakKb, StatusKb("VmHWM"));
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["file_mb"] = static_cast<double>(size) / (1 << 20);
  state.counters["output_mb"] = static_cast<double>(written) / (1 << 20);
  state.counters["export_peak_mb"] = static_cast<double>(peakKb) / 1024;
  state.counters["peak_per_file"] = static_cast<double>(peakKb) * 1024 / static_cast<double>(size);
}

void BM_ExportKicad(benchmark::State& state) {
  ExportGenerated(state, ExportKicad);
}
void BM_ExportKicad6(benchmark::State& state) {
  ExportGenerated(state, ExportKicad6);
}

double Fastest(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_KicadOpenSameLibrary)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);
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
