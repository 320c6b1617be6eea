#pragma once
// The list of one pane. A double-click anywhere in it inverts the pane's checks, so it is reported
// as such and never reaches the row under the mouse. Mouse moves (with no button held) and wheel
// turns are reported with the row under the mouse, for the preview windows; the list scrolls as
// usual on the wheel.

#include <QListView>

#include <functional>

class QMouseEvent;
class QWheelEvent;

namespace lorventa {

class PaneView : public QListView {
  Q_OBJECT

 public:
  explicit PaneView(QWidget* parent);

  // The row at a point of the viewport; -1 over the pane's empty part.
  int RowAt(QPoint viewportPoint) const;
  // Asked about every wheel turn after WheelTurned; true: the turn was used (the cell preview
  // stepped through a cell's graphics) and the list does not scroll.
  using WheelFilter = std::function<bool(int row, int delta, QPoint globalPosition)>;
  void SetWheelFilter(WheelFilter filter) { mWheelFilter = std::move(filter); }

 signals:
  void DoubleClicked();
  // row is -1 over the empty part; the point is in screen coordinates.
  void MouseMoved(int row, QPoint globalPosition);
  // delta as the wheel gives it (positive: turned away from the person).
  void WheelTurned(int row, int delta, QPoint globalPosition);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  WheelFilter mWheelFilter;
};

}  // namespace lorventa
