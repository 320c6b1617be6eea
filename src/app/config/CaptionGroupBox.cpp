#include "app/config/CaptionGroupBox.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace lorventa::config {

CaptionGroupBox::CaptionGroupBox(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent) {}

void CaptionGroupBox::SetCaptionColour(const QColor& colour) {
  mCaptionColour = colour;
  update();
}

void CaptionGroupBox::paintEvent(QPaintEvent* event) {
  if (!mCaptionColour.isValid()) {
    QGroupBox::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  // Styles draw the caption either with the option's text colour or with its palette.
  option.textColor = mCaptionColour;
  option.palette.setColor(QPalette::WindowText, mCaptionColour);
  painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

}  // namespace lorventa::config
