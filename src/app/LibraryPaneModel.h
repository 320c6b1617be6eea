#pragma once
// One pane's rows as a list model over the document: row i is record i of the pane's collection,
// its text the record's name and its check mark document.selection at i. Nothing is copied: a
// name is converted when its row is painted, so a pane of 100 000 rows costs what its records
// cost. The model shows the rows it has been told of (SyncRows), so it never reaches past a
// collection that a new Open has emptied.

#include "app/PaneId.h"
#include "workflow/Document.h"

#include <QAbstractListModel>

#include <vector>

namespace lorventa {

class LibraryPaneModel : public QAbstractListModel {
  Q_OBJECT

 public:
  LibraryPaneModel(Document& document, PaneId pane, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Only the check state can be set, as a click on a row's box does; CheckToggled follows.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // The records the collection holds beyond the rows shown become checked rows. A collection that
  // has shrunk (a new Open) starts the rows over.
  void SyncRows();
  // No rows, whatever the document holds (an Open is about to reset it).
  void Clear();

  // The check marks changed in the selection behind the model's back (all, invert, linking, a
  // command): the view shows them again.
  void ChecksChanged();
  // The names may have changed order (the pad styles are sorted once per Open).
  void NamesChanged();

  std::vector<bool>& Checks();
  const std::vector<bool>& Checks() const;
  int CheckedCount() const;

 signals:
  // The person toggled a row's check.
  void CheckToggled(int row);

 private:
  std::size_t CollectionSize() const;

  Document& mDocument;
  PaneId mPane;
  int mRows = 0;
};

}  // namespace lorventa
