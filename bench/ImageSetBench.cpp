// The image set of generated libraries at about 1, 3 and 10 MB, drawn on the Qt canvas and
// encoded as BMP into a memory folder that only counts bytes, on one thread and on more:
// images_per_second stays level when the cost grows linearly with the number of items, and
// speedup is the one-thread time of the same size in this run over this one's.
// PreviewCellPicture is one cell picture as a preview draws it (layout, drawing, no file): the
// time a mouse move over a new cell costs.
#include "ExportTiming.h"
#include "LibraryGenerator.h"
#include "export/common/MemoryOutputFolder.h"
#include "library/LibraryReader.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtImageWriter.h"
#include "preview/CellRenderer.h"
#include "preview/ImageSetExport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

namespace lorventa::bench {
namespace {

qt::QtImageWriter& Writer() {
  static qt::QtImageWriter* writer = new qt::QtImageWriter;  // Qt must not be torn down at exit
  return *writer;
}

const Library& Generated(int megabytes) {
  static std::map<int, std::unique_ptr<Library>> libraries;
  auto& library = libraries[megabytes];
  if (!library) {
    library = std::make_unique<Library>();
    GeneratorOptions options;
    options.targetBytes = static_cast<std::size_t>(megabytes) << 20;
    const std::string text = GenerateLibrary(options);
    MessageLog log;
    log.CreateInMemory("generated.log");
    (void)ReadLibraryText(text, *library, log);
    CompleteLibrary(*library);
  }
  return *library;
}

void BM_ImageSet(benchmark::State& state) {
  static std::map<long, double> oneThreadMs;
  const long megabytes = static_cast<long>(state.range(0));
  const auto threads = static_cast<unsigned>(state.range(1));
  Library library = Generated(static_cast<int>(megabytes));
  const Selection selection = Selection::AllChecked(library);
  const Settings settings;
  std::int64_t images = 0;
  std::size_t bytes = 0;
  double milliseconds = 0;
  for (auto _ : state) {
    MessageLog log;
    log.CreateInMemory("generated.log");
    MemoryOutputFolder output(false);
    QuietProgress progress;
    ExportJob job{library, selection, settings, log, output, progress, "set", {}};
    job.threads = threads;
    const auto start = std::chrono::steady_clock::now();
    const ExportResult result = ExportImageSet(job, Writer());
    milliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!result) {
      state.SkipWithError(result.error().message.c_str());
      break;
    }
    images = log.logCount;  // one numbered line per image
    bytes = output.bytesWritten;
  }
  state.counters["images"] = static_cast<double>(images);
  state.counters["images_per_second"] = benchmark::Counter(
      static_cast<double>(images), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["output_mb"] = static_cast<double>(bytes) / (1 << 20);
  state.counters["threads"] = threads;
  const double perRun =
      milliseconds
      / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  if (threads == 1) {
    oneThreadMs[megabytes] = perRun;
  }
  if (const auto found = oneThreadMs.find(megabytes); found != oneThreadMs.end() && perRun > 0) {
    state.counters["speedup"] = found->second / perRun;
  }
}
BENCHMARK(BM_ImageSet)
    ->ArgsProduct({
        {1, 3, 10},
        ExportThreadCounts()
})
    ->ArgNames({"mb", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_PreviewCellPicture(benchmark::State& state) {
  const Library& library = Generated(10);
  const Settings settings;
  std::size_t cell = 0;
  for (auto _ : state) {
    const CellPicture picture =
        LayOutCell(library, settings, cell, 0, RenderMode::Preview, kFilePixelsPerInch, Writer());
    qt::QtCanvas canvas(picture.ImageWidth(), picture.ImageHeight(), Writer().Fonts());
    DrawCell(canvas, library, settings, picture);
    benchmark::DoNotOptimize(canvas.TakeImage());
    cell = (cell + 97) % library.cells.size();  // a different cell each time, as the mouse moves
  }
}
BENCHMARK(BM_PreviewCellPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lorventa::bench
