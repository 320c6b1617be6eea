/*
 * Hands the mouse events of each pane to that pane's preview window, then hides the other two if
 * that window is visible. KeepOnly carries the one-at-a-time rule; HideAll is the same call with
 * no window to spare, and Forget adds the reset of the remembered rows.
 */
#include "app/preview/PreviewWindows.h"

namespace lorventa::preview {

PreviewWindows::PreviewWindows(Document& document, QWidget* owner)
    : QObject(owner),
      mParts(new TW_HintParts(document, owner)),
      mCells(new TW_HintCells(document, owner)),
      mSymbols(new TW_HintSymbols(document, owner)) {
  for (HintWindow* window : {static_cast<HintWindow*>(mParts), static_cast<HintWindow*>(mCells),
                             static_cast<HintWindow*>(mSymbols)}) {
    // HideAll leaves the remembered rows alone, so returning to the same cell or symbol shows the
    // kept picture without drawing it again.
    connect(window, &HintWindow::MouseEntered, this, &PreviewWindows::HideAll);
  }
  SetTranslucent(document.settings.Flag(FlagSetting::OnAlphaBlend));
}

void PreviewWindows::KeepOnly(const QWidget* shown) {
  for (QWidget* window : {static_cast<QWidget*>(mParts), static_cast<QWidget*>(mCells),
                          static_cast<QWidget*>(mSymbols)}) {
    if (window != shown && window->isVisible()) {
      window->hide();
    }
  }
}

void PreviewWindows::PartsMouseMove(int row, QPoint globalMouse) {
  mParts->ShowPart(row, globalMouse);
  // A row outside the list can leave this window hidden, and the other previews then stay as they
  // are.
  if (mParts->isVisible()) {
    KeepOnly(mParts);
  }
}

void PreviewWindows::CellsMouseMove(int row, QPoint globalMouse) {
  mCells->RenderCell(row, globalMouse);
  if (mCells->isVisible()) {
    KeepOnly(mCells);
  }
}

void PreviewWindows::SymbolsMouseMove(int row, QPoint globalMouse) {
  mSymbols->RenderSymbol(row, globalMouse);
  if (mSymbols->isVisible()) {
    KeepOnly(mSymbols);
  }
}

bool PreviewWindows::CellsMouseWheel(int row, int delta, QPoint globalMouse) {
  const bool stepped = mCells->MouseWheel(row, delta, globalMouse);
  if (mCells->isVisible()) {
    KeepOnly(mCells);
  }
  return stepped;
}

void PreviewWindows::Forget() {
  HideAll();
  mCells->Forget();
  mSymbols->Forget();
}

void PreviewWindows::HideAll() {
  KeepOnly(nullptr);
}

void PreviewWindows::SetTranslucent(bool on) {
  mParts->SetTranslucent(on);
  mCells->SetTranslucent(on);
  mSymbols->SetTranslucent(on);
}

}  // namespace lorventa::preview
