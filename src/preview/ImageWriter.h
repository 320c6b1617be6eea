#pragma once
// Where the image set gets its pictures from: a raster image to draw on and its bytes in an image
// file format. The Qt writer lives in platform/qt and is handed to the image-set target at start,
// so nothing above it needs a window system; the bytes go through the output folder like every
// other export's files.

#include "preview/Canvas.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorventa {

class RasterImage : public Canvas {
 public:
  // The picture as a file of this format ("bmp", "png", "jpg"); nullopt when it cannot be made.
  virtual std::optional<std::string> Encode(std::string_view format) = 0;
};

class ImageWriter : public TextMeasure {
 public:
  // An image of width × height pixels to draw on (both at least 1).
  virtual std::unique_ptr<RasterImage> CreateImage(int width, int height) = 0;
  // Whether Encode can produce this format, given in lower case without a dot.
  virtual bool CanWrite(std::string_view format) = 0;
  // A writer for one picture, so that pictures can be made side by side: it measures and draws
  // with fonts of its own, which it makes and gives back on the one thread that uses it and then
  // drops it. Asked for on the thread that owns this writer. nullptr: this writer draws one
  // picture at a time, itself.
  virtual std::unique_ptr<ImageWriter> ForPicture() { return nullptr; }
};

}  // namespace lorventa
