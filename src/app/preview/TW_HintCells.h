#pragma once
// The cell preview: the picture of the cell under the mouse in the Cells pane, one of its
// graphics at a time, stepped through by the mouse wheel. The state of what is shown lives here
// and nowhere else; the image set draws its pictures without it.

#include "app/preview/PictureWindow.h"
#include "workflow/Document.h"

namespace lorventa::preview {

class TW_HintCells : public PictureWindow {
  Q_OBJECT

 public:
  TW_HintCells(Document& document, QWidget* owner);

  // The cell of row under the mouse (-1: none): drawn anew when the row changes or the wheel
  // asked for another graphic, else the window only moves beside the mouse.
  void RenderCell(int row, QPoint globalMouse);
  // A wheel turn over row: true when it stepped (or is stepping) through the row's graphics, so
  // the pane must not scroll. Every 120 units of delta are one notch; every second notch steps.
  bool MouseWheel(int row, int delta, QPoint globalMouse);
  // The next move over any row draws it again.
  void Forget() { shownCellIndex = -1; }

  int shownCellIndex = -1;
  int shownGraphicIndex = 0;
  int lastGraphicIndex = 0;
  int wheelStep = 0;
  bool wheelArmed = false;

 private:
  void Draw(QPoint globalMouse);

  Document& mDocument;
  bool mCellPreviewBusy = false;
  int mWheelRow = -1;
  int mWheelUnits = 0;  // wheel delta not yet making a whole notch
};

}  // namespace lorventa::preview
