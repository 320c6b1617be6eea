#pragma once
// The group box GB1 with the four panes side by side: each pane's list (a view of its model), its
// title counting the checked rows, and its tri-state "all" box; double-clicks that invert a pane;
// the Parts and Cells titles switching linking (workflow/SelectionLinking) on and off. The checks
// live in document.selection; the widgets only show them.

#include "app/LibraryPaneModel.h"
#include "app/PaneId.h"
#include "app/PaneView.h"
#include "workflow/Document.h"

#include <QGroupBox>

#include <array>

class QCheckBox;
class QLabel;

namespace lorventa {

class LibraryPanes : public QGroupBox {
  Q_OBJECT

 public:
  LibraryPanes(Document& document, QWidget* parent);

  PaneView& View(PaneId id) { return *PaneOf(id).view; }
  LibraryPaneModel& Model(PaneId id) { return *PaneOf(id).model; }

  // Before an Open: no rows, the "all" boxes unchecked, linking off, every title at 0/0.
  void Clear();
  // While an Open reads: a checked row for every record read so far, the titles counting them.
  void ShowRowsRead();
  // Rows for the records a command appended, checked as the selection says.
  void SyncRows();
  // A command changed the checks of a pane: its rows, count and "all" box show them again.
  void ChecksChanged(PaneId id);
  // After a complete Open: the "all" box of every pane that has rows is checked.
  void CheckAllBoxesOfFilledPanes();
  // The titles and "all" boxes work only on an open library, like the commands that need one.
  void SetLibraryCommandsEnabled(bool on);

  // The narrowest group box in which every title shows whole, at the counts the panes can reach
  // with their present rows.
  int MinimumWidthForTitles() const;

 public slots:
  void PartsClickCheck();
  void CellsClickCheck();
  void PadsClickCheck();
  void SymbolsClickCheck();
  void AllPartsClick();
  void AllCellsClick();
  void AllPadsClick();
  void AllSymbolsClick();
  void PartsDblClick();
  void CellsDblClick();
  void PadsDblClick();
  void SymbolsDblClick();
  void PartsLabelDblClick();
  void CellsLabelDblClick();
  void FormResize();

 signals:
  // MinimumWidthForTitles has changed (rows came or went, or the font changed).
  void MinimumWidthChanged();
  // The mouse moved over the group box outside the panes.
  void MouseMovedOutsidePanes(QPoint globalPosition);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Pane {
    PaneView* view = nullptr;
    LibraryPaneModel* model = nullptr;
    QLabel* label = nullptr;
    QCheckBox* all = nullptr;
    const char* titleFormat = nullptr;
    // Cleared before the program changes the "all" box, so the change it raises is ignored.
    bool allMark = true;
    bool linking = false;  // only the Parts and Cells titles ever carry it
    int titleRows = -1;    // the row count the title shows while a library is read
  };

  Pane& PaneOf(PaneId id) { return mPanes[static_cast<std::size_t>(PaneIndex(id))]; }
  const Pane& PaneOf(PaneId id) const { return mPanes[static_cast<std::size_t>(PaneIndex(id))]; }

  void RefreshCount(PaneId id);
  void SetAllState(PaneId id, Qt::CheckState state);
  void AllClick(PaneId id);
  void InvertAll(PaneId id);
  void LinkAfterChange(PaneId id);
  void PropagateFromParts();
  void PropagateFromCells();
  void SetLinking(PaneId id, bool on);
  void SetTitle(PaneId id, int checked, int total);

  Document& mDocument;
  std::array<Pane, 4> mPanes;
};

}  // namespace lorventa
