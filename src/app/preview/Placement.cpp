#include "app/preview/Placement.h"

#include <algorithm>

namespace lorventa::preview {

QPoint PlaceBeside(QPoint mouse, QSize window, const QRect& screen) {
  // The rule compares with the screen's width and height, counted from the screen's own corner.
  const int px = mouse.x() - screen.left();
  const int py = mouse.y() - screen.top();
  int left = window.width() + px + 10 < screen.width() ? px + 10 : px - window.width() - 10;
  int top = window.height() + py < screen.height() ? py : py - window.height();
  left = std::clamp(left, 0, std::max(screen.width() - window.width(), 0));
  top = std::clamp(top, 0, std::max(screen.height() - window.height(), 0));
  return {screen.left() + left, screen.top() + top};
}

}  // namespace lorventa::preview
