#pragma once
// The image set as a save target. Its pictures need a raster image writer, which lives with the
// window system (platform/qt), so the programs hand theirs in at start: the desktop program its
// own, the batch converter one on the off-screen platform.

#include "preview/ImageWriter.h"
#include "workflow/SaveTargets.h"

namespace lorventa {

// Registers "images" ("Изображения (bmp)", *.bmp; menu item SaveBMP "Картинки (BMP)"). The
// writer must outlive the targets.
void RegisterImageSetTarget(SaveTargets& targets, ImageWriter& writer);

}  // namespace lorventa
