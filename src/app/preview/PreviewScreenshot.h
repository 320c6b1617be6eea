#pragma once
// For the documentation only: the main window with a cell preview and a symbol preview open at
// once, as the screen shows them, saved as a picture.

#include <QString>

namespace lorventa {
class ProgramWindows;
}  // namespace lorventa

namespace lorventa::preview {

// Shows the cell of the Cells pane's row cellRow and the symbol of the Symbols pane's row
// symbolRow beside their rows and saves the whole screen to image; false when it cannot.
bool TakePreviewScreenshot(ProgramWindows& windows,
                           int cellRow,
                           int symbolRow,
                           const QString& image);

}  // namespace lorventa::preview
