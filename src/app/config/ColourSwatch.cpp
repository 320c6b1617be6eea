/*
 * Shows one packed colour and reports clicks and the Space key as requests, never changing the
 * value itself. A new value comes in through SetColour, which repaints and signals; conversion to
 * QColor happens only for painting, so the stored integer stays as given.
 */
#include "app/config/ColourSwatch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace lorventa::config {

ColourSwatch::ColourSwatch(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setFixedSize(22, 22);
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QStringLiteral("Щелчок: выбрать цвет"));
}

void ColourSwatch::SetColour(std::int32_t colour) {
  mColour = colour;
  update();
  emit ColourChanged(colour);
}

// Drops the high byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ColourSwatch::ToQColor(std::int32_t colour) {
  const auto bits = static_cast<std::uint32_t>(colour);
  return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
                static_cast<int>((bits >> 16) & 0xFF));
}

// The high byte of the result is zero, and alpha is not carried over.
std::int32_t ColourSwatch::FromQColor(const QColor& colour) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(colour.red())
                                   | (static_cast<std::uint32_t>(colour.green()) << 8)
                                   | (static_cast<std::uint32_t>(colour.blue()) << 16));
}

void ColourSwatch::paintEvent(QPaintEvent* event) {
  {
    // The inner scope ends this painter before the base class opens its own on the same widget;
    // two active painters on one widget are not allowed.
    QPainter painter(this);
    painter.fillRect(contentsRect().adjusted(1, 1, -1, -1), ToQColor(mColour));
  }
  QFrame::paintEvent(event);
}

void ColourSwatch::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton || event->button() == Qt::LeftButton) {
    event->accept();
    emit ColourRequested();
    return;
  }
  QFrame::mousePressEvent(event);
}

void ColourSwatch::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    emit ColourRequested();
    return;
  }
  QFrame::keyPressEvent(event);
}

}  // namespace lorventa::config
