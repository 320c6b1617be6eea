#pragma once
// The symbol preview: the picture of the symbol under the mouse in the Symbols pane. A symbol has
// one graphic, so there is no wheel; the window is never widened for its caption.

#include "app/preview/PictureWindow.h"
#include "workflow/Document.h"

namespace lorventa::preview {

class TW_HintSymbols : public PictureWindow {
  Q_OBJECT

 public:
  TW_HintSymbols(Document& document, QWidget* owner);

  // Drawn anew when the row changes, else the window only moves beside the mouse.
  void RenderSymbol(int row, QPoint globalMouse);
  void Forget() { shownSymbolIndex = -1; }

  int shownSymbolIndex = -1;

 private:
  Document& mDocument;
};

}  // namespace lorventa::preview
