// The image set of generated libraries at about 1, 3 and 10 MB, drawn on the Qt canvas and
// encoded as BMP into a memory folder that only counts bytes: images_per_second stays level when
// the cost grows linearly with the number of items. PreviewCellPicture is one cell picture as a
// preview draws it (layout, drawing, no file): the time a mouse move over a new cell costs.
#include "LibraryGenerator.h"
#include "export/common/MemoryOutputFolder.h"
#include "library/LibraryReader.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtImageWriter.h"
#include "preview/CellRenderer.h"
#include "preview/ImageSetExport.h"

#include <benchmark/benchmark.h>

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
  Library library = Generated(static_cast<int>(state.range(0)));
  const Selection selection = Selection::AllChecked(library);
  const Settings settings;
  std::int64_t images = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    MessageLog log;
    log.CreateInMemory("generated.log");
    MemoryOutputFolder output(false);
    QuietProgress progress;
    ExportJob job{library, selection, settings, log, output, progress, "set", {}};
    const ExportResult result = ExportImageSet(job, Writer());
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
}
BENCHMARK(BM_ImageSet)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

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
