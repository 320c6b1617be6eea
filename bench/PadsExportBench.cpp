// The PADS export of generated libraries of about 10 and 100 MB, everything checked, next to the
// Open of the same library in the same run. The measured time is the export alone; open_ms is the
// Open before it, export_per_open their ratio (at most 1 is the goal). peak_rss_mb is the highest
// resident size from the start of the first Open to the end of the last export (the peak is reset
// after the library file has been generated), peak_per_file that peak over the file's size.
// Output files are counted, not kept.
#include "LibraryGenerator.h"
#include "QuietHost.h"
#include "export/common/MemoryOutputFolder.h"
#include "export/pads/PadsExport.h"
#include "workflow/OpenLibrary.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>

namespace lorventa::bench {
namespace {

std::filesystem::path PadsLibraryFile(int megabytes) {
  static std::map<int, std::filesystem::path> files;
  auto& path = files[megabytes];
  if (path.empty()) {
    const auto folder = std::filesystem::temp_directory_path() / "lorventa-bench";
    std::filesystem::create_directories(folder);
    path = folder / ("pads_source_" + std::to_string(megabytes) + ".lia");
    GeneratorOptions options;
    options.targetBytes = static_cast<std::size_t>(megabytes) << 20;
    const std::string text = GenerateLibrary(options);
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  return path;
}

// The process's resident high-water mark in MB, and its reset (Linux 4.0 and later).
double PeakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes / 1024;
    }
    status.ignore(1 << 10, '\n');
  }
  return 0;
}
void ResetPeakResident() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_PadsExport(benchmark::State& state) {
  // Memory from the system for every run, as in a fresh program (see OpenBench).
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  const auto path = PadsLibraryFile(static_cast<int>(state.range(0)));
  const auto size = std::filesystem::file_size(path);
  QuietHost host;
  malloc_trim(0);
  ResetPeakResident();
  double openSeconds = 0;
  double exportSeconds = 0;
  std::size_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Document document;
      const auto start = std::chrono::steady_clock::now();
      const auto opened = OpenLibrary(document, path, host);
      openSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (!opened || !opened->complete) {
        state.SkipWithError("the generated library did not open");
        break;
      }
      MemoryOutputFolder output(false);
      ExportJob job{document.library,
                    document.selection,
                    document.settings,
                    document.log,
                    output,
                    host,
                    "generated",
                    {}};
      state.ResumeTiming();
      const auto exportStart = std::chrono::steady_clock::now();
      const auto result = pads::ExportPads(job);
      exportSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - exportStart).count();
      state.PauseTiming();
      if (!result || *result != ExportOutcome::Finished) {
        state.SkipWithError("the export did not finish");
        break;
      }
      written = output.bytesWritten;
    }
    malloc_trim(0);
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["file_mb"] = static_cast<double>(size) / (1 << 20);
  state.counters["output_mb"] = static_cast<double>(written) / (1 << 20);
  state.counters["open_ms"] = runs > 0 ? openSeconds * 1000 / runs : 0;
  state.counters["export_per_open"] = openSeconds > 0 ? exportSeconds / openSeconds : 0;
  state.counters["peak_rss_mb"] = PeakResidentMb();
  state.counters["peak_per_file"] = PeakResidentMb() * (1 << 20) / static_cast<double>(size);
}

BENCHMARK(BM_PadsExport)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lorventa::bench
