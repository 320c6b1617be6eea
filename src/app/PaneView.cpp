/*
 * Turns raw mouse input on the list into signals that carry the row found under the pointer. A
 * wheel turn goes out as a signal, then to the filter, and the base list scrolls if the filter did
 * not use it.
 */
#include "app/PaneView.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace lorventa {

PaneView::PaneView(QWidget* parent) : QListView(parent) {
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without tracking, Qt sends moves just while a button is held, and mouseMoveEvent does not
  // report those.
  setMouseTracking(true);
}

int PaneView::RowAt(QPoint viewportPoint) const {
  const QModelIndex index = indexAt(viewportPoint);
  return index.isValid() ? index.row() : -1;
}

void PaneView::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  emit DoubleClicked();
}

void PaneView::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton) {
    emit MouseMoved(RowAt(event->position().toPoint()), event->globalPosition().toPoint());
  }
  QListView::mouseMoveEvent(event);
}

void PaneView::wheelEvent(QWheelEvent* event) {
  const int row = RowAt(event->position().toPoint());
  const QPoint global = event->globalPosition().toPoint();
  emit WheelTurned(row, event->angleDelta().y(), global);
  if (mWheelFilter && mWheelFilter(row, event->angleDelta().y(), global)) {
    event->accept();
    return;
  }
  QListView::wheelEvent(event);
}

}  // namespace lorventa
