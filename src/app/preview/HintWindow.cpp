/*
 * Gives a preview window its tooltip-like behaviour and does the work that depends on the screen.
 * ScreenAt picks the screen for both placement and pixel density, so the two agree for the same
 * point. The window has to have its final size before PlaceBeside is called, because the position
 * is worked out from the present frame size.
 */
#include "app/preview/HintWindow.h"

#include "app/preview/Placement.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>

namespace lorventa::preview {
namespace {

QScreen* ScreenAt(QPoint globalPoint) {
  QScreen* screen = QGuiApplication::screenAt(globalPoint);
  // A point in a gap between screens belongs to none, so the primary screen stands in; even that
  // is null when there is no screen, and callers then use fixed values.
  return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

HintWindow::HintWindow(const char* objectName, QWidget* owner)
    : QWidget(owner,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                  | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QString::fromLatin1(objectName));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  // Without tracking, moves would be reported only while a mouse button is held.
  setMouseTracking(true);
  // clMoneyGreen until a handler paints the window with the background setting.
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));
  setPalette(colours);
}

void HintWindow::PlaceBeside(QPoint globalMouse) {
  const QScreen* screen = ScreenAt(globalMouse);
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
  // The qualifier reaches the free function; unqualified, the member of the same name would hide
  // it.
  move(preview::PlaceBeside(globalMouse, frameGeometry().size(), area));
}

void HintWindow::SetTranslucent(bool on) {
  const double opacity = on ? kTranslucentOpacity : 1.0;
  if (std::abs(windowOpacity() - opacity) > 1e-6) {
    setWindowOpacity(opacity);
  }
}

int HintWindow::PixelsPerInchAt(QPoint globalPoint) {
  const QScreen* screen = ScreenAt(globalPoint);
  return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
}

void HintWindow::mouseMoveEvent(QMouseEvent* event) {
  emit MouseEntered();
  QWidget::mouseMoveEvent(event);
}

}  // namespace lorventa::preview
