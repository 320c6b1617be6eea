#pragma once
// Where a preview window goes beside the mouse: 10 pixels to its right, or to its left when the
// window would reach the screen's right edge; level with it, or above it when the window would
// reach the bottom edge. The screen is the one holding the mouse (its available area), and the
// window never leaves it.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace lorventa::preview {

QPoint PlaceBeside(QPoint mouse, QSize window, const QRect& screen);

}  // namespace lorventa::preview
