/*
 * Shows a caption band with a ready-made image below it. ShowPicture replaces the whole content at
 * once, sizes the window to it and asks for a repaint; paintEvent then draws the stored image,
 * while the caption label paints itself.
 */
#include "app/preview/PictureWindow.h"

#include "platform/qt/QtCanvas.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace lorventa::preview {

PictureWindow::PictureWindow(const char* objectName, const char* captionName, QWidget* owner)
    : HintWindow(objectName, owner), mCaption(new QLabel(this)) {
  mCaption->setObjectName(QString::fromLatin1(captionName));
  mCaption->setAlignment(Qt::AlignCenter);
  // Moves over the caption are moves over the window.
  mCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PictureWindow::ShowPicture(const QString& caption,
                                const FontSpec& captionFont,
                                ColourValue captionColour,
                                ColourValue background,
                                int width,
                                int band,
                                QImage picture) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, qt::ColourOf(background));
  setPalette(colours);
  QPalette captionColours = mCaption->palette();
  captionColours.setColor(QPalette::WindowText, qt::ColourOf(captionColour));
  mCaption->setPalette(captionColours);
  mCaption->setFont(mFonts.For(captionFont).font);
  mCaption->setText(caption);
  mCaption->setGeometry(0, 0, width, band);
  // Stored before the size is set, since the height is read from mPicture: a band of 20 and a
  // picture of 100 give 120, and a null picture leaves 20.
  mPicture = std::move(picture);
  mBand = band;
  setFixedSize(std::max(width, 1), band + (mPicture.isNull() ? 0 : mPicture.height()));
  ++mRenders;
  // A new picture of the same size causes no resize, so the repaint is requested explicitly.
  update();
}

void PictureWindow::paintEvent(QPaintEvent* event) {
  HintWindow::paintEvent(event);
  if (!mPicture.isNull()) {
    QPainter painter(this);
    // Starts below the band, so the picture does not run under the caption.
    painter.drawImage(QPoint(0, mBand), mPicture);
  }
}

}  // namespace lorventa::preview
