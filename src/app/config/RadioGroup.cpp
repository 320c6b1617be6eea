/*
 * Keeps each radio button's position as its id in an exclusive button group, so the checked id is
 * the value of the whole group.
 */
#include "app/config/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lorventa::config {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), mButtons(new QButtonGroup(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(2);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    mButtons->addButton(button, i);
    layout->addWidget(button);
  }
  layout->addStretch(1);
  // Moving from item 0 to item 2 toggles two buttons; only the one going on is reported, so
  // listeners get a single IndexChanged(2). Clearing the group reports nothing.
  connect(mButtons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (on) {
      emit IndexChanged(id);
    }
  });
}

int RadioGroup::Index() const {
  return mButtons->checkedId();
}

int RadioGroup::Count() const {
  return static_cast<int>(mButtons->buttons().size());
}

void RadioGroup::SetIndex(int index) {
  if (QAbstractButton* button = mButtons->button(index)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group never lets its last checked button go.
  mButtons->setExclusive(false);
  for (QAbstractButton* button : mButtons->buttons()) {
    button->setChecked(false);
  }
  // Exclusivity returns only after all buttons are off, so the next click again leaves one
  // checked.
  mButtons->setExclusive(true);
}

}  // namespace lorventa::config
