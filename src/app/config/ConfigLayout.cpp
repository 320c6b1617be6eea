/*
 * Creates named setting controls and arranges them, leaving the loading and saving of values to
 * others. A FormGrid keeps a row counter: lead widgets are made first and stay unplaced until a
 * row method takes them, puts them at the current row and advances the counter. The free functions
 * build what surrounds the forms: titled boxes, table editors, radio groups, tabs and the columns
 * of a sub-page. The settings schema is consulted where the look depends on the setting, for unit
 * labels and table column titles.
 */
#include "app/config/ConfigLayout.h"

#include "app/config/CaptionGroupBox.h"
#include "app/config/ColourSwatch.h"
#include "app/config/RadioGroup.h"
#include "app/config/TableEditor.h"
#include "settings/SettingsSchema.h"
#include "settings/UnitSwitch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lorventa::config {
namespace {

constexpr int kNumberWidth = 60;
constexpr int kUnitWidth = 34;

// The length is passed along because a string_view need not end in a null character.
QString Latin(std::string_view name) {
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

// Giving the box to the grid's constructor installs the grid as the box's layout, so the box must
// not have one already. The fixed minimum of the unit column keeps the values aligned between rows
// and groups with and without units.
FormGrid::FormGrid(QWidget* box) : mBox(box), mGrid(new QGridLayout(box)) {
  mGrid->setHorizontalSpacing(6);
  mGrid->setVerticalSpacing(3);
  mGrid->setColumnStretch(0, 1);
  mGrid->setColumnMinimumWidth(2, kUnitWidth);
}

// Only creates the box. It must then be handed to a row method, or it stays outside the grid at
// the parent's top left corner.
QCheckBox* FormGrid::Check(const char* name, const char* caption) {
  auto* box = new QCheckBox(Utf8(caption), mBox);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QRadioButton* FormGrid::Radio(const char* name, const char* caption) {
  auto* button = new QRadioButton(Utf8(caption), mBox);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

QLabel* FormGrid::Caption(const char* caption) {
  return new QLabel(Utf8(caption), mBox);
}

QCheckBox* FormGrid::Flag(const char* name, const char* caption) {
  QCheckBox* box = Check(name, caption);
  Whole(box);
  return box;
}

QLineEdit* FormGrid::Real(QWidget* lead, const char* name) {
  auto* field = new QLineEdit(mBox);
  field->setObjectName(QString::fromLatin1(name));
  field->setFixedWidth(kNumberWidth);
  QLabel* unit = nullptr;
  // A name the schema does not know, or a setting without a unit label, gets a row with an empty
  // unit column.
  const SettingSpec* setting = FindSetting(name);
  if (setting != nullptr && !setting->unitLabel.empty()) {
    // Shows the group's first unit to begin with; the label is named so that it can be found and
    // its text changed later.
    unit = new QLabel(Utf8(UnitName(setting->unitGroup, 0)), mBox);
    unit->setObjectName(Latin(setting->unitLabel));
  }
  Row(lead, field, unit);
  return field;
}

QLineEdit* FormGrid::Integer(QWidget* lead, const char* name, const char* unit) {
  auto* field = new QLineEdit(mBox);
  field->setObjectName(QString::fromLatin1(name));
  field->setFixedWidth(kNumberWidth);
  // A null unit leaves the third column empty.
  Row(lead, field, unit != nullptr ? new QLabel(Utf8(unit), mBox) : nullptr);
  return field;
}

ColourSwatch* FormGrid::Colour(QWidget* lead, const char* name) {
  auto* swatch = new ColourSwatch(mBox);
  swatch->setObjectName(QString::fromLatin1(name));
  Row(lead, swatch, nullptr);
  return swatch;
}

QComboBox* FormGrid::Combo(QWidget* lead, const char* name, const QStringList& items) {
  auto* box = new QComboBox(mBox);
  box->setObjectName(QString::fromLatin1(name));
  box->setEditable(true);
  // Without this, pressing Enter on a typed text would add it to the list.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(items);
  mGrid->addWidget(lead, mRow, 0);
  // Spans the value and unit columns, since a list has no unit.
  mGrid->addWidget(box, mRow, 1, 1, 2);
  ++mRow;
  return box;
}

// A null lead is allowed here, and the field then takes all three columns; the other row methods
// place their lead without checking it.
QLineEdit* FormGrid::Text(QWidget* lead, const char* name) {
  auto* field = new QLineEdit(mBox);
  field->setObjectName(QString::fromLatin1(name));
  if (lead != nullptr) {
    mGrid->addWidget(lead, mRow, 0);
    mGrid->addWidget(field, mRow, 1, 1, 2);
  } else {
    mGrid->addWidget(field, mRow, 0, 1, 3);
  }
  ++mRow;
  return field;
}

void FormGrid::Whole(QWidget* widget) {
  mGrid->addWidget(widget, mRow, 0, 1, 3);
  ++mRow;
}

// Call it after the last row: the stretch goes to the first unused row, and a row added afterwards
// would land in it and be spread out.
void FormGrid::Stretch() {
  mGrid->setRowStretch(mRow, 1);
}

void FormGrid::Row(QWidget* lead, QWidget* value, QWidget* unit) {
  mGrid->addWidget(lead, mRow, 0);
  mGrid->addWidget(value, mRow, 1, Qt::AlignLeft);
  if (unit != nullptr) {
    mGrid->addWidget(unit, mRow, 2);
  }
  ++mRow;
}

// A null name leaves the box without an objectName, for groups that nothing looks up.
CaptionGroupBox* Group(QWidget* parent, const char* name, const char* caption) {
  auto* box = new CaptionGroupBox(Utf8(caption), parent);
  if (name != nullptr) {
    box->setObjectName(QString::fromLatin1(name));
  }
  return box;
}

QGroupBox* TableGroup(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QGroupBox(Utf8(caption), parent);
  const SettingSpec* setting = FindSetting(name);
  // A name missing from the schema falls back to the character table.
  const bool words = setting != nullptr && setting->kind == SettingKind::WordMapping;
  auto* editor = new TableEditor(words ? TableKeys::Words : TableKeys::Characters, box);
  editor->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(editor);
  return box;
}

RadioGroup* Radios(QWidget* parent,
                   const char* name,
                   const char* caption,
                   const QStringList& items) {
  auto* group = new RadioGroup(Utf8(caption), items, parent);
  group->setObjectName(QString::fromLatin1(name));
  return group;
}

// Installs a layout on the page, so the page must not have one yet.
QTabWidget* TargetTabs(QWidget* page, const char* pageName, const char* tabsName) {
  page->setObjectName(QString::fromLatin1(pageName));
  auto* tabs = new QTabWidget(page);
  tabs->setObjectName(QString::fromLatin1(tabsName));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(tabs);
  return tabs;
}

QWidget* AddSubPage(QTabWidget* tabs, const char* caption) {
  auto* page = new QWidget(tabs);
  tabs->addTab(page, Utf8(caption));
  return page;
}

void ArrangeSubPage(QWidget* subPage,
                    std::initializer_list<QWidget*> options,
                    std::initializer_list<QWidget*> tables) {
  auto* column = new QVBoxLayout;
  for (QWidget* option : options) {
    column->addWidget(option);
  }
  // Pushes the option groups to the top instead of spreading them over the height.
  column->addStretch(1);
  auto* layout = new QHBoxLayout(subPage);
  layout->addLayout(column);
  for (QWidget* table : tables) {
    layout->addWidget(table, 1);
  }
  // An empty filler stands in for missing tables, so that a table keeps about the same width on
  // each sub-page: one table leaves a stretch of 2, two leave 1, none leaves 3. The check also
  // keeps the factor from going negative.
  if (tables.size() < 3) {
    layout->addStretch(3 - static_cast<int>(tables.size()));
  }
}

RadioGroup* LibraryUnits(QWidget* parent, const char* name) {
  QStringList units;
  // The buttons follow the unit numbering, so a button's index is the unit's index in the group.
  for (int unit = 0; unit < UnitCount(UnitGroup::Hkp); ++unit) {
    units << Utf8(UnitName(UnitGroup::Hkp, unit));
  }
  RadioGroup* group = Radios(parent, name, "Библиотека", units);
  group->setEnabled(false);
  group->setToolTip(Utf8("Единицы открытой библиотеки"));
  return group;
}

}  // namespace lorventa::config
