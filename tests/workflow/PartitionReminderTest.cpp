/*
 * Drives RemindPartitionName with a scripted host that plays the person and a settings file in a
 * temporary folder. A test queues an answer or none, makes the call, then compares what the host
 * was asked, the settings in memory and the settings read back from disk. SetUp names the settings
 * file without creating it, so a file found later is proof that the call saved.
 */
#include "settings/IniFile.h"
#include "support/ScriptedHost.h"
#include "support/TempPath.h"
#include "workflow/PartitionReminder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lorventa {
namespace {

namespace fs = std::filesystem;
using test::ScriptedHost;

class PartitionReminderTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = test::TestTempPath("");
    fs::remove_all(folder);
    fs::create_directories(folder);
    document.settingsFile = folder / "lorventa.ini";
  }
  void TearDown() override { fs::remove_all(folder); }

  // The host answers as the person would and records the name it was shown.
  Host& Answer(std::string name, bool offRemember) {
    host.partitionAnswers.push_back(PartitionNameAnswer{std::move(name), offRemember});
    return host;
  }
  const std::vector<std::string>& asked() const { return host.partitionQuestions; }
  Settings Saved() {
    // A fresh object keeps the document's own values out: whatever differs from the defaults here
    // came from the file.
    Settings saved;
    EXPECT_TRUE(LoadSettings(saved, document.settingsFile));
    return saved;
  }

  fs::path folder;
  Document document;
  ScriptedHost host;
};

TEST_F(PartitionReminderTest, ANewNameIsKeptAndSaved) {
  EXPECT_TRUE(RemindPartitionName(document, Answer("Parts", false)));
  EXPECT_EQ(asked(), (std::vector<std::string>{"Symbols"}));
  EXPECT_EQ(document.settings.Text(TextSetting::MG_LibrarySymbolDir), "Parts");
  EXPECT_TRUE(document.settings.Flag(FlagSetting::MG_OnRemember));
  EXPECT_EQ(Saved().Text(TextSetting::MG_LibrarySymbolDir), "Parts");
}

TEST_F(PartitionReminderTest, NotRemindingAgainIsSavedAndTheNextSaveAsksNothing) {
  EXPECT_TRUE(RemindPartitionName(document, Answer("Symbols", true)));
  EXPECT_FALSE(document.settings.Flag(FlagSetting::MG_OnRemember));
  EXPECT_FALSE(Saved().Flag(FlagSetting::MG_OnRemember));

  // With the first save's file gone, a file found after the second call could only come from
  // another save. The answer "Other" is queued but not taken, since the question count stays at 1.
  fs::remove(document.settingsFile);
  EXPECT_TRUE(RemindPartitionName(document, Answer("Other", false)));
  EXPECT_EQ(asked().size(), 1u);
  EXPECT_FALSE(fs::exists(document.settingsFile));
  EXPECT_EQ(document.settings.Text(TextSetting::MG_LibrarySymbolDir), "Symbols");
}

TEST_F(PartitionReminderTest, AHostWithNoOneToAskKeepsTheStoredNameAndSavesNothing) {
  // No answer is queued: the question is still put and recorded, and the call succeeds with the
  // stored name.
  EXPECT_TRUE(RemindPartitionName(document, host));
  EXPECT_EQ(asked().size(), 1u);
  EXPECT_FALSE(fs::exists(document.settingsFile));
  EXPECT_EQ(document.settings.Text(TextSetting::MG_LibrarySymbolDir), "Symbols");
}

TEST_F(PartitionReminderTest, AnEmptyNameIsAccepted) {
  EXPECT_TRUE(RemindPartitionName(document, Answer("", false)));
  EXPECT_EQ(Saved().Text(TextSetting::MG_LibrarySymbolDir), "");
}

TEST_F(PartitionReminderTest, ASaveThatFailsIsReportedAndTheAnswerKept) {
  // A folder occupies the very path of the file, so the save fails even though every parent folder
  // exists.
  document.settingsFile = folder / "missing" / "lorventa.ini";
  fs::create_directories(folder / "missing" / "lorventa.ini");  // a folder: no file fits there
  EXPECT_FALSE(RemindPartitionName(document, Answer("Parts", false)));
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_NE(host.errors[0].find("lorventa.ini"), std::string::npos);
  EXPECT_EQ(document.settings.Text(TextSetting::MG_LibrarySymbolDir), "Parts");
}

}  // namespace
}  // namespace lorventa
