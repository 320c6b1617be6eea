/*
 * Drives the partition-name dialog through its real widgets and checks what Ask returns. A test
 * first queues a handler on modals, then makes the call that opens the dialog; the handler edits
 * the fields and closes it, and what it left there comes back as a PartitionNameAnswer. The last
 * test runs the reminder through the same dialog, down to the settings file.
 */
#include "app/GuiHarness.h"
#include "app/config/TAskCentrLib.h"
#include "settings/IniFile.h"
#include "support/ScriptedHost.h"
#include "support/TempPath.h"
#include "workflow/PartitionReminder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace lorventa {
namespace {

using config::TAskCentrLib;
using test::Q;

class TAskCentrLibTest : public testing::Test {
 protected:
  // Declared before dialog: members are built in this order, and Qt needs the application object
  // before a widget exists.
  QApplication& application = test::GuiApplication();
  TAskCentrLib dialog{nullptr};
  test::ModalAnswers modals;
};

TEST_F(TAskCentrLibTest, ShowsTheNameAndReturnsWhatItHoldsWhenClosed) {
  modals.Then([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), Q("Напоминание"));
    EXPECT_FALSE(modal->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(modal->findChild<QGroupBox*>(QStringLiteral("GroupBox6"))->title(),
              Q("Имя раздела ЦБ"));
    auto* name = modal->findChild<QLineEdit*>(QStringLiteral("LibrarySymbolDir"));
    auto* off = modal->findChild<QCheckBox*>(QStringLiteral("OffRemember"));
    EXPECT_EQ(name->text(), QStringLiteral("Symbols"));
    EXPECT_FALSE(off->isChecked());
    EXPECT_EQ(off->text(), Q("Не напоминать"));
    name->setText(Q("Детали"));
    off->setChecked(true);
    modal->findChild<QPushButton*>(QStringLiteral("OK"))->click();
  });
  const PartitionNameAnswer answer = dialog.Ask("Symbols");
  // The edit box holds Unicode, the answer Windows-1251 bytes: Д is C4, е is E5, and so on to и,
  // E8.
  EXPECT_EQ(answer.name, "\xc4\xe5\xf2\xe0\xeb\xe8");
  EXPECT_TRUE(answer.offRemember);
}

TEST_F(TAskCentrLibTest, EscapeClosesItWithWhatItHoldsAndTheNextShowingClearsTheBox) {
  modals.Then([](QWidget* modal) {
    modal->findChild<QLineEdit*>(QStringLiteral("LibrarySymbolDir"))->setText(QString());
    modal->findChild<QCheckBox*>(QStringLiteral("OffRemember"))->setChecked(true);
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  const PartitionNameAnswer escaped = dialog.Ask("Symbols");
  // Escape does not cancel: the emptied name comes back as it is, not as the "Symbols" passed in.
  EXPECT_EQ(escaped.name, "");
  EXPECT_TRUE(escaped.offRemember);

  modals.Then([](QWidget* modal) {
    EXPECT_FALSE(modal->findChild<QCheckBox*>(QStringLiteral("OffRemember"))->isChecked());
    modal->findChild<QPushButton*>(QStringLiteral("OK"))->click();
  });
  const PartitionNameAnswer answer = dialog.Ask("Parts");
  // The handler only clicks OK, so this name is Ask's argument, put over the empty text left by
  // the first showing.
  EXPECT_EQ(answer.name, "Parts");
  EXPECT_FALSE(answer.offRemember);
}

TEST_F(TAskCentrLibTest, TheReminderSavesWhatThePersonAnswered) {
  const std::filesystem::path file = test::TestTempPath(".ini");
  Document document;
  document.settingsFile = file;
  // The main window's Host answers the reminder with this dialog.
  struct DialogHost : test::ScriptedHost {
    explicit DialogHost(config::TAskCentrLib& shown) : reminder(shown) {}
    std::optional<PartitionNameAnswer> AskPartitionName(const std::string& name) override {
      return reminder.Ask(name);
    }
    config::TAskCentrLib& reminder;
  } host(dialog);
  modals.Then([](QWidget* modal) {
    modal->findChild<QLineEdit*>(QStringLiteral("LibrarySymbolDir"))->setText("Parts");
    modal->findChild<QCheckBox*>(QStringLiteral("OffRemember"))->setChecked(true);
    modal->findChild<QPushButton*>(QStringLiteral("OK"))->click();
  });
  ASSERT_TRUE(RemindPartitionName(document, host));
  // Loaded into fresh Settings, so the checks see what reached the file and not what document
  // holds in memory.
  Settings saved;
  ASSERT_TRUE(LoadSettings(saved, file));
  EXPECT_EQ(saved.Text(TextSetting::MG_LibrarySymbolDir), "Parts");
  // The stored flag is the inverse of the box: ticked means false here.
  EXPECT_FALSE(saved.Flag(FlagSetting::MG_OnRemember));
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace lorventa
