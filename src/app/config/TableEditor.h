#pragma once
// The two-column editor of a name filter ("Символ" / "Замена") or of a type mapping ("Тип" /
// "Эквивалент"). Rows are edited in place, added (the button or Insert) and deleted (the button or
// Ctrl+Del). A key stands only once in a table: an edit that repeats the key of another row is
// refused with a message and the cell gets its previous text back. In a filter only a key's
// first character counts, as only that one is stored. Rows whose key is empty are shown but are
// no rows of the setting.

#include <QWidget>

#include <utility>
#include <vector>

class QTableWidget;
class QTableWidgetItem;

namespace lorventa::config {

enum class TableKeys { Characters, Words };

class TableEditor : public QWidget {
  Q_OBJECT

 public:
  using Row = std::pair<QString, QString>;

  TableEditor(TableKeys keys, QWidget* parent);

  TableKeys Keys() const { return mKeys; }
  // Shows these rows as they are, repeated keys included (a hand-edited file may hold them).
  void SetRows(const std::vector<Row>& rows);
  // Every row in order, empty keys included.
  std::vector<Row> Rows() const;
  QTableWidget* Grid() const { return mGrid; }

  // A new empty row at the end, its key cell open for typing.
  void AddRow();
  void DeleteCurrentRow();

 signals:
  // After every accepted change of the rows (not after SetRows).
  void RowsChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CellChanged(QTableWidgetItem* item);
  QString KeyOf(const QString& text) const;
  bool KeyTaken(const QString& key, int exceptRow) const;
  void RefuseKey(const QString& key);
  void SetCell(int row, int column, const QString& text);
  void DescribeCell(QTableWidgetItem* item);

  TableKeys mKeys;
  QTableWidget* mGrid;
  bool mUpdating = false;
};

}  // namespace lorventa::config
