#pragma once
// What the three preview windows share: a borderless window that stays on top and never takes
// the focus, translucent (240 of 255) while OnAlphaBlend is on, placed beside the mouse on the
// screen that holds it. A mouse move onto it is reported, for the windows are then hidden.

#include <QWidget>

namespace lorventa::preview {

class HintWindow : public QWidget {
  Q_OBJECT

 public:
  HintWindow(const char* objectName, QWidget* owner);

  // By the placement rule, with the window's present size.
  void PlaceBeside(QPoint globalMouse);
  void SetTranslucent(bool on);
  // Pixels per inch of the screen that holds the point.
  static int PixelsPerInchAt(QPoint globalPoint);

 signals:
  void MouseEntered();

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
};

constexpr double kTranslucentOpacity = 240.0 / 255.0;

}  // namespace lorventa::preview
