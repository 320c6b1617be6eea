/*
 * Opens the cell preview and the symbol preview beside their rows, lets Qt paint them, then grabs
 * the primary screen into an image file and hides the previews.
 */
#include "app/preview/PreviewScreenshot.h"

#include "app/ProgramWindows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace lorventa::preview {
namespace {

QPoint RowCentre(PaneView& view, int row) {
  return view.viewport()->mapToGlobal(view.visualRect(view.model()->index(row, 0)).center());
}

}  // namespace

bool TakePreviewScreenshot(ProgramWindows& windows,
                           int cellRow,
                           int symbolRow,
                           const QString& image) {
  LibraryPanes& panes = windows.lorventa().panes();
  PreviewWindows& previews = windows.previews();
  // Drawn directly, so that both stay open: moving over the panes shows one at a time.
  previews.cells().RenderCell(cellRow, RowCentre(panes.View(PaneId::Cells), cellRow));
  previews.symbols().RenderSymbol(symbolRow, RowCentre(panes.View(PaneId::Symbols), symbolRow));
  // show() only queues the painting, so the event loop has to run before the windows have contents
  // on the screen to grab.
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::processEvents();
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    return false;
  }
  // Window 0 stands for the whole screen, so the grab can hold the main window and both previews.
  const bool saved = screen->grabWindow(0).save(image);
  previews.HideAll();
  return saved;
}

}  // namespace lorventa::preview
