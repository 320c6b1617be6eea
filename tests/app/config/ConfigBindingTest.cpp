/*
 * Checks that the settings dialog and the settings schema describe the same set of values, and
 * that each side follows the other. One helper collects the value-holding widgets by object name,
 * and the tests compare that set with the controls the schema names plus the ones declared as
 * unstored. Other tests read loaded values from the widgets, change them and look straight into
 * the document's settings without pressing a save button. The menu test uses a whole program
 * instead of the fixture, because the pages are opened from the main window's menu.
 */
#include "app/config/ColourSwatch.h"
#include "app/config/ConfigHarness.h"
#include "app/config/RadioGroup.h"
#include "app/config/SettingBindings.h"
#include "app/config/TableEditor.h"
#include "settings/SettingsSchema.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <map>
#include <set>
#include <string>

namespace lorventa {
namespace {

using config::ColourSwatch;
using config::RadioGroup;
using config::TableEditor;
using config::TConfig;
using test::Q;

class ConfigBindingTest : public test::ConfigDialogFixture {};

// The widgets of the dialog that hold a value a person can change, by their names.
std::map<std::string, int> ValueControls(QWidget& dialog) {
  // The walk starts at the parent, so a combo box or table does not count as being inside itself;
  // only its inner parts are skipped.
  const auto inside = [](const QWidget* widget, auto&& is) {
    for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
      if (is(up)) {
        return true;
      }
    }
    return false;
  };
  // The value is a count and not a flag, so that two widgets sharing one name show up as 2.
  std::map<std::string, int> names;
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    // The colour dialog's own fields, a radio group's buttons, a combo box's edit field and the
    // cells of a table are parts of another control.
    if (inside(widget, [](const QWidget* up) {
          return qobject_cast<const QColorDialog*>(up) != nullptr
                 || qobject_cast<const RadioGroup*>(up) != nullptr
                 || qobject_cast<const QComboBox*>(up) != nullptr
                 || qobject_cast<const TableEditor*>(up) != nullptr;
        })) {
      continue;
    }
    const auto* box = qobject_cast<QGroupBox*>(widget);
    // Push buttons and tool buttons are abstract buttons too but start actions, so they are taken
    // out, which leaves kinds such as check boxes and radio buttons. A group box counts only if it
    // has a check mark of its own or is a RadioGroup, whose index is the value.
    const bool holdsValue =
        (qobject_cast<QAbstractButton*>(widget) != nullptr
         && qobject_cast<QPushButton*>(widget) == nullptr
         && qobject_cast<QToolButton*>(widget) == nullptr)
        || (box != nullptr && (box->isCheckable() || qobject_cast<RadioGroup*>(widget) != nullptr))
        || qobject_cast<QLineEdit*>(widget) != nullptr
        || qobject_cast<QComboBox*>(widget) != nullptr
        || qobject_cast<ColourSwatch*>(widget) != nullptr
        || qobject_cast<TableEditor*>(widget) != nullptr;
    if (holdsValue) {
      ++names[widget->objectName().toStdString()];
    }
  }
  return names;
}

TEST_F(ConfigBindingTest, EverySettingHasItsControlAndEveryControlItsSetting) {
  // The message calls front() on the list, which would be undefined for an empty one; the stream
  // is evaluated only on failure, and then the list has an entry.
  EXPECT_TRUE(dialog.Bindings().Unbound().empty())
      << "first unbound: " << dialog.Bindings().Unbound().front();

  std::set<std::string> expected;
  for (const SettingSpec& setting : SettingsSchema()) {
    expected.emplace(setting.control);
  }
  // These controls have no setting behind them on purpose, so they must be added or the loop below
  // would report them as stray.
  for (const char* unstored : TConfig::UnstoredControls()) {
    expected.emplace(unstored);
  }
  std::set<std::string> found;
  for (const auto& [name, count] : ValueControls(dialog)) {
    EXPECT_EQ(count, 1) << "\"" << name << "\" names more than one control";
    EXPECT_TRUE(expected.contains(name)) << "stray control \"" << name << "\"";
    found.insert(name);
  }
  // The loop above finds controls without a setting; this one finds the opposite, a schema name
  // for which no widget exists.
  for (const std::string& name : expected) {
    EXPECT_TRUE(found.contains(name)) << "no control for \"" << name << "\"";
  }
}

TEST_F(ConfigBindingTest, EveryUnitLabelTheSchemaNamesStandsBesideItsField) {
  std::set<std::string_view> labels;
  for (const SettingSpec& setting : SettingsSchema()) {
    if (setting.kind != SettingKind::RealText || setting.unitLabel.empty()) {
      continue;
    }
    // insert reports false for a name already in the set, so a label claimed by two settings fails
    // here.
    EXPECT_TRUE(labels.insert(setting.unitLabel).second) << setting.unitLabel;
    // The label name is a string_view, which need not end in a zero byte, so its length is passed
    // along.
    const auto* label = dialog.findChild<QLabel*>(
        QString::fromLatin1(setting.unitLabel.data(), setting.unitLabel.size()));
    ASSERT_NE(label, nullptr) << setting.unitLabel;
    EXPECT_EQ(label->text(), Q("мм")) << setting.unitLabel;
    // Sharing a parent widget is what "beside" amounts to here; the position on screen is not
    // measured.
    EXPECT_EQ(label->parentWidget(), dialog.Bindings().ControlOf(setting)->parentWidget());
  }
}

TEST_F(ConfigBindingTest, TheControlsShowTheSettingsAndChangesReachThemAtOnce) {
  EXPECT_EQ(Field("HintBorderWidth")->text(), Q("10"));
  EXPECT_EQ(Field("MG_LineAssyDef")->text(), Q("0,025"));
  EXPECT_EQ(Find<QComboBox>("FontName")->currentText(), Q("MS Sans Serif"));
  EXPECT_EQ(Find<QComboBox>("FontSize")->currentText(), Q("10"));
  // The list position and the number shown differ: index 2 is "10", and index 5, chosen below, is
  // "13". The setting receives the entry's text and not its index.
  EXPECT_EQ(Find<QComboBox>("FontSize")->currentIndex(), 2);
  // 8421376 is 0x808000. Red sits in the lowest byte, so this is blue 128, green 128, red 0, a
  // teal.
  EXPECT_EQ(Find<ColourSwatch>("ColorGrid0")->Colour(), 8421376);
  EXPECT_EQ(Find<RadioGroup>("MG_Units")->Index(), 0);
  EXPECT_FALSE(Find<QGroupBox>("KI_OnCompPinLengthChange")->isChecked());
  EXPECT_EQ(Find<TableEditor>("MG_PartPinType")->Rows().back(),
            (TableEditor::Row{Q("Unknown"), QString()}));

  Field("MG_LibrarySymbolDir")->setText(Q("Детали"));
  Find<QCheckBox>("ShowGrid")->click();
  Find<RadioGroup>("PS_Units")->SetIndex(1);
  Find<QComboBox>("FontSize")->setCurrentIndex(5);
  // The settings keep text in Windows-1251, one byte for each Cyrillic letter: the six letters of
  // "Детали" become these six bytes, where UTF-8 would take twelve.
  EXPECT_EQ(document.settings.Text(TextSetting::MG_LibrarySymbolDir), "\xc4\xe5\xf2\xe0\xeb\xe8");
  EXPECT_FALSE(document.settings.Flag(FlagSetting::ShowGrid));
  EXPECT_EQ(document.settings.Choice(ChoiceSetting::PS_Units), 1);
  EXPECT_EQ(document.settings.IntegerText(IntegerSetting::FontSize), "13");
}

TEST(ConfigMenuTest, TheMenuOpensEachPageWithItsIconAndTheFileAsTitle) {
  test::Program program;
  const std::filesystem::path settingsFile = test::TestTempPath(".ini");
  // The path is set before FormActivate and the menu triggers, since the window title checked in
  // the handler is this path.
  program.document().settingsFile = settingsFile;
  program.window().FormActivate();
  auto* config = program.window().findChild<TConfig*>();
  ASSERT_NE(config, nullptr);
  auto* pages = config->findChild<QTabWidget*>(QStringLiteral("SelectCAD"));
  EXPECT_EQ(pages->tabPosition(), QTabWidget::South);

  const char* items[4] = {"Comm_Config", "MG_Config", "PS_Config", "KI_Config"};
  const char* captions[4] = {"Общие", "Вельтара", "Корсима", "KICAD"};
  for (int page = 0; page < 4; ++page) {
    auto* item = program.Find<QAction>(items[page]);
    EXPECT_EQ(item->text(), Q(captions[page]));
    EXPECT_EQ(pages->tabText(page), Q(captions[page]));
    // The page number is captured by value and the rest by reference. Each handler is queued for
    // the trigger that follows it in the same turn, so the captions and pages it refers to still
    // exist.
    program.modals.Then([&, page](QWidget* modal) {
      EXPECT_EQ(modal, config);
      EXPECT_EQ(pages->currentIndex(), page);
      // QIcon has no equality operator, so the cache keys are compared; equal keys mean the same
      // icon content.
      EXPECT_EQ(config->windowIcon().cacheKey(), config->PageIcon(page).cacheKey());
      EXPECT_EQ(config->windowTitle(), QString::fromStdString(settingsFile.string()));
      // The dialog has to be closed from inside the handler, so that the trigger can return and
      // the next page can be opened.
      modal->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    item->trigger();
  }
  // A page whose dialog never appeared would leave its handler waiting, and its checks would be
  // skipped silently. This count catches that.
  EXPECT_EQ(program.modals.Pending(), 0u);
  EXPECT_EQ(program.modals.unexpected, 0);
  EXPECT_EQ(program.Find<QMenu>("Configs")->title(), Q("&Настройка"));

  // Changing the page inside the dialog changes the icon the same way.
  pages->setCurrentIndex(2);
  EXPECT_EQ(config->windowIcon().cacheKey(), config->PageIcon(2).cacheKey());
  // If all pages had one icon, the comparisons above would pass without proving anything, so two
  // pages are required to differ.
  EXPECT_NE(config->PageIcon(2).cacheKey(), config->PageIcon(1).cacheKey());
  std::filesystem::remove(settingsFile);
}

TEST_F(ConfigBindingTest, TheLibraryGroupShowsTheOpenedLibrarysUnit) {
  auto* unit = Find<RadioGroup>("UnitDef");
  EXPECT_FALSE(unit->isEnabled());
  EXPECT_EQ(unit->title(), Q("Библиотека"));
  // With no library open there is no unit to show, and -1 means that no button is selected.
  EXPECT_EQ(unit->Index(), -1);

  document.library.libraryName = "linking";
  const std::pair<FileUnits, int> units[] = {
      {FileUnits::MM,   0},
      {FileUnits::UM,   1},
      {FileUnits::Mil,  2},
      {FileUnits::Inch, 3}
  };
  for (const auto& [fileUnit, index] : units) {
    document.library.libraryUnit = fileUnit;
    // The group takes the unit from the document when the settings are shown, so each new unit
    // needs this call before the index is read.
    dialog.ShowSettings();
    EXPECT_EQ(unit->title(), Q("Библиотека: linking"));
    EXPECT_EQ(unit->Index(), index);
  }
  // Its look-alikes on the PADS and KiCad pages are never set.
  EXPECT_EQ(Find<RadioGroup>("RadioGroup3")->Index(), -1);
  EXPECT_EQ(Find<RadioGroup>("RadioGroup1")->Index(), -1);
}

}  // namespace
}  // namespace lorventa
