#pragma once
// Images and text measurement through QtGui for the image set. Drawing text needs a running
// QGuiApplication: in the desktop program it is the program's own; anywhere else (the batch
// converter, benchmarks) the writer starts one on first use, on the off-screen platform unless
// QT_QPA_PLATFORM chooses another, so no display is needed. That first use must be on the main
// thread. QImage and QPainter draw on any thread, but fonts belong to the thread that made them:
// each picture drawn off this writer's thread gets a writer of its own (ForPicture), whose fonts
// are made and given back on the thread that draws.

#include "platform/qt/QtFonts.h"
#include "preview/ImageWriter.h"

#include <QtGlobal>

#include <memory>

class QGuiApplication;

namespace lorventa::qt {

class QtImageWriter : public ImageWriter {
 public:
  QtImageWriter();
  ~QtImageWriter() override;
  QtImageWriter(const QtImageWriter&) = delete;
  QtImageWriter& operator=(const QtImageWriter&) = delete;

  std::unique_ptr<RasterImage> CreateImage(int width, int height) override;
  bool CanWrite(std::string_view format) override;
  TextSize Measure(const FontSpec& font, std::string_view utf8) override;
  std::unique_ptr<ImageWriter> ForPicture() override;

  QtFonts& Fonts();
  // Starts the application when there is none; on the main thread, before pictures are drawn on
  // others.
  void EnsureApplication();

 private:
  int mArgc = 1;
  char mName[17] = "lorventa-convert";
  char* mArgv[2] = {mName, nullptr};
  // Declared before the fonts, which must go before the application they were made in.
  std::unique_ptr<QGuiApplication> mApplication;
  QtMessageHandler mPreviousHandler = nullptr;
  std::unique_ptr<QtFonts> mFonts;
};

}  // namespace lorventa::qt
