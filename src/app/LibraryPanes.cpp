/*
 * Builds the four panes and keeps their lists, titles and "all" boxes in step with the check marks
 * in the shared selection. A change by the person comes from a row's check, an "all" box or a
 * double-click; once the marks are altered, RefreshCount updates the title and box, and
 * LinkAfterChange may carry the change from parts or cells to other panes. Commands that change
 * the marks themselves enter at ChecksChanged, which redraws and recounts without linking. Setting
 * a box from code raises the same signal as a click, so SetAllState and AllClick tell the two
 * apart by allMark.
 */
#include "app/LibraryPanes.h"

#include "workflow/SelectionLinking.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace lorventa {
namespace {

// Pane geometry inside the group box, in pixels: each pane is a quarter of the box less the gap
// between panes, with its title row above the list and its "all" box under it.
struct PaneGeometry {
  int left;      // of the first pane
  int gap;       // between two panes
  int allInset;  // the "all" box's left edge, right of its pane's
  int labelTop;  // the title row runs from here to the list's top
  int listTop;
  int listHeightLoss;  // the box's height less the list's
  int allRise;         // the "all" box's top above the box's bottom
};
constexpr PaneGeometry kGeometry{8, 16, 3, 20, 40, 75, 30};

struct PaneNames {
  const char* list;
  const char* label;
  const char* all;
  const char* format;
  const char* allText;
};
// Indexed by PaneIndex, so the rows have to stay in pane order. Each format takes two integers,
// the checked count and then the total.
constexpr PaneNames kNames[4] = {
    {"Parts",   "PartsLabel",   "AllParts",   "Компоненты (%i/%i)", "Все компоненты"},
    {"Cells",   "CellsLabel",   "AllCells",   "Корпуса (%i/%i)",       "Все корпуса"      },
    {"Pads",    "PadsLabel",    "AllPads",    "КП (%i/%i)",                 "Все КП"                },
    {"Symbols", "SymbolsLabel", "AllSymbols", "УГО (%i/%i)",               "Все УГО"              },
};

// The title as wide as its counts can make it: a proportional font may draw some digits wider
// than others, so every digit is measured as the widest one.
int WidestTitleWidth(const QLabel& label, const char* format, int total) {
  const QFontMetrics metrics(label.font());
  QChar widestDigit = u'0';
  for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
    if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widestDigit)) {
      widestDigit = QChar(digit);
    }
  }
  // The total stands in for the checked count as well, since that is the most digits it can have.
  // For 120 records both numbers are measured as three of the widest digit.
  QString title = QString::asprintf(format, total, total);
  for (QChar& character : title) {
    if (character.isDigit()) {
      character = widestDigit;
    }
  }
  // Measured as the label measures its text for its size hint.
  const QMargins margins = label.contentsMargins();
  const QRect bounds =
      metrics.boundingRect(QRect(0, 0, 4000, 400), static_cast<int>(label.alignment()), title);
  return bounds.width() + margins.left() + margins.right() + 2 * label.margin();
}

// The handlers of each pane, in pane order: a row's check, the "all" box, a double-click.
using Panes = LibraryPanes;
struct PaneHandlers {
  void (Panes::*clickCheck)();
  void (Panes::*allClick)();
  void (Panes::*dblClick)();
};
constexpr PaneHandlers kHandlers[4] = {
    {&Panes::PartsClickCheck,   &Panes::AllPartsClick,   &Panes::PartsDblClick  },
    {&Panes::CellsClickCheck,   &Panes::AllCellsClick,   &Panes::CellsDblClick  },
    {&Panes::PadsClickCheck,    &Panes::AllPadsClick,    &Panes::PadsDblClick   },
    {&Panes::SymbolsClickCheck, &Panes::AllSymbolsClick, &Panes::SymbolsDblClick},
};

}  // namespace

LibraryPanes::LibraryPanes(Document& document, QWidget* parent)
    : QGroupBox(QStringLiteral("Библиотека не открыта"), parent), mDocument(document) {
  setObjectName(QStringLiteral("GB1"));
  // Without tracking, moves would arrive only while a button is held, and mouseMoveEvent reports
  // only those with none.
  setMouseTracking(true);
  for (const PaneId id : kPanes) {
    Pane& pane = PaneOf(id);
    const PaneNames& names = kNames[PaneIndex(id)];
    pane.titleFormat = names.format;

    pane.label = new QLabel(this);
    pane.label->setObjectName(QString::fromLatin1(names.label));
    pane.label->installEventFilter(this);
    SetTitle(id, 0, 0);

    pane.model = new LibraryPaneModel(document, id, this);
    pane.view = new PaneView(this);
    pane.view->setObjectName(QString::fromLatin1(names.list));
    pane.view->setModel(pane.model);
    const PaneHandlers& handlers = kHandlers[PaneIndex(id)];
    connect(pane.model, &LibraryPaneModel::CheckToggled, this, handlers.clickCheck);
    connect(pane.view, &PaneView::DoubleClicked, this, handlers.dblClick);

    pane.all = new QCheckBox(QString::fromUtf8(names.allText), this);
    pane.all->setObjectName(QString::fromLatin1(names.all));
    pane.all->setTristate(true);
    connect(pane.all, &QCheckBox::stateChanged, this, handlers.allClick);
  }
  PaneOf(PaneId::Parts)
      .label->setToolTip(
          QStringLiteral("Двойной щелчок: отмечать вместе с компонентами их корпуса, УГО и КП"));
  PaneOf(PaneId::Cells)
      .label->setToolTip(QStringLiteral("Двойной щелчок: отмечать вместе с корпусами их КП"));
}

// ---- what the window and its commands ask of the panes

void LibraryPanes::Clear() {
  for (const PaneId id : kPanes) {
    Pane& pane = PaneOf(id);
    pane.model->Clear();
    // Goes through SetAllState so that unchecking the box is not taken for a click that clears the
    // marks.
    SetAllState(id, Qt::Unchecked);
    SetLinking(id, false);
    SetTitle(id, 0, 0);
    pane.titleRows = 0;
  }
  emit MinimumWidthChanged();
}

void LibraryPanes::ShowRowsRead() {
  bool grown = false;
  for (const PaneId id : kPanes) {
    Pane& pane = PaneOf(id);
    pane.model->SyncRows();
    // Names are redrawn even when no rows were added, since sorting changes their order without
    // changing the count.
    pane.model->NamesChanged();
    const int rows = pane.model->rowCount();
    if (rows != pane.titleRows) {
      pane.titleRows = rows;
      // A record just read counts as checked, so both numbers are the row count; the selection may
      // not hold a mark for it yet.
      SetTitle(id, rows, rows);
      grown = true;
    }
  }
  if (grown) {
    emit MinimumWidthChanged();
  }
}

void LibraryPanes::SyncRows() {
  bool grown = false;
  // Titles and "all" boxes are left alone here; ChecksChanged brings them up to date.
  for (const Pane& pane : mPanes) {
    const int rows = pane.model->rowCount();
    pane.model->SyncRows();
    grown = grown || pane.model->rowCount() != rows;
  }
  if (grown) {
    emit MinimumWidthChanged();
  }
}

void LibraryPanes::ChecksChanged(PaneId id) {
  PaneOf(id).model->ChecksChanged();
  RefreshCount(id);
}

void LibraryPanes::CheckAllBoxesOfFilledPanes() {
  for (const PaneId id : kPanes) {
    if (PaneOf(id).model->rowCount() > 0) {
      SetAllState(id, Qt::Checked);
    }
  }
}

void LibraryPanes::SetLibraryCommandsEnabled(bool on) {
  for (Pane& pane : mPanes) {
    pane.label->setEnabled(on);
    pane.all->setEnabled(on);
  }
}

int LibraryPanes::MinimumWidthForTitles() const {
  int widest = 0;
  for (const Pane& pane : mPanes) {
    widest =
        std::max(widest, WidestTitleWidth(*pane.label, pane.titleFormat, pane.model->rowCount()));
  }
  // Undoes the arithmetic of FormResize: a widest title of 184 pixels gives 4 * (184 + 16) = 800,
  // whose quarter less the gap is 184 again.
  return 4 * (widest + kGeometry.gap);
}

// ---- layout and mouse

void LibraryPanes::FormResize() {
  const int quarter = width() / 4;
  const int paneWidth = std::max(0, quarter - kGeometry.gap);
  const PaneGeometry& g = kGeometry;
  // At a width of 800 the panes start at 8, 208, 408 and 608 and are 184 wide. The list ends 35
  // pixels above the bottom edge, 5 above the "all" box. The max calls keep sizes from going
  // negative in a tiny box.
  for (int i = 0; i < 4; ++i) {
    Pane& pane = mPanes[static_cast<std::size_t>(i)];
    const int left = i * quarter + g.left;
    pane.view->setGeometry(left, g.listTop, paneWidth, std::max(0, height() - g.listHeightLoss));
    pane.label->setGeometry(left, g.labelTop, paneWidth, g.listTop - g.labelTop);
    pane.all->setGeometry(left + g.allInset, height() - g.allRise,
                          std::max(0, paneWidth - g.allInset), pane.all->sizeHint().height());
  }
}

void LibraryPanes::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  FormResize();
}

void LibraryPanes::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton) {
    emit MouseMovedOutsidePanes(event->globalPosition().toPoint());
  }
  QGroupBox::mouseMoveEvent(event);
}

void LibraryPanes::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    emit MinimumWidthChanged();
  }
}

bool LibraryPanes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == PaneOf(PaneId::Parts).label) {
      PartsLabelDblClick();
      return true;
    }
    if (watched == PaneOf(PaneId::Cells).label) {
      CellsLabelDblClick();
      return true;
    }
  }
  return QGroupBox::eventFilter(watched, event);
}

// ---- row checks, counts and "all" boxes

void LibraryPanes::PartsClickCheck() {
  RefreshCount(PaneId::Parts);
  LinkAfterChange(PaneId::Parts);
}
void LibraryPanes::CellsClickCheck() {
  RefreshCount(PaneId::Cells);
  LinkAfterChange(PaneId::Cells);
}
void LibraryPanes::PadsClickCheck() {
  RefreshCount(PaneId::Pads);
}
void LibraryPanes::SymbolsClickCheck() {
  RefreshCount(PaneId::Symbols);
}

void LibraryPanes::AllPartsClick() {
  AllClick(PaneId::Parts);
}
void LibraryPanes::AllCellsClick() {
  AllClick(PaneId::Cells);
}
void LibraryPanes::AllPadsClick() {
  AllClick(PaneId::Pads);
}
void LibraryPanes::AllSymbolsClick() {
  AllClick(PaneId::Symbols);
}

void LibraryPanes::PartsDblClick() {
  InvertAll(PaneId::Parts);
}
void LibraryPanes::CellsDblClick() {
  InvertAll(PaneId::Cells);
}
void LibraryPanes::PadsDblClick() {
  InvertAll(PaneId::Pads);
}
void LibraryPanes::SymbolsDblClick() {
  InvertAll(PaneId::Symbols);
}

void LibraryPanes::SetTitle(PaneId id, int checked, int total) {
  Pane& pane = PaneOf(id);
  pane.label->setText(QString::asprintf(pane.titleFormat, checked, total));
}

void LibraryPanes::RefreshCount(PaneId id) {
  const LibraryPaneModel& model = *PaneOf(id).model;
  // The total is the number of marks in the selection, not of rows shown. Zero is tested first, so
  // an empty pane gets an unchecked box although 0 equals 0; 3 of 5 gives the partial state.
  const int checked = model.CheckedCount();
  const int total = static_cast<int>(model.Checks().size());
  SetTitle(id, checked, total);
  Qt::CheckState wanted = Qt::PartiallyChecked;
  if (checked == 0) {
    wanted = Qt::Unchecked;
  } else if (checked == total) {
    wanted = Qt::Checked;
  }
  SetAllState(id, wanted);
}

void LibraryPanes::SetAllState(PaneId id, Qt::CheckState state) {
  Pane& pane = PaneOf(id);
  // The test matters: setting the state a box already has raises no signal, so allMark would stay
  // false and AllClick would swallow the person's next click.
  if (pane.all->checkState() != state) {
    pane.allMark = false;
    pane.all->setCheckState(state);
  }
}

void LibraryPanes::AllClick(PaneId id) {
  Pane& pane = PaneOf(id);
  // A false mark means SetAllState raised this signal; it is used up by setting the mark again.
  if (!pane.allMark) {
    pane.allMark = true;
    return;
  }
  std::vector<bool>& checks = pane.model->Checks();
  // A tri-state box steps from unchecked to partial to checked, so partial counts as a wish to
  // check the whole pane. ChecksChanged then moves the box on to checked, and the next click
  // clears the pane. In an empty pane the recount puts the box back to unchecked.
  std::fill(checks.begin(), checks.end(), pane.all->checkState() != Qt::Unchecked);
  ChecksChanged(id);
  LinkAfterChange(id);
}

void LibraryPanes::InvertAll(PaneId id) {
  PaneOf(id).model->Checks().flip();
  ChecksChanged(id);
  LinkAfterChange(id);
}

// ---- linking

void LibraryPanes::LinkAfterChange(PaneId id) {
  // The title handlers switch the other pane's linking off before turning one on, so at most one
  // of the two is linked. Propagation refreshes the target panes through ChecksChanged, which does
  // not come back here, so links do not chain.
  if (id == PaneId::Parts && PaneOf(PaneId::Parts).linking) {
    PropagateFromParts();
  } else if (id == PaneId::Cells && PaneOf(PaneId::Cells).linking) {
    PropagateFromCells();
  }
}

void LibraryPanes::PropagateFromParts() {
  // The qualifier is needed: inside the class the plain name finds this member and not the free
  // function.
  lorventa::PropagateFromParts(mDocument.library, mDocument.selection);
  ChecksChanged(PaneId::Cells);
  ChecksChanged(PaneId::Symbols);
  ChecksChanged(PaneId::Pads);
}

void LibraryPanes::PropagateFromCells() {
  lorventa::PropagateFromCells(mDocument.library, mDocument.selection);
  ChecksChanged(PaneId::Pads);
}

void LibraryPanes::SetLinking(PaneId id, bool on) {
  Pane& pane = PaneOf(id);
  pane.linking = on;
  QFont font = pane.label->font();
  font.setUnderline(on);
  pane.label->setFont(font);
  QPalette palette = pane.view->palette();
  // Switching off takes the base colour from the application's palette for the list, so no earlier
  // colour has to be saved.
  const QPalette standard = QApplication::palette(pane.view);
  palette.setColor(QPalette::Base,
                   on ? standard.color(QPalette::ToolTipBase) : standard.color(QPalette::Base));
  pane.view->setPalette(palette);
}

void LibraryPanes::PartsLabelDblClick() {
  // An event filter sees a disabled label's mouse events too, so the handler has to check.
  if (!PaneOf(PaneId::Parts).label->isEnabled()) {
    return;
  }
  SetLinking(PaneId::Cells, false);
  if (PaneOf(PaneId::Parts).linking) {
    SetLinking(PaneId::Parts, false);
    return;
  }
  SetLinking(PaneId::Parts, true);
  // Turning linking on applies it straight away to the marks as they stand; turning it off leaves
  // them unchanged.
  PropagateFromParts();
}

void LibraryPanes::CellsLabelDblClick() {
  if (!PaneOf(PaneId::Cells).label->isEnabled()) {
    return;
  }
  SetLinking(PaneId::Parts, false);
  if (PaneOf(PaneId::Cells).linking) {
    SetLinking(PaneId::Cells, false);
    return;
  }
  SetLinking(PaneId::Cells, true);
  // Mirrors the Parts title with the roles swapped, but here only the pads are redrawn and
  // recounted.
  PropagateFromCells();
}

}  // namespace lorventa
