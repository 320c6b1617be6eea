#pragma once
// A preview window that shows a caption band and a picture under it: the cell and the symbol
// window. The picture is kept and painted whenever the window paints, so it survives being
// covered and uncovered. Texts of the caption are measured and drawn with the same fonts as the
// pictures' own captions.

#include "app/preview/HintWindow.h"
#include "platform/qt/QtFonts.h"
#include "preview/Canvas.h"

#include <QImage>

class QLabel;

namespace lorventa::preview {

class PictureWindow : public HintWindow {
  Q_OBJECT

 public:
  PictureWindow(const char* objectName, const char* captionName, QWidget* owner);

  // The caption in its font and colour over the band, the picture below it, the window sized to
  // both: width × (band + picture height). A null picture leaves the band alone.
  void ShowPicture(const QString& caption,
                   const FontSpec& captionFont,
                   ColourValue captionColour,
                   ColourValue background,
                   int width,
                   int band,
                   QImage picture);

  const QImage& Picture() const { return mPicture; }
  QLabel& Caption() { return *mCaption; }
  int Renders() const { return mRenders; }
  qt::QtFonts& Fonts() { return mFonts; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* mCaption;
  QImage mPicture;
  int mBand = 0;
  int mRenders = 0;
  qt::QtFonts mFonts;
};

}  // namespace lorventa::preview
