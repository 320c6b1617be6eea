/*
 * Keeps a two-column grid in which every edit of a cell passes through CellChanged, which either
 * accepts it and emits RowsChanged or puts the old text back. The code's own writes to the grid
 * fire the same itemChanged signal, so they are made with mUpdating set and are ignored there.
 * Each key cell carries its last accepted text in a data role, which is where a refused edit finds
 * the text to restore. SetRows and Rows exchange the whole table with the caller, while AddRow and
 * DeleteCurrentRow serve both the buttons and the keyboard.
 */
#include "app/config/TableEditor.h"

#include "core/Cp1251.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

namespace lorventa::config {
namespace {

// The key as last accepted, so a refused edit can be taken back.
constexpr int kAcceptedRole = Qt::UserRole + 1;

}  // namespace

TableEditor::TableEditor(TableKeys keys, QWidget* parent)
    : QWidget(parent), mKeys(keys), mGrid(new QTableWidget(0, 2, this)) {
  mGrid->setObjectName(QStringLiteral("Grid"));
  mGrid->setHorizontalHeaderLabels(
      keys == TableKeys::Characters
          ? QStringList{QStringLiteral("Символ"), QStringLiteral("Замена")}
          : QStringList{QStringLiteral("Тип"), QStringLiteral("Эквивалент")});
  mGrid->verticalHeader()->setVisible(false);
  mGrid->verticalHeader()->setDefaultSectionSize(mGrid->fontMetrics().height() + 6);
  mGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  mGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  mGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                         | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  mGrid->setMinimumSize(150, 120);
  // Key presses meant for the grid pass through eventFilter first, so Insert and Ctrl+Del work
  // while no cell is being edited.
  mGrid->installEventFilter(this);
  connect(mGrid, &QTableWidget::itemChanged, this, &TableEditor::CellChanged);

  const auto button = [this](const char* name, const QString& text, const QString& hint) {
    auto* tool = new QToolButton(this);
    tool->setObjectName(QString::fromLatin1(name));
    tool->setText(text);
    tool->setToolTip(hint);
    tool->setAutoRaise(true);
    return tool;
  };
  QToolButton* add =
      button("AddRow", QStringLiteral("Добавить"), QStringLiteral("Добавить строку (Insert)"));
  QToolButton* remove = button("DeleteRow", QStringLiteral("Удалить"),
                               QStringLiteral("Удалить выделенную строку (Ctrl+Del)"));
  connect(add, &QToolButton::clicked, this, &TableEditor::AddRow);
  connect(remove, &QToolButton::clicked, this, &TableEditor::DeleteCurrentRow);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(mGrid, 1);
  layout->addLayout(buttons);
}

void TableEditor::SetRows(const std::vector<Row>& rows) {
  // Filling a cell fires itemChanged. Without the flag a repeated key in the given rows would
  // raise the refusal message, and the cells would emit RowsChanged.
  mUpdating = true;
  mGrid->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    SetCell(row, 0, rows[static_cast<std::size_t>(row)].first);
    SetCell(row, 1, rows[static_cast<std::size_t>(row)].second);
  }
  mUpdating = false;
}

std::vector<TableEditor::Row> TableEditor::Rows() const {
  std::vector<Row> rows;
  rows.reserve(static_cast<std::size_t>(mGrid->rowCount()));
  for (int row = 0; row < mGrid->rowCount(); ++row) {
    // A cell that holds no item reads as empty text.
    const QTableWidgetItem* key = mGrid->item(row, 0);
    const QTableWidgetItem* value = mGrid->item(row, 1);
    rows.emplace_back(key != nullptr ? key->text() : QString(),
                      value != nullptr ? value->text() : QString());
  }
  return rows;
}

void TableEditor::AddRow() {
  const int row = mGrid->rowCount();
  mUpdating = true;
  mGrid->insertRow(row);
  SetCell(row, 0, QString());
  SetCell(row, 1, QString());
  // The flag is cleared before the editor opens, so what the user types is checked like an edit of
  // any older row.
  mUpdating = false;
  mGrid->setCurrentCell(row, 0);
  mGrid->editItem(mGrid->item(row, 0));
  emit RowsChanged();
}

void TableEditor::DeleteCurrentRow() {
  const int row = mGrid->currentRow();
  // No cell is current, for example in an empty table.
  if (row < 0) {
    return;
  }
  mGrid->removeRow(row);
  // Removing a row fires no itemChanged, so the change is reported here.
  emit RowsChanged();
}

bool TableEditor::eventFilter(QObject* watched, QEvent* event) {
  // While a cell is edited its keys go to the cell's editor, not here.
  if (watched == mGrid && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
      AddRow();
      return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
      DeleteCurrentRow();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TableEditor::CellChanged(QTableWidgetItem* item) {
  if (mUpdating) {
    return;
  }
  if (item->column() == 0) {
    const QString typed = item->text();
    // Empty keys are let through, so several rows may stand without one. The cell already holds
    // the new text, hence its own row is left out of the search.
    if (!KeyOf(typed).isEmpty() && KeyTaken(typed, item->row())) {
      mUpdating = true;
      // The role still holds the text from before this edit, and the tooltip still describes it,
      // so neither needs an update and RowsChanged is not emitted.
      item->setText(item->data(kAcceptedRole).toString());
      mUpdating = false;
      // Not from inside the cell's commit: a modal box there would make the editor commit again.
      QTimer::singleShot(0, this, [this, typed] { RefuseKey(typed); });
      return;
    }
    // Storing role data fires itemChanged again, which would call this method recursively. An
    // emptied key is accepted as well: after "a" is cleared, a refused "b" goes back to empty
    // text, not to "a".
    mUpdating = true;
    item->setData(kAcceptedRole, typed);
    mUpdating = false;
  }
  DescribeCell(item);
  emit RowsChanged();
}

// With Characters, "ab" and "a" both give "a" and so collide; with Words they are two different
// keys.
QString TableEditor::KeyOf(const QString& text) const {
  return mKeys == TableKeys::Characters ? text.left(1) : text;
}

bool TableEditor::KeyTaken(const QString& key, int exceptRow) const {
  const QString wanted = KeyOf(key);
  for (int row = 0; row < mGrid->rowCount(); ++row) {
    const QTableWidgetItem* item = mGrid->item(row, 0);
    if (row != exceptRow && item != nullptr && KeyOf(item->text()) == wanted) {
      return true;
    }
  }
  return false;
}

void TableEditor::RefuseKey(const QString& key) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Повторяющийся ключ"),
                  QStringLiteral("Ключ \"%1\" уже есть в этой таблице; у каждой строки свой ключ.")
                      .arg(KeyOf(key)),
                  QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("DuplicateKey"));
  box.exec();
}

// The grid takes ownership of the new item and deletes the one it replaces. Callers set mUpdating
// first, since setItem fires itemChanged.
void TableEditor::SetCell(int row, int column, const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setData(kAcceptedRole, text);
  mGrid->setItem(row, column, item);
  DescribeCell(item);
}

// A filter's characters may be blanks or look alike; the hint names the code that is stored.
void TableEditor::DescribeCell(QTableWidgetItem* item) {
  if (mKeys != TableKeys::Characters) {
    return;
  }
  // The previous state is restored rather than cleared: SetRows and AddRow get here with the flag
  // already set and still need it for their next cell.
  const bool updating = mUpdating;
  mUpdating = true;
  const QString text = item->text();
  const std::string code = Utf8ToCp1251(text.left(1).toStdString());
  // The cast keeps codes above 127 positive: Cyrillic "А" is 192 in CP1251, where a signed char
  // would give -64, while the look-alike Latin "A" is 65. An empty cell shows 0.
  item->setToolTip(QStringLiteral("Код символа: %1")
                       .arg(code.empty() ? 0 : static_cast<unsigned char>(code.front())));
  mUpdating = updating;
}

}  // namespace lorventa::config
