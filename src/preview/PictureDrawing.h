#pragma once
// The parts of a picture that cells and symbols share: the millimetre grid, the frame of a fixed
// or limited preview, and the caption naming the grid step.

#include "preview/Canvas.h"
#include "preview/PictureLayout.h"
#include "settings/Settings.h"

#include <string>

namespace lorventa {

// The grid lines that fall inside the graphics area, none when a step is under 2 pixels: first
// the two axes through the origin (in ColorGrid0 while ShowGrid0 is on), then the rows and the
// columns, each ascending. Off in file mode with SS_UnShowGrid.
void DrawGrid(Canvas& canvas,
              const PictureGeometry& geometry,
              const Settings& settings,
              RenderMode mode);

// The navy frame of a preview whose window size is fixed or whose picture was limited.
void DrawFrame(Canvas& canvas, const PictureGeometry& geometry, bool widthFix, RenderMode mode);

// "Шаг сетки 2.5мм", centred, its top 4 pixels plus a caption line above the graphics area's
// bottom; off in file mode with SS_UnShowStepGrid.
void DrawGridStepCaption(Canvas& canvas,
                         const PictureGeometry& geometry,
                         const CaptionMetrics& caption,
                         const Settings& settings,
                         RenderMode mode);

std::string GridStepText(double step);

// The font of the captions inside a picture: FontName at the caption size.
FontSpec CaptionFont(const Settings& settings, const CaptionMetrics& caption, int weight = 400);

}  // namespace lorventa
