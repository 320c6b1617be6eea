#pragma once
// The three preview windows and the rules between them: the main window forwards the panes'
// mouse moves and the Cells pane's wheel here; one window shows at a time; crossing the group box
// around the panes hides all three and forgets what they showed, so that coming back draws again;
// moving onto a window, a Save and an Open hide them too.

#include "app/preview/TW_HintCells.h"
#include "app/preview/TW_HintParts.h"
#include "app/preview/TW_HintSymbols.h"
#include "workflow/Document.h"

#include <QObject>

namespace lorventa::preview {

class PreviewWindows : public QObject {
  Q_OBJECT

 public:
  PreviewWindows(Document& document, QWidget* owner);

  TW_HintParts& parts() { return *mParts; }
  TW_HintCells& cells() { return *mCells; }
  TW_HintSymbols& symbols() { return *mSymbols; }

  void PartsMouseMove(int row, QPoint globalMouse);
  void CellsMouseMove(int row, QPoint globalMouse);
  void SymbolsMouseMove(int row, QPoint globalMouse);
  // true when the turn stepped through the cell's graphics (the pane must not scroll).
  bool CellsMouseWheel(int row, int delta, QPoint globalMouse);
  // The mouse crossed the group box outside the panes: all hidden and forgotten.
  void GB1MouseMove() { Forget(); }
  // Save, or the mouse on a preview window.
  void HideAll();
  // Hidden, and what they showed forgotten (an Open replaces the library).
  void Forget();

 public slots:
  // OnAlphaBlend switched (in the dialog or by loading the settings): all three at once.
  void SetTranslucent(bool on);

 private:
  void KeepOnly(const QWidget* shown);

  TW_HintParts* mParts;
  TW_HintCells* mCells;
  TW_HintSymbols* mSymbols;
};

}  // namespace lorventa::preview
