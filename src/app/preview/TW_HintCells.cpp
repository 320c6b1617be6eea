/*
 * Draws one named graphic of the cell under the mouse and remembers row and graphic, so that a
 * plain move only shifts the window. MouseWheel collects the wheel's delta into notches, picks the
 * neighbouring graphic and calls RenderCell with wheelStep set, which is what makes RenderCell
 * draw an unchanged row again. Draw lays the cell out, paints it and sizes the window.
 */
#include "app/preview/TW_HintCells.h"

#include "platform/qt/QtCanvas.h"
#include "preview/CellRenderer.h"
#include "preview/PictureDrawing.h"

#include <cstdlib>

namespace lorventa::preview {
namespace {

constexpr int kNotch = 120;  // angleDelta of one wheel notch

}  // namespace

TW_HintCells::TW_HintCells(Document& document, QWidget* owner)
    : PictureWindow("W_HintCells", "CellName", owner), mDocument(document) {}

void TW_HintCells::RenderCell(int row, QPoint globalMouse) {
  // A modal box here would re-enter the handler, so a move that arrives while a picture is being
  // drawn is simply dropped.
  if (mCellPreviewBusy) {
    return;
  }
  mCellPreviewBusy = true;
  const Settings& settings = mDocument.settings;
  SetTranslucent(settings.Flag(FlagSetting::OnAlphaBlend));
  PlaceBeside(globalMouse);
  if (row == shownCellIndex) {
    if (wheelStep == 0) {
      // Only moved; a window that was hidden by another preview comes back with its picture.
      if (shownCellIndex >= 0 && !isVisible()) {
        show();
      }
      mCellPreviewBusy = false;
      return;
    }
    // The wheel has already chosen shownGraphicIndex, so the same row goes on to be drawn with it.
    wheelStep = 0;
  } else {
    shownGraphicIndex = 0;
    shownCellIndex = row;
  }
  // A row of -1 has been remembered by now but draws nothing, and nothing here hides an open
  // window.
  if (row >= 0 && static_cast<std::size_t>(row) < mDocument.library.cells.size()) {
    Draw(globalMouse);
  }
  mCellPreviewBusy = false;
}

void TW_HintCells::Draw(QPoint globalMouse) {
  const Library& library = mDocument.library;
  const Settings& settings = mDocument.settings;
  const auto cell = static_cast<std::size_t>(shownCellIndex);
  lastGraphicIndex = NamedGraphicCount(library.cells[cell]) - 1;
  // A cell without named graphics gives a lastGraphicIndex of -1, and the shown index then falls
  // back to 0.
  if (shownGraphicIndex > lastGraphicIndex || shownGraphicIndex < 0) {
    shownGraphicIndex = 0;
  }
  const CellPicture picture =
      LayOutCell(library, settings, cell, shownGraphicIndex, RenderMode::Preview,
                 PixelsPerInchAt(globalMouse), Fonts());
  QImage image;
  // Without a graphic the image stays null and the width comes from the rules, which leaves the
  // caption band alone.
  int width = picture.rules.width;
  if (picture.hasGraphic) {
    qt::QtCanvas canvas(picture.ImageWidth(), picture.ImageHeight(), Fonts());
    DrawCell(canvas, library, settings, picture);
    image = canvas.TakeImage();
    width = picture.ImageWidth();
  }
  ShowPicture(
      QString::fromStdString(picture.caption), CaptionFont(settings, picture.captionMetrics, 700),
      settings.Colour(ColourSetting::ColorCellName), settings.Colour(ColourSetting::Background),
      width, picture.captionMetrics.band, std::move(image));
  PlaceBeside(globalMouse);  // again, with the final size
  show();
  raise();
}

bool TW_HintCells::MouseWheel(int row, int delta, QPoint globalMouse) {
  const Library& library = mDocument.library;
  if (row < 0 || static_cast<std::size_t>(row) >= library.cells.size()
      || NamedGraphicCount(library.cells[static_cast<std::size_t>(row)]) < 2) {
    return false;  // nothing to step through: the pane scrolls
  }
  if (row != mWheelRow) {
    mWheelRow = row;
    mWheelUnits = 0;
  }
  // Fine wheels send parts of a notch: three turns of 40 make one notch, and a remainder waits for
  // the next turn over the same row.
  mWheelUnits += delta;
  while (std::abs(mWheelUnits) >= kNotch) {
    const bool away = mWheelUnits > 0;  // turned away from the person
    mWheelUnits += away ? -kNotch : kNotch;
    // The first notch only arms and the second steps, so four turns of 120 change the graphic
    // twice.
    if (!wheelArmed) {
      wheelArmed = true;
      continue;
    }
    wheelStep = away ? -1 : 1;
    if (row == shownCellIndex) {
      // Wraps at both ends: with three graphics, 2 + 1 gives 0 and 0 - 1 gives 2.
      shownGraphicIndex += wheelStep;
      if (shownGraphicIndex < 0) {
        shownGraphicIndex = lastGraphicIndex;
      } else if (shownGraphicIndex > lastGraphicIndex) {
        shownGraphicIndex = 0;
      }
    } else {
      shownGraphicIndex = 0;
    }
    RenderCell(row, globalMouse);
    wheelStep = 0;
    wheelArmed = false;
  }
  return true;
}

}  // namespace lorventa::preview
