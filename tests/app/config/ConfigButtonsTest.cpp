/*
 * Follows edited values through the dialog's four buttons and its close box, down to the settings
 * file on disk. Button2 saves and closes, Apply saves and stays, Button1 closes and falls back to
 * the last saved state, and Default rewrites the file and reloads the controls. The tests type
 * into fields, press a button, then look at the file, the document's settings or the widgets.
 * Those are separate copies of the same value, so it matters which one a check reads.
 */
#include "app/config/ColourSwatch.h"
#include "app/config/ConfigHarness.h"
#include "app/config/TableEditor.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <string>

namespace lorventa {
namespace {

using config::ColourSwatch;
using config::TableEditor;
using test::Q;

class ConfigButtonsTest : public test::ConfigDialogFixture {
 protected:
  // Loads into a fresh Settings object, so the checks see what reached the disk and not what the
  // document holds in memory. EXPECT is used because ASSERT cannot return from a function with a
  // result.
  Settings Saved() {
    Settings saved;
    EXPECT_TRUE(LoadSettings(saved, document.settingsFile));
    return saved;
  }
};

TEST_F(ConfigButtonsTest, ApplySavesAndKeepsTheDialogOpen) {
  TypeAndLeave("CellHintWidth", Q("350"));
  Click("Apply");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Saved().IntegerText(IntegerSetting::CellHintWidth), "350");
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(ConfigButtonsTest, CancelAfterApplyKeepsTheAppliedValues) {
  TypeAndLeave("CellHintWidth", Q("350"));
  Find<QCheckBox>("ShowTop")->click();
  Click("Apply");
  TypeAndLeave("CellHintWidth", Q("360"));
  Find<QCheckBox>("ShowBoard")->click();
  // Apply has moved the point to fall back to: 350 and the cleared ShowTop stay, while 360 and the
  // ShowBoard click made after it are undone.
  Click("Button1");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(document.settings.IntegerText(IntegerSetting::CellHintWidth), "350");
  EXPECT_FALSE(document.settings.Flag(FlagSetting::ShowTop));
  EXPECT_TRUE(document.settings.Flag(FlagSetting::ShowBoard));
  // Showing the settings again proves that the field, which still had 360 typed into it, follows
  // the restored value.
  dialog.ShowSettings();
  EXPECT_EQ(Field("CellHintWidth")->text(), Q("350"));
}

TEST_F(ConfigButtonsTest, TheCloseBoxDiscardsWhatWasNotSaved) {
  TypeAndLeave("MG_LineSilkDef", Q("0,3"));
  dialog.close();
  EXPECT_EQ(document.settings.RealText(RealSetting::MG_LineSilkDef), "0,2");
}

TEST_F(ConfigButtonsTest, OkClosesAndSaves) {
  TypeAndLeave("SymbolHintHeight", Q("260"));
  Click("Button2");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Saved().IntegerText(IntegerSetting::SymbolHintHeight), "260");
}

// Enter presses ОК without the focus leaving the field; the field is checked all the same.
TEST_F(ConfigButtonsTest, TheFieldThePersonIsInIsCheckedBeforeOkSaves) {
  // The typed 7 is above the 5 mm limit, so the file must hold 5. Were the check tied only to
  // leaving the field, 7 would be saved.
  QLineEdit* field = Field("MG_LineAssyDef");
  Reveal(field);
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, QStringLiteral("7"));
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(Saved().RealText(RealSetting::MG_LineAssyDef), "5");
}

TEST_F(ConfigButtonsTest, TheFieldThePersonIsInIsCheckedBeforeApplySaves) {
  QLineEdit* field = Field("CellHintMult");
  Reveal(field);
  field->setFocus();
  field->setText(QStringLiteral("0"));
  dialog.ApplyClick();  // as its key would, leaving the focus where it is
  // The multiplier's range starts at 1, so 0 is raised to 1 in the field as well as in the file.
  EXPECT_EQ(field->text(), QStringLiteral("1"));
  EXPECT_EQ(Saved().IntegerText(IntegerSetting::CellHintMult), "1");
}

TEST_F(ConfigButtonsTest, DefaultsWriteTheFirstStartFileByteForByteAndShowIt) {
  const std::string firstStart = FileText();
  // The later byte comparisons mean something only if the starting file already is the default
  // text.
  ASSERT_EQ(firstStart, DefaultSettingsFileText());

  // The edits touch a text field, a combo box, a colour, a table and a check box, so that
  // restoring the defaults is tried on each of these kinds of control.
  TypeAndLeave("HintBorderWidth", Q("20"));
  Find<QComboBox>("FontName")->setEditText(Q("DejaVu Sans"));
  Find<ColourSwatch>("ColorTop")->SetColour(0x123456);
  auto* filter = Find<TableEditor>("MG_FileNameSwap");
  filter->Grid()->setCurrentCell(0, 0);
  filter->DeleteCurrentRow();
  Find<QCheckBox>("MG_OnRemember")->click();
  Click("Apply");
  // Makes sure the edits did reach the file; otherwise the equality after Default would hold even
  // if the button did nothing.
  ASSERT_NE(FileText(), firstStart);

  Click("Default");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(FileText(), firstStart);
  EXPECT_EQ(Field("HintBorderWidth")->text(), Q("10"));
  EXPECT_EQ(Find<QComboBox>("FontName")->currentText(), Q("MS Sans Serif"));
  EXPECT_EQ(Find<ColourSwatch>("ColorTop")->Colour(), 255);
  EXPECT_EQ(filter->Rows().size(), 4u);
  EXPECT_TRUE(Find<QCheckBox>("MG_OnRemember")->isChecked());
  // A default-constructed Settings is the reference here, so memory and file are both back at the
  // defaults.
  EXPECT_EQ(document.settings, Settings());

  // What every control then shows saves as the same bytes again.
  Click("Button2");
  EXPECT_EQ(FileText(), firstStart);
}

TEST_F(ConfigButtonsTest, ASaveThatFailsIsReportedWithTheFileName) {
  std::filesystem::remove(document.settingsFile);
  // The old file must go first, as a directory cannot take the name of an existing file. Opening a
  // directory for writing then fails, which gives a save error without relying on access rights.
  std::filesystem::create_directories(document.settingsFile);  // a folder where the file belongs
  Click("Apply");
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_NE(host.errors[0].find(document.settingsFile.string()), std::string::npos);
  EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace lorventa
