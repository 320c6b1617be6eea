/*
 * Lays out, paints and shows the symbol of the row under the mouse. RenderSymbol remembers the
 * row, so that further moves over it only shift the window, and Forget makes the next move draw
 * again.
 */
#include "app/preview/TW_HintSymbols.h"

#include "platform/qt/QtCanvas.h"
#include "preview/PictureDrawing.h"
#include "preview/SymbolRenderer.h"

namespace lorventa::preview {

TW_HintSymbols::TW_HintSymbols(Document& document, QWidget* owner)
    : PictureWindow("W_HintSymbols", "SymbolName", owner), mDocument(document) {}

void TW_HintSymbols::RenderSymbol(int row, QPoint globalMouse) {
  const Library& library = mDocument.library;
  const Settings& settings = mDocument.settings;
  SetTranslucent(settings.Flag(FlagSetting::OnAlphaBlend));
  PlaceBeside(globalMouse);
  if (row == shownSymbolIndex) {
    // Only moved; a window that was hidden by another preview comes back with its picture.
    if (shownSymbolIndex >= 0 && !isVisible()) {
      show();
    }
    return;
  }
  // Remembered before the range check, so moving off the rows to -1 and back draws the symbol
  // again.
  shownSymbolIndex = row;
  if (row < 0 || static_cast<std::size_t>(row) >= library.symbols.size()) {
    return;
  }
  const SymbolPicture picture = LayOutSymbol(library, settings, static_cast<std::size_t>(row),
                                             RenderMode::Preview, PixelsPerInchAt(globalMouse));
  // The canvas holds the picture alone; ShowPicture adds the caption band above it, in the same
  // fonts.
  qt::QtCanvas canvas(picture.ImageWidth(), picture.ImageHeight(), Fonts());
  DrawSymbol(canvas, library, settings, picture);
  ShowPicture(
      QString::fromStdString(picture.caption), CaptionFont(settings, picture.captionMetrics, 700),
      settings.Colour(ColourSetting::ColorSymbolName), settings.Colour(ColourSetting::Background),
      picture.ImageWidth(), picture.captionMetrics.band, canvas.TakeImage());
  PlaceBeside(globalMouse);  // again, with the final size
  show();
  raise();
}

}  // namespace lorventa::preview
