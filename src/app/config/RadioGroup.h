#pragma once
// A radio group: a group box of exclusive radio buttons whose value is the index of the checked
// one (-1: none), as a choice setting holds it. The buttons have no names of their own; the group
// carries the setting's name.

#include <QGroupBox>

class QButtonGroup;

namespace lorventa::config {

class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(const QString& caption, const QStringList& items, QWidget* parent);

  int Index() const;
  // An index outside the items checks none.
  void SetIndex(int index);
  int Count() const;

 signals:
  void IndexChanged(int index);

 private:
  QButtonGroup* mButtons;
};

}  // namespace lorventa::config
