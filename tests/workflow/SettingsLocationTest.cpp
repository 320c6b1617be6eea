/*
 * Covers where the settings file lives and how a document loads, saves and resets its settings
 * through it. SettingsFilePath is checked as a plain function of its four arguments. The document
 * tests then use real files in a temporary folder, with a scripted host collecting errors and
 * notices. In them, values are changed in memory before a load or after a save, to show which side
 * a later value came from.
 */
#include "support/CaseName.h"
#include "support/ScriptedHost.h"
#include "workflow/SettingsLocation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lorventa {
namespace {

namespace fs = std::filesystem;
using test::ScriptedHost;

struct LocationCase {
  const char* name;
  bool writable;
  const char* xdgConfigHome;
  const char* home;
  const char* expected;
};

// The rows go down the order of preference: beside a writable program, then an absolute XDG
// folder, then .config under the home folder. With none of these left, the path beside the program
// is returned even though it is not writable.
const LocationCase kLocationCases[] = {
    {"beside_a_writable_program", true,  "/x/config", "/home/u", "/opt/lv/lorventa.ini"                 },
    {"xdg_config_home",           false, "/x/config", "/home/u", "/x/config/lorventa/lorventa.ini"      },
    {"relative_xdg_is_ignored",   false, "config",    "/home/u",
     "/home/u/.config/lorventa/lorventa.ini"                                                            },
    {"home_config",               false, "",          "/home/u", "/home/u/.config/lorventa/lorventa.ini"},
    {"nowhere_else",              false, "",          "",        "/opt/lv/lorventa.ini"                 },
};

class SettingsFilePathTest : public testing::TestWithParam<LocationCase> {};

TEST_P(SettingsFilePathTest, Chooses) {
  const LocationCase& c = GetParam();
  EXPECT_EQ(SettingsFilePath("/opt/lv/lorventa", c.writable, c.xdgConfigHome, c.home),
            fs::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         SettingsFilePathTest,
                         testing::ValuesIn(kLocationCases),
                         test::CaseName());

class DocumentSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path()
             / ("lorventa-docsettings-"
                + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
  Document document;
  ScriptedHost host;
};

TEST_F(DocumentSettingsTest, ActivationCreatesTheConfigFolderAndLoads) {
  document.settingsFile = folder / "config" / "lorventa" / "lorventa.ini";
  // A value held only in memory. Since no file exists yet, loading creates one and puts the
  // defaults in place of the 7.
  document.settings.SetColour(ColourSetting::ColorTop, 7);
  ASSERT_TRUE(LoadDocumentSettings(document, host));
  EXPECT_TRUE(fs::exists(document.settingsFile));
  EXPECT_EQ(document.settings, Settings{});

  document.settings.SetChoice(ChoiceSetting::MG_Units, 2);
  ASSERT_TRUE(SaveDocumentSettings(document, host));
  // Overwrites the saved 2 in memory, so the 2 read below can only come from the file.
  document.settings.SetChoice(ChoiceSetting::MG_Units, 0);
  ASSERT_TRUE(LoadDocumentSettings(document, host));
  EXPECT_EQ(HkpUnitIndexFrom(document.settings), 2);

  ASSERT_TRUE(RestoreDefaultSettings(document, host));
  EXPECT_EQ(HkpUnitIndexFrom(document.settings), 0);
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(DocumentSettingsTest, UnwritableFileIsReportedAndMemoryKept) {
  // A plain file stands where the parent folder would have to be, so the folder cannot be created
  // and the save must fail.
  std::ofstream(folder / "plain-file").put('x');
  document.settingsFile = folder / "plain-file" / "lorventa.ini";
  document.settings.SetText(TextSetting::MG_LibrarySymbolDir, "Central");

  EXPECT_FALSE(SaveDocumentSettings(document, host));

  ASSERT_EQ(host.errors.size(), 1U);
  EXPECT_NE(host.errors[0].find(document.settingsFile.string()), std::string::npos);
  EXPECT_EQ(document.settings.Text(TextSetting::MG_LibrarySymbolDir), "Central");
}

// A file that is no settings file gives the defaults with one notice, however often the window is
// activated, and stays untouched; once it holds settings again, loading is silent.
TEST_F(DocumentSettingsTest, AnUnrecognisedFileIsReportedOnceAndKept) {
  document.settingsFile = folder / "lorventa.ini";
  // The length is given because the text contains zero bytes; without it the string would end
  // after three. The eight bytes are a UTF-16 byte order mark and "[V]".
  const std::string utf16("\xFF\xFE[\0V\0]\0", 8);
  std::ofstream(document.settingsFile, std::ios::binary).write(utf16.data(), 8);
  document.settings.SetColour(ColourSetting::ColorTop, 7);

  ASSERT_TRUE(LoadDocumentSettings(document, host));
  ASSERT_TRUE(LoadDocumentSettings(document, host));

  ASSERT_EQ(host.messages.size(), 1U);
  EXPECT_EQ(host.messages[0], "Файл настроек не распознан, используются настройки по умолчанию: "
                                  + document.settingsFile.string());
  EXPECT_TRUE(host.errors.empty());
  EXPECT_EQ(document.settings, Settings{});
  // Still 8 bytes: loading fell back to the defaults without writing them over the file.
  EXPECT_EQ(fs::file_size(document.settingsFile), 8U);

  // An explicit save does replace the content. The load after it recognises the file, so the
  // notice count stays at 1.
  ASSERT_TRUE(SaveDocumentSettings(document, host));
  ASSERT_TRUE(LoadDocumentSettings(document, host));
  EXPECT_EQ(host.messages.size(), 1U);
}

}  // namespace
}  // namespace lorventa
