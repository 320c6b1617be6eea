// The mouse moving down the Cells pane of the main window, off screen, on the generated library
// of about 10 MB: each move lands on a new row, so each draws a new cell picture, sizes and
// places the window, and lets it paint. ms_per_move is the average of 100 moves; one frame at
// 60 Hz is 16.7 ms.
#include "GeneratedLibraries.h"
#include "app/FileDialogs.h"
#include "app/ProgramWindows.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <chrono>

namespace lorventa::bench {
namespace {

class AnswerNothing : public FileDialogs {
 public:
  std::optional<QString> OpenLibraryFile(QWidget*, const QString&) override { return {}; }
  std::optional<SaveDialogAnswer> SaveFile(QWidget*, const SaveDialogRequest&) override {
    return {};
  }
};

void BM_PreviewCellsPaneMoves(benchmark::State& state) {
  const auto file = GeneratedLibraryFile(static_cast<int>(state.range(0)), true);
  Document document;
  document.settingsFile = std::filesystem::temp_directory_path() / "lorventa-bench/preview.ini";
  AnswerNothing dialogs;
  const SaveTargets targets;
  ProgramWindows windows(document, dialogs, targets);
  TLorventa& window = windows.lorventa();
  window.show();
  QTimer closer;  // the result window is modal: closed as soon as it is up
  closer.setInterval(0);
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->close();
    }
  });
  closer.start();
  window.OpenLibraryFile(QString::fromStdString(file.string()));
  closer.stop();
  QCoreApplication::processEvents();
  const int rows = static_cast<int>(document.library.cells.size());
  if (!document.libraryReady || rows < 100) {
    state.SkipWithError("the library did not open");
    return;
  }
  const QPoint mouse = window.mapToGlobal(QPoint(300, 200));
  constexpr int kMoves = 100;
  int first = 0;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMoves; ++i) {
      window.CellsMouseMove((first + i) % rows, mouse + QPoint(0, i));
      QCoreApplication::processEvents();
    }
    total +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    first = (first + kMoves) % rows;
  }
  state.counters["ms_per_move"] = total / (static_cast<double>(state.iterations()) * kMoves);
  state.counters["cells"] = rows;
}

BENCHMARK(BM_PreviewCellsPaneMoves)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorventa::bench
