#pragma once
// The building blocks of the settings pages. Every control a setting lives in is created with the
// setting's name as its objectName, which is how the bindings find it; a real setting's unit label
// takes the name the schema gives it. The rows of a group line up in three columns: caption (or
// the check box or radio button that goes with the value), value, unit.

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <string_view>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace lorventa::config {

class CaptionGroupBox;
class ColourSwatch;
class RadioGroup;

inline QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The rows of one group box.
class FormGrid {
 public:
  explicit FormGrid(QWidget* box);

  // Lead widgets, placed by the rows below.
  QCheckBox* Check(const char* name, const char* caption);
  QRadioButton* Radio(const char* name, const char* caption);
  QLabel* Caption(const char* caption);

  // A check box on a row of its own.
  QCheckBox* Flag(const char* name, const char* caption);
  QLineEdit* Real(QWidget* lead, const char* name);
  QLineEdit* Integer(QWidget* lead, const char* name, const char* unit);
  ColourSwatch* Colour(QWidget* lead, const char* name);
  // An editable list: the text may also be none of the items.
  QComboBox* Combo(QWidget* lead, const char* name, const QStringList& items);
  QLineEdit* Text(QWidget* lead, const char* name);
  // Any widget across the whole row.
  void Whole(QWidget* widget);
  // Takes up what is left below the rows.
  void Stretch();

 private:
  void Row(QWidget* lead, QWidget* value, QWidget* unit);

  QWidget* mBox;
  QGridLayout* mGrid;
  int mRow = 0;
};

CaptionGroupBox* Group(QWidget* parent, const char* name, const char* caption);
// A group holding the table editor of a name filter or a mapping (the kind of the setting
// chooses the column titles).
QGroupBox* TableGroup(QWidget* parent, const char* name, const char* caption);
RadioGroup* Radios(QWidget* parent,
                   const char* name,
                   const char* caption,
                   const QStringList& items);

// A target page's own tab control filling the page, and one of its tabs.
QTabWidget* TargetTabs(QWidget* page, const char* pageName, const char* tabsName);
QWidget* AddSubPage(QTabWidget* tabs, const char* caption);
// A sub-page's usual arrangement: the option groups in a column on the left, the table groups in
// a row beside them.
void ArrangeSubPage(QWidget* subPage,
                    std::initializer_list<QWidget*> options,
                    std::initializer_list<QWidget*> tables);

// The "Библиотека" look-alike groups: the library's unit, never changed by the person.
RadioGroup* LibraryUnits(QWidget* parent, const char* name);

}  // namespace lorventa::config
