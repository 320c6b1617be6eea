/*
 * Presents one collection of the document to a Qt view, reading names from the library and check
 * marks from the selection when they are asked for. The number of rows shown is the model's own
 * state, moved by SyncRows and Clear, so it can differ from the sizes of both the collection and
 * the check vector, and data and setData guard against either being shorter. A person's toggle
 * goes through setData into the shared selection; changes made there directly need ChecksChanged
 * to reach the view.
 */
#include "app/LibraryPaneModel.h"

#include "core/Cp1251.h"

#include <algorithm>

namespace lorventa {
namespace {

// Calls visit with the collection a pane shows.
template <class Visit>
auto WithRecords(const Library& library, PaneId pane, const Visit& visit) {
  switch (pane) {
    case PaneId::Parts:
      return visit(library.parts);
    case PaneId::Cells:
      return visit(library.cells);
    case PaneId::Pads:
      return visit(library.padStyles);
    case PaneId::Symbols:
      break;
  }
  return visit(library.symbols);
}

// The selection's rows of one pane, for a selection that may or may not be const.
template <class SelectionType>
auto& ChecksIn(SelectionType& selection, PaneId pane) {
  switch (pane) {
    case PaneId::Parts:
      return selection.parts;
    case PaneId::Cells:
      return selection.cells;
    case PaneId::Pads:
      return selection.padStyles;
    case PaneId::Symbols:
      break;
  }
  return selection.symbols;
}

}  // namespace

LibraryPaneModel::LibraryPaneModel(Document& document, PaneId pane, QObject* parent)
    : QAbstractListModel(parent), mDocument(document), mPane(pane) {}

int LibraryPaneModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : mRows;
}

QVariant LibraryPaneModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= mRows) {
    return {};
  }
  const auto row = static_cast<std::size_t>(index.row());
  if (role == Qt::CheckStateRole) {
    // A row the selection has not been sized for yet is a record just read: checked.
    const std::vector<bool>& checks = Checks();
    return row >= checks.size() || checks[row] ? Qt::Checked : Qt::Unchecked;
  }
  // A pad style has no preview window: its row shows its text as an ordinary tooltip.
  if (role != Qt::DisplayRole && !(role == Qt::ToolTipRole && mPane == PaneId::Pads)) {
    return {};
  }
  // Null when the collection has shrunk since the last SyncRows, so a stale row shows no text
  // instead of reading past the end.
  const std::string* name =
      WithRecords(mDocument.library, mPane, [row](const auto& records) -> const std::string* {
        return row < records.size() ? &records[row].name : nullptr;
      });
  if (name == nullptr) {
    return {};
  }
  return QString::fromStdString(Cp1251ToUtf8(*name));
}

Qt::ItemFlags LibraryPaneModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) {
    return Qt::NoItemFlags;
  }
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
         | Qt::ItemNeverHasChildren;
}

bool LibraryPaneModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= mRows) {
    return false;
  }
  std::vector<bool>& checks = Checks();
  const auto row = static_cast<std::size_t>(index.row());
  // Missing marks are filled in as checked before one is changed, matching what data shows. With 3
  // marks and 5 records, unchecking row 4 first adds two true marks, then clears the last.
  if (row >= checks.size()) {
    checks.resize(CollectionSize(), true);
  }
  // Still out of range means the row has no record behind it any more.
  if (row >= checks.size()) {
    return false;
  }
  const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
  if (checks[row] == checked) {
    return true;
  }
  // The mark is stored before the signals go out, because the slots on CheckToggled recount the
  // selection.
  checks[row] = checked;
  emit dataChanged(index, index, {Qt::CheckStateRole});
  emit CheckToggled(index.row());
  return true;
}

void LibraryPaneModel::SyncRows() {
  const auto size = static_cast<int>(CollectionSize());
  if (size < mRows) {
    beginResetModel();
    mRows = size;
    endResetModel();
  } else if (size > mRows) {
    // Qt wants the first and last new row, inclusive: growing from 3 to 5 announces rows 3 to 4.
    // The count has to change between the begin and end calls.
    beginInsertRows(QModelIndex(), mRows, size - 1);
    mRows = size;
    endInsertRows();
  }
}

void LibraryPaneModel::Clear() {
  if (mRows == 0) {
    return;
  }
  beginResetModel();
  mRows = 0;
  endResetModel();
}

void LibraryPaneModel::ChecksChanged() {
  if (mRows > 0) {
    emit dataChanged(index(0), index(mRows - 1), {Qt::CheckStateRole});
  }
}

void LibraryPaneModel::NamesChanged() {
  if (mRows > 0) {
    emit dataChanged(index(0), index(mRows - 1), {Qt::DisplayRole});
  }
}

std::vector<bool>& LibraryPaneModel::Checks() {
  return ChecksIn(mDocument.selection, mPane);
}

const std::vector<bool>& LibraryPaneModel::Checks() const {
  return ChecksIn(mDocument.selection, mPane);
}

int LibraryPaneModel::CheckedCount() const {
  // Counts only marks the selection holds; rows shown checked for want of a mark are not included.
  const std::vector<bool>& checks = Checks();
  return static_cast<int>(std::count(checks.begin(), checks.end(), true));
}

std::size_t LibraryPaneModel::CollectionSize() const {
  return WithRecords(mDocument.library, mPane, [](const auto& records) { return records.size(); });
}

}  // namespace lorventa
