// Open of a generated library in the main window on Qt's off-screen platform, timed until the
// panes hold a row for every record and have laid them out, beside the headless Open of the same
// file in the same run: libraries of about 10 and 100 MB, and libraries of 10 000 and 100 000 pad
// styles (one pane row each). peak_rss_mb is the peak resident size during each benchmark alone;
// peak_per_file is that peak over the file's size.
#include "GeneratedLibraries.h"
#include "app/FileDialogs.h"
#include "app/ProgramWindows.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

namespace lorventa::bench {
namespace {

class NoFileDialogs : public FileDialogs {
 public:
  std::optional<QString> OpenLibraryFile(QWidget*, const QString&) override { return {}; }
  std::optional<SaveDialogAnswer> SaveFile(QWidget*, const SaveDialogRequest&) override {
    return {};
  }
};

bool PanesHoldEveryRow(TLorventa& window, const Library& library) {
  LibraryPanes& panes = window.panes();
  return static_cast<std::size_t>(panes.Model(PaneId::Parts).rowCount()) == library.parts.size()
         && static_cast<std::size_t>(panes.Model(PaneId::Cells).rowCount()) == library.cells.size()
         && static_cast<std::size_t>(panes.Model(PaneId::Pads).rowCount())
                == library.padStyles.size()
         && static_cast<std::size_t>(panes.Model(PaneId::Symbols).rowCount())
                == library.symbols.size();
}

void ReportMemory(benchmark::State& state, const std::filesystem::path& file) {
  const double fileMegabytes = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
  state.counters["file_mb"] = fileMegabytes;
  state.counters["peak_rss_mb"] = PeakResidentMegabytes();
  state.counters["peak_per_file"] = PeakResidentMegabytes() / fileMegabytes;
}

// A library of nothing but pad styles, one pane row each, and the text style that sorts them.
std::filesystem::path ManyRowsFile(int rows) {
  const auto file = std::filesystem::temp_directory_path() / "lorventa-bench"
                    / ("rows_" + std::to_string(rows) + ".lia");
  if (!std::filesystem::exists(file)) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << "(asciiHeader\r\n  (fileUnits Mil)\r\n)\r\n(library \"Rows\"\r\n";
    for (int row = rows; row > 0; --row) {
      out << "  (padStyleDef \"P" << row
          << "\"\r\n    (holeDiam 35)\r\n"
             "    (padShape (layerNumRef 1) (padShapeType Ellipse) (shapeWidth 60) (shapeHeight "
             "60) )\r\n"
             "    (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 60) (shapeHeight "
             "60) )\r\n"
             "    (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 60) "
             "(shapeHeight 60) )\r\n  )\r\n";
    }
    out << "  (textStyleDef \"(Default)\"\r\n    (font\r\n      (fontType Stroke)\r\n"
           "      (fontFace \"Quality\")\r\n      (fontHeight 80.0)\r\n      (strokeWidth 8.0)\r\n"
           "    )\r\n    (textStyleAllowTType False)\r\n  )\r\n)\r\n";
  }
  return file;
}

// The generated library of about range(0) MB; for the ManyRows benchmarks, range(0) rows.
std::filesystem::path FileFor(const benchmark::State& state, bool manyRows) {
  const int size = static_cast<int>(state.range(0));
  return manyRows ? ManyRowsFile(size) : GeneratedLibraryFile(size, true);
}

void OpenHeadless(benchmark::State& state, bool manyRows) {
  const auto file = FileFor(state, manyRows);
  ResetPeakMemory();
  TimeHeadlessOpen(state, file);
  ReportMemory(state, file);
}

void OpenInMainWindow(benchmark::State& state, bool manyRows) {
  StartEveryOpenAfresh();
  const auto file = FileFor(state, manyRows);
  const QString path = QString::fromStdString(file.string());
  ResetPeakMemory();
  {
    Document document;
    document.settingsFile = std::filesystem::temp_directory_path() / "lorventa-bench/lorventa.ini";
    NoFileDialogs dialogs;
    const SaveTargets targets;
    ProgramWindows windows(document, dialogs, targets);
    TLorventa& window = windows.lorventa();
    int endCode = 0;
    window.SetEndProgram([&endCode](int code) { endCode = code; });
    window.show();
    // The result window is modal: it is closed as soon as it is up, so Open returns.
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
      }
    });
    QCoreApplication::processEvents();
    for (auto _ : state) {
      closer.start();
      window.OpenLibraryFile(path);
      closer.stop();
      // The views lay out their rows on the next turn of the event loop.
      QCoreApplication::processEvents();
      if (endCode != 0 || !document.libraryReady || !PanesHoldEveryRow(window, document.library)) {
        state.SkipWithError("the library did not open into the panes");
        break;
      }
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(file)));
  }
  ReportMemory(state, file);
}

void BM_OpenHeadless(benchmark::State& state) {
  OpenHeadless(state, false);
}
void BM_OpenInMainWindow(benchmark::State& state) {
  OpenInMainWindow(state, false);
}
void BM_OpenHeadlessManyRows(benchmark::State& state) {
  OpenHeadless(state, true);
}
void BM_OpenInMainWindowManyRows(benchmark::State& state) {
  OpenInMainWindow(state, true);
}

BENCHMARK(BM_OpenHeadless)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenInMainWindow)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHeadlessManyRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenInMainWindowManyRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorventa::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  lorventa::ConfigureApplication(application);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
