/*
 * Checks how settings become INI text and come back, first in memory with ReadSettingsText and
 * SettingsFileText, then through real files with LoadSettings and SaveSettings. Defaults.ini is
 * the measure for both directions and is compared byte for byte. A value may come from three
 * sources that often differ: the default, the value taken when a key is missing or unreadable on
 * loading, and the fallback written when a field holds no number on saving. The file tests also
 * cover what must survive a failure: the earlier file, a symbolic link and the settings in memory.
 */
#include "core/Printf.h"
#include "core/ProcessId.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "support/CaseName.h"
#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lorventa {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF as it is, which the byte comparisons need. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The length is passed along, so zero bytes, as in the UTF-16 case, are written too. The stream is
// a temporary and closes at the end of the statement, before a test loads the file.
void WriteFile(const fs::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The fixture must keep its CR LF line ends: the byte comparisons depend on them, and so does the
// search in DefaultsWithLine.
std::string ExpectedDefaults() {
  return ReadFile(fs::path(LORVENTA_FIXTURES) / "settings/Defaults.ini");
}

// The default file with one line replaced (or removed when replacement is empty).
std::string DefaultsWithLine(std::string_view line, std::string_view replacement) {
  std::string text = ExpectedDefaults();
  const std::string wanted = std::string(line) + "\r\n";
  // Finds the first match anywhere, even at the end of a longer line, so the caller must give a
  // line whose first match is the one meant.
  const std::size_t at = text.find(wanted);
  // ASSERT cannot be used in a function that returns a value, so a line not found is reported here
  // and the text comes back unchanged.
  EXPECT_NE(at, std::string::npos) << line;
  if (at != std::string::npos) {
    text.replace(at, wanted.size(), replacement.empty() ? "" : std::string(replacement) + "\r\n");
  }
  return text;
}

// The lines of one section of a settings file text, without their CR LF.
std::vector<std::string> SectionLines(std::string_view text, std::string_view section) {
  std::vector<std::string> lines;
  const std::string header = "[" + std::string(section) + "]\r\n";
  std::size_t at = text.find(header);
  // An absent section gives no lines, which a comparison with expected lines then shows as a
  // difference.
  if (at == std::string_view::npos) {
    return lines;
  }
  at += header.size();
  // Looks at the first character of each line only, so a bracket inside a value does not end the
  // section.
  while (at < text.size() && text[at] != '[') {
    const std::size_t end = text.find("\r\n", at);
    lines.emplace_back(text.substr(at, end - at));
    // Steps over the CR LF. The text must end each line with that pair, as the saved text does.
    at = end + 2;
  }
  return lines;
}

// Gives each test an empty folder of its own, named after the test, and removes it afterwards.
class TempFolder : public testing::Test {
 protected:
  void SetUp() override {
    folder =
        fs::temp_directory_path()
        / ("lorventa-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())
           + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, so that a first-start test really finds no
    // file.
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

using SettingsFileTest = TempFolder;

TEST_F(SettingsFileTest, FirstStartWritesEveryDefaultAndLoadsThem) {
  const fs::path file = folder / "lorventa.ini";
  Settings settings;
  // Moves the settings away from the defaults first; otherwise a load that changed nothing would
  // pass as well.
  settings.SetColour(ColourSetting::ColorTop, 7);
  settings.Table(CharTableSetting::MG_CellNameSwap).clear();

  // The file does not exist yet, so this call both creates it and fills the settings.
  ASSERT_TRUE(LoadSettings(settings, file));

  EXPECT_EQ(ReadFile(file), ExpectedDefaults());
  EXPECT_EQ(settings.IntegerText(IntegerSetting::HintBorderWidth), "10");
  // Colours are stored as decimal numbers: 12639424 in the file is 0xC0DCC0, and 255 is 0x0000FF.
  EXPECT_EQ(settings.Colour(ColourSetting::Background), 0xC0DCC0);
  EXPECT_EQ(settings.Colour(ColourSetting::ColorTop), 0x0000FF);
  EXPECT_FALSE(settings.Flag(FlagSetting::CellLineWidthFix));
  EXPECT_TRUE(settings.Flag(FlagSetting::MG_OnCellAttrUp));
  EXPECT_EQ(settings.Choice(ChoiceSetting::MG_Units), 0);
  EXPECT_EQ(settings.RealText(RealSetting::MG_LineAssyDef), "0,025");
  EXPECT_EQ(settings.RealText(RealSetting::KI_LineSilkDef), "0,2");
  EXPECT_EQ(settings.Text(TextSetting::FontName), "MS Sans Serif");
  EXPECT_EQ(settings.Text(TextSetting::MG_LibrarySymbolDir), "Symbols");
  const CharTable& cells = settings.Table(CharTableSetting::MG_CellNameSwap);
  ASSERT_EQ(cells.size(), 4U);
  // The file stores character codes, so this row is 92=95 there: backslash is 92 and underscore
  // 95.
  EXPECT_EQ(cells[0], (CharTableRow{"\\", "_"}));
  EXPECT_EQ(cells[3], (CharTableRow{")", "_"}));
  const MappingTable& pinTypes = settings.Mapping(MappingSetting::MG_PartPinType);
  ASSERT_EQ(pinTypes.size(), 11U);
  EXPECT_EQ(pinTypes[0], (MappingRow{"Passive", "Analog"}));
  EXPECT_EQ(pinTypes[10], (MappingRow{"Unknown", ""}));
  // Every value in memory is the default, and saving it gives back the same bytes.
  EXPECT_EQ(settings, Settings{});
  EXPECT_EQ(SettingsFileText(settings), ExpectedDefaults());
}

// Cuts from the section's bracket to the next one, searching from one character further on so as
// not to find its own. For the last section the cut runs to the end of the text. A name that is
// not in the file makes erase throw.
std::string DefaultsWithoutSection(std::string_view section) {
  std::string text = ExpectedDefaults();
  const std::size_t from = text.find("[" + std::string(section) + "]");
  const std::size_t to = text.find('[', from + 1);
  return text.erase(from, to - from);
}

// A missing colour becomes 1, not the default 255.
void RemovedColourLoadsAs1(const Settings& s) {
  EXPECT_EQ(s.Colour(ColourSetting::ColorTop), 1);
}

// Only the section that is gone loads as an empty table; its PS_ counterpart keeps the 11 rows
// read from the file.
void MissingSectionLoadsEmptyTable(const Settings& s) {
  EXPECT_TRUE(s.Mapping(MappingSetting::MG_PartPinType).empty());
  EXPECT_EQ(s.Mapping(MappingSetting::PS_PartPinType).size(), 11U);
}

// Only FontSize is in the text, and the rest shows that missing is not the same as default: the
// border becomes 1 instead of 10, CellLineWidthFix true instead of false, and the KiCad silk width
// 0,025 instead of 0,2.
void MissingKeysTakeIfMissing(const Settings& s) {
  EXPECT_EQ(s.IntegerText(IntegerSetting::FontSize), "12");
  EXPECT_EQ(s.IntegerText(IntegerSetting::HintBorderWidth), "1");
  EXPECT_TRUE(s.Flag(FlagSetting::CellLineWidthFix));
  EXPECT_FALSE(s.Flag(FlagSetting::MG_OnLineAssyDef));
  EXPECT_EQ(s.RealText(RealSetting::KI_LineSilkDef), "0,025");
  EXPECT_EQ(s.Colour(ColourSetting::Background), 1);
  EXPECT_EQ(s.Text(TextSetting::SS_FileExt), "bmp");
  EXPECT_TRUE(s.Table(CharTableSetting::MG_SymbolNameSwap).empty());
}

// Each value is present but unusable: abc, red, yes, 0.5 with a point, and unit 7, which lies
// beyond the known units. The flag shows the rule best, as its default is true but it loads as
// false.
void UnparsableValuesCountAsMissing(const Settings& s) {
  EXPECT_EQ(s.IntegerText(IntegerSetting::HintBorderWidth), "1");
  EXPECT_EQ(s.Colour(ColourSetting::Background), 1);
  EXPECT_FALSE(s.Flag(FlagSetting::MG_OnCellAttrUp));
  EXPECT_EQ(s.RealText(RealSetting::MG_LineAssyDef), "0,025");
  EXPECT_EQ(s.Choice(ChoiceSetting::MG_Units), 0);
}

// Hexadecimal is accepted, so 0x10 gives 16 and 0xFF gives 255. A flag of 7 counts as true, and "
// 0,0250 " loses its blanks and last zero.
void ValuesAreNormalised(const Settings& s) {
  EXPECT_EQ(s.IntegerText(IntegerSetting::HintBorderWidth), "16");
  EXPECT_EQ(s.Colour(ColourSetting::Background), 255);
  EXPECT_TRUE(s.Flag(FlagSetting::OnAlphaBlend));
  EXPECT_EQ(s.RealText(RealSetting::MG_LineAssyDef), "0,025");
  EXPECT_EQ(s.Choice(ChoiceSetting::MG_Units), 2);
}

// Of seven rows three remain. The keys abc, 300 and -1 are not codes of a single byte and x is no
// replacement code, so those rows are dropped. Code 0 stands for an empty replacement, which keeps
// the row 92=0.
void CharacterTableRows(const Settings& s) {
  const CharTable& table = s.Table(CharTableSetting::MG_CellNameSwap);
  ASSERT_EQ(table.size(), 3U);
  EXPECT_EQ(table[0], (CharTableRow{"\xA8", "\xB8"}));
  EXPECT_EQ(table[1], (CharTableRow{"\\", ""}));
  EXPECT_EQ(table[2], (CharTableRow{")", "_"}));
}

// Rows keep the order of the file, not that of the alphabet, and Input stays as a row although
// nothing follows its equals sign.
void MappingRowsInFileOrder(const Settings& s) {
  const MappingTable& table = s.Mapping(MappingSetting::KI_CompPinType);
  ASSERT_EQ(table.size(), 3U);
  EXPECT_EQ(table[0], (MappingRow{"Power", "W"}));
  EXPECT_EQ(table[1], (MappingRow{"Input", ""}));
  EXPECT_EQ(table[2], (MappingRow{"Passive", "P"}));
}

// File names differ from the names in code: UnitHKP is MG_Units, and MG_CentralLibSection is
// MG_LibrarySymbolDir. Blanks around a value go, but the one inside it stays.
void HandEditedLayout(const Settings& s) {
  EXPECT_EQ(s.Choice(ChoiceSetting::MG_Units), 3);
  EXPECT_EQ(s.Text(TextSetting::MG_LibrarySymbolDir), "\xCC\xEE\xE8 \xD3\xC3\xCE");
}

struct LoadCase {
  const char* name;
  std::string fileText;
  // A plain function per case, so each can check as many settings as it needs and stop early with
  // ASSERT.
  void (*check)(const Settings&);
};

// Built on the first call and kept, since some cases read the fixture file to make their text.
const std::vector<LoadCase>& LoadCases() {
  static const std::vector<LoadCase> cases{
      {"removed_colour_loads_as_1", DefaultsWithLine("ColorTop=255", ""),                                                &RemovedColourLoadsAs1},
      {"missing_section_loads_empty_table",                           DefaultsWithoutSection("MG_PartPinTypeReplace"),
       &MissingSectionLoadsEmptyTable},
      {"missing_keys_take_if_missing",                           "[ViewTools]\r\nFontSize=12\r\n",                             &MissingKeysTakeIfMissing                    },
      {"utf8_byte_order_mark_is_skipped",                           "\xEF\xBB\xBF[ViewTools]\r\nFontSize=12\r\n",
       &MissingKeysTakeIfMissing},
      {"unparsable_values_count_as_missing",
       "[ViewTools]\r\nHintBorderWidth=abc\r\nBackground=red\r\n[MG_Cells]\r\nMG_OnCellAttrUp="
       "yes\r\n"
       "MG_LineAssyDef=0.5\r\n[MG_Main]\r\nUnitHKP=7\r\n",                       &UnparsableValuesCountAsMissing                                                              },
      {"values_are_normalised",
       "[ViewTools]\r\nHintBorderWidth=0x10\r\nBackground=0xFF\r\nOnAlphaBlend=7\r\n[MG_Cells]\r\n"
       "MG_LineAssyDef= 0,0250 \r\n[MG_Main]\r\nUnitHKP=2\r\n",                                    &ValuesAreNormalised                                                         },
      {"character_table_rows",
       "[MG_CellsNameFilter]\r\n168=184\r\nabc=95\r\n300=95\r\n-1=95\r\n92=0\r\n40=x\r\n41=95\r\n",                                     &CharacterTableRows                     },
      {"mapping_rows_in_file_order",
       "[KI_CompPinTypeReplace]\r\nPower=W\r\nInput=\r\nPassive=P\r\n",                               &MappingRowsInFileOrder                                                 },
 // CP1251 text, LF line ends, blanks and other letter case in names, text before a section.
      {"hand_edited_layout",
       "text before any section\n[ mg_main ]\n unithkp = 3 "
       "\n\n[MG_Symbols]\nMG_CentralLibSection=\xCC\xEE\xE8 "
       "\xD3\xC3\xCE\n",                                       &HandEditedLayout                                                                                                },
  };
  return cases;
}

class LoadSettingsTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadSettingsTest, Loads) {
  // A new Settings holds the defaults, so a value such as 1 for a missing colour proves that
  // loading replaced it.
  Settings settings;
  ReadSettingsText(settings, GetParam().fileText);
  GetParam().check(settings);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadSettingsTest, testing::ValuesIn(LoadCases()), test::CaseName());

// The first row replaces a blank, code 32, so an empty replacement should be saved as 32=0.
void ClearFirstPinReplacement(Settings& s) {
  s.Table(CharTableSetting::MG_SymbolPinNameSwap).at(0).replacement.clear();
}
// A row stores one code on each side, so only a and y are saved: 97=121.
void TypeSeveralCharacters(Settings& s) {
  s.Table(CharTableSetting::MG_SymbolPinNameSwap) = {
      CharTableRow{"ab", "yz"}
  };
}
// As a signed char, 0xA8 is −88. The file must hold the unsigned code 168, which is also what
// loading accepts.
void UseCode168(Settings& s) {
  s.Table(CharTableSetting::MG_SymbolPinNameSwap) = {
      CharTableRow{"\xA8", "\xC5"}
  };
}
void DeleteSecondPartRow(Settings& s) {
  CharTable& table = s.Table(CharTableSetting::MG_PartNameSwap);
  table.erase(table.begin() + 1);
}
// The point makes 0.5 no number, just like abc. Both are saved as 1, although a missing
// MG_LineAssyDef loads as 0,025.
void LettersInExpeditionWidths(Settings& s) {
  s.SetRealText(RealSetting::MG_LineAssyDef, "abc");
  s.SetRealText(RealSetting::MG_LineSilkDef, "0.5");
}
// Two of the three are no numbers and get their own fallbacks, 5 for the scale and 2 for the line
// width. 0x20 is a valid number and is saved in decimal as 32.
void LettersInCellIntegers(Settings& s) {
  s.SetIntegerText(IntegerSetting::CellHintMult, "x");
  s.SetIntegerText(IntegerSetting::CellLineWidth, "");
  s.SetIntegerText(IntegerSetting::CellHintWidth, "0x20");
}
void LettersInBorderWidth(Settings& s) {
  s.SetIntegerText(IntegerSetting::HintBorderWidth, "abc");
}
// The fallback belongs to the setting: 4 for the RefDes height, 3 for the type height, 5 for the
// fixed pin length and 1 for the multiplier. 7,50 is a number and is only shortened to 7,5.
void LettersInKicadComponents(Settings& s) {
  s.SetRealText(RealSetting::KI_CompRefDesHeightDef, "?");
  s.SetRealText(RealSetting::KI_CompTypeHeightDef, "?");
  s.SetRealText(RealSetting::KI_CompPinLengthFix, "?");
  s.SetRealText(RealSetting::KI_CompPinLengthMult, "?");
  s.SetRealText(RealSetting::KI_CompPinLengthIncrement, "7,50");
}
// A lone minus is no number. Here the widths return to 0,025 and 0,2, unlike the MG_ widths, which
// become 1.
void LettersInPadsWidths(Settings& s) {
  s.SetRealText(RealSetting::PS_LineAssyDef, "-");
  s.SetRealText(RealSetting::PS_LineSilkDef, "-");
}

struct SaveCase {
  const char* name;
  void (*edit)(Settings&);
  const char* section;
  // The complete section in file order, so a case also shows that the lines it did not edit keep
  // their defaults.
  std::vector<std::string> expectedLines;
};

// Settings that share a fallback rule still need their own rows, because the values differ from
// section to section.
const std::vector<SaveCase>& SaveCases() {
  static const std::vector<SaveCase> cases{
      {"empty_replacement_saved_as_0",              &ClearFirstPinReplacement,  "MG_PinNameFilter",
       std::vector<std::string>{"32=0", "60=95"}                                              },
      {"several_characters_cut_to_the_first",       &TypeSeveralCharacters,     "MG_PinNameFilter",
       std::vector<std::string>{"97=121"}                                                     },
      {"code_168_is_never_negative",                &UseCode168,                "MG_PinNameFilter",
       std::vector<std::string>{"168=197"}                                                    },
      {"deleted_row_is_gone",                       &DeleteSecondPartRow,       "MG_PartsNameFilter",
       std::vector<std::string>{"92=124", "40=95", "41=95"}                                   },
      {"letters_in_reals_use_the_save_fallback",    &LettersInExpeditionWidths, "MG_Cells",
       std::vector<std::string>{"MG_OnRenamePadAtSize=0", "MG_OnLineAssyDef=1", "MG_LineAssyDef=1",
                                "MG_OnLineSilkDef=1", "MG_LineSilkDef=1", "MG_OnCellAttrUp=1"}},
      {"letters_in_border_width_saved_as_1",        &LettersInBorderWidth,      "ViewTools",
       std::vector<std::string>{"HintBorderWidth=1", "OnAlphaBlend=1", "Background=12639424",
                                "BackgroundGraph=15793151", "ColorGrid=12639424", "ShowGrid=1",
                                "ColorGrid0=8421376", "ShowGrid0=1", "FontName=MS Sans Serif",
                                "FontSize=10"}                                                },
      {"letters_in_integers_use_the_save_fallback", &LettersInCellIntegers,     "ViewCells",
       std::vector<std::string>{"ColorTopAssy=16711935",
                                "ShowTopAssy=1",
                                "ColorTopSilk=12632256",
                                "ShowTopSilk=1",
                                "ColorTop=255",
                                "ShowTop=1",
                                "ColorBoard=16711680",
                                "ShowBoard=1",
                                "ColorBottom=65280",
                                "ShowBottom=1",
                                "ColorBottomSilk=8421504",
                                "ShowBottomSilk=1",
                                "ColorBottomAssy=16776960",
                                "ShowBottomAssy=1",
                                "ColorPadTop=255",
                                "ShowPadTop=1",
                                "ColorPadBottom=65280",
                                "ShowPadBottom=1",
                                "ShowPadName=1",
                                "CellLineWidth=2",
                                "CellLineWidthFix=0",
                                "CellHintWidth=32",
                                "CellHintHeight=300",
                                "CellHintWidthFix=1",
                                "CellHintProporc=0",
                                "CellHintMultFix=0",
                                "CellHintMult=5"}                                             },
      {"height_fallbacks_of_the_kicad_components",  &LettersInKicadComponents,  "KI_Comp",
       std::vector<std::string>{"KI_OnCompRefDesHeightDef=1",
                                "KI_CompRefDesHeightDef=4",
                                "KI_OnCompTypeHeightDef=1",
                                "KI_CompTypeHeightDef=3",
                                "KI_OnCompPinNumHeightDef=1",
                                "KI_CompPinNumHeightDef=3",
                                "KI_OnCompPinDesHeightDef=1",
                                "KI_CompPinDesHeightDef=3",
                                "KI_OnCompPinNameHeightDef=1",
                                "KI_CompPinNameHeightDef=3",
                                "KI_OnCompTextHeightDef=1",
                                "KI_CompTextHeightDef=3",
                                "KI_OnCompPinLengthChange=0",
                                "KI_OnCompPinLengthFix=1",
                                "KI_CompPinLengthFix=5",
                                "KI_OnCompPinLengthIncrement=0",
                                "KI_CompPinLengthIncrement=7,5",
                                "KI_OnCompPinLengthMult=0",
                                "KI_CompPinLengthMult=1",
                                "KI_CompWOSymbol=1",
                                "KI_CompWOMod=1",
                                "KI_mmToInchOn=1"}                                            },
      {"pads_width_fallbacks",                      &LettersInPadsWidths,       "PS_Cells",
       std::vector<std::string>{"PS_OnRenamePadAtSize=0", "PS_OnLineAssyDef=1",
                                "PS_LineAssyDef=0,025", "PS_OnLineSilkDef=1", "PS_LineSilkDef=0,2",
                                "PS_OnCellAttrUp=1"}                                          },
  };
  return cases;
}

class SaveSettingsTest : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveSettingsTest, Writes) {
  Settings settings;
  GetParam().edit(settings);
  // Takes the text straight from SettingsFileText, so these cases need no file.
  EXPECT_EQ(SectionLines(SettingsFileText(settings), GetParam().section), GetParam().expectedLines);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveSettingsTest, testing::ValuesIn(SaveCases()), test::CaseName());

// Follows fallbacks through a save and a load, where the rules of both sides meet.
TEST_F(SettingsFileTest, SavedFallbacksAndEmptyReplacementsLoadBack) {
  const fs::path file = folder / "lorventa.ini";
  Settings settings;
  settings.SetRealText(RealSetting::MG_LineAssyDef, "abc");
  settings.SetIntegerText(IntegerSetting::HintBorderWidth, "abc");
  settings.Table(CharTableSetting::MG_SymbolPinNameSwap).at(0).replacement.clear();
  settings.Mapping(MappingSetting::PS_PartType).clear();
  ASSERT_TRUE(SaveSettings(settings, file));

  Settings loaded;
  ASSERT_TRUE(LoadSettings(loaded, file));
  // The save wrote 1, a valid number, so loading has no reason to use its own 0,025.
  EXPECT_EQ(loaded.RealText(RealSetting::MG_LineAssyDef), "1");
  EXPECT_EQ(loaded.IntegerText(IntegerSetting::HintBorderWidth), "1");
  // An empty replacement goes out as code 0 and comes back empty, with its row still there.
  EXPECT_EQ(loaded.Table(CharTableSetting::MG_SymbolPinNameSwap).at(0), (CharTableRow{" ", ""}));
  // A table the user emptied must stay empty and not fill up with the default rows again.
  EXPECT_TRUE(loaded.Mapping(MappingSetting::PS_PartType).empty());
}

// Nothing of the old file is merged: the foreign section disappears and FontSize returns to its
// default.
TEST_F(SettingsFileTest, SaveReplacesTheWholeFile) {
  const fs::path file = folder / "lorventa.ini";
  WriteFile(file, "[Mine]\r\nkept=no\r\n[ViewTools]\r\nFontSize=16\r\n");
  ASSERT_TRUE(SaveSettings(Settings{}, file));
  EXPECT_EQ(ReadFile(file), ExpectedDefaults());
}

TEST_F(SettingsFileTest, FailedSaveKeepsThePreviousFile) {
  const fs::path file = folder / "lorventa.ini";
  WriteFile(file, "[ViewTools]\r\nFontSize=16\r\n");
  // The new text is written beside the file first, under a name of this process; make that
  // impossible.
  fs::create_directory(folder / ("lorventa.ini." + std::to_string(CurrentProcessId()) + ".new"));
  Settings settings;
  settings.SetIntegerText(IntegerSetting::FontSize, "8");

  // The directory just made has the name this save wants to write to. If that naming changes, the
  // save will succeed and the test will fail at the next check.
  const auto saved = SaveSettings(settings, file);

  ASSERT_FALSE(saved);
  EXPECT_NE(saved.error().message.find(file.string()), std::string::npos);
  // The old text must still be whole, while the edit in memory is kept so that the user can save
  // again.
  EXPECT_EQ(ReadFile(file), "[ViewTools]\r\nFontSize=16\r\n");
  EXPECT_EQ(settings.IntegerText(IntegerSetting::FontSize), "8");
}

TEST_F(SettingsFileTest, UnwritableFirstStartStillGivesTheDefaults) {
  WriteFile(folder / "plain-file", "");
  // Uses a regular file as if it were a folder. That fails for every user, root included, which
  // file permissions would not.
  const fs::path file = folder / "plain-file" / "lorventa.ini";
  Settings settings;
  settings.SetColour(ColourSetting::ColorTop, 7);

  const auto loaded = LoadSettings(settings, file);

  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().message.find(file.string()), std::string::npos);
  // The error only says that the file could not be written; the settings are still brought back to
  // the defaults, away from colour 7.
  EXPECT_EQ(settings, Settings{});
}

TEST_F(SettingsFileTest, DefaultsReplaceAnEditedFile) {
  const fs::path file = folder / "lorventa.ini";
  Settings settings;
  settings.SetFlag(FlagSetting::ShowGrid, false);
  ASSERT_TRUE(SaveSettings(settings, file));
  ASSERT_TRUE(WriteDefaultSettings(file));
  // Loads into the same object, whose ShowGrid is still false, so the true below can only come
  // from the rewritten file.
  ASSERT_TRUE(LoadSettings(settings, file));
  EXPECT_TRUE(settings.Flag(FlagSetting::ShowGrid));
  EXPECT_EQ(ReadFile(file), ExpectedDefaults());
}

// Files that hold no section of the settings at all: the defaults are used (tables included, not
// left empty), and the file stays as it is until the person saves.
std::string Utf16(std::string_view text) {
  // Starts with the little-endian byte order mark FF FE and puts a zero after each byte, so [
  // becomes 5B 00. That is true UTF-16 for ASCII characters only.
  std::string out = "\xFF\xFE";
  for (char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

// Drops each LF and leaves the CR, so the whole text becomes one line to a reader that splits at
// LF.
std::string CrOnly(std::string text) {
  std::string out;
  for (char c : text) {
    if (c != '\n') {
      out += c;
    }
  }
  return out;
}

struct UnrecognisedCase {
  const char* name;
  std::string fileText;
};

const std::vector<UnrecognisedCase>& UnrecognisedCases() {
  static const std::vector<UnrecognisedCase> cases{
      {"empty",                 ""                                   },
      {"utf16",                 Utf16(ExpectedDefaults())            },
      {"cr_only_line_ends",     CrOnly(ExpectedDefaults())           },
      {"random_bytes",          "\x8F\x01[\xC3\x00\x7F]=\xFF\r\n\x02"},
      {"only_foreign_sections", "[Mine]\r\nkept=no\r\n"              },
  };
  return cases;
}

// Writes the case's text to a file before each test and removes it afterwards.
class UnrecognisedSettingsTest : public testing::TestWithParam<UnrecognisedCase> {
 protected:
  void SetUp() override {
    file = test::TestTempPath(".ini");
    WriteFile(file, GetParam().fileText);
  }
  void TearDown() override { fs::remove(file); }
  fs::path file;
};

TEST_P(UnrecognisedSettingsTest, LoadsTheDefaultsAndKeepsTheFile) {
  Settings settings;
  settings.SetColour(ColourSetting::ColorTop, 7);
  // The table is emptied because a missing section on its own loads as an empty table; here the
  // default rows must come back instead.
  settings.Table(CharTableSetting::MG_CellNameSwap).clear();

  const auto loaded = LoadSettings(settings, file);

  ASSERT_TRUE(loaded);
  // An unrecognised file counts as a successful load. This flag is how the caller learns that the
  // values are defaults and did not come from the file.
  EXPECT_FALSE(loaded->recognised);
  EXPECT_EQ(settings, Settings{});
  // Unlike a missing file, one with foreign content is not replaced by the defaults on loading.
  EXPECT_EQ(ReadFile(file), GetParam().fileText);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         UnrecognisedSettingsTest,
                         testing::ValuesIn(UnrecognisedCases()),
                         test::CaseName());

// One known section is enough for the file to count as recognised.
TEST_F(SettingsFileTest, ARecognisedFileSaysSo) {
  const fs::path file = folder / "lorventa.ini";
  WriteFile(file, "[ViewTools]\r\nFontSize=16\r\n");
  Settings settings;
  const auto loaded = LoadSettings(settings, file);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->recognised);
  EXPECT_EQ(settings.IntegerText(IntegerSetting::FontSize), "16");
}

// What cannot be read as a file of settings is the "cannot read" error, returned at once, with the
// settings in memory unchanged: a read error, a FIFO (which would wait for a writer), a device
// that never ends.
void ExpectUnreadable(const fs::path& file, std::string_view wanted) {
  Settings settings;
  // Colour 7 is not the default, so finding it again at the end shows that the failed load neither
  // read values nor reset them.
  settings.SetColour(ColourSetting::ColorTop, 7);
  const auto started = std::chrono::steady_clock::now();

  const auto loaded = LoadSettings(settings, file);

  // Catches a slow return, but a load that never returns would not get this far; the FIFO test
  // brings its own way out of that.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().message, Sprintf(wanted, file.string()));
  EXPECT_EQ(settings.Colour(ColourSetting::ColorTop), 7);
}

// Holds %s for the path, so the same text serves each file and the message is compared in full.
constexpr std::string_view kCannotRead = "Не удалось прочитать файл настроек \"%s\".";

TEST(SettingsReadErrorTest, AReadErrorIsReportedNotThrown) {
  // Reading this process's memory from address 0 fails with an I/O error.
  ExpectUnreadable("/proc/self/mem", kCannotRead);
}

TEST(SettingsReadErrorTest, ADeviceIsNotRead) {
  ExpectUnreadable("/dev/zero", kCannotRead);
}

TEST(SettingsReadErrorTest, AFifoIsNotWaitedFor) {
  const fs::path fifo = test::TestTempPath(".fifo");
  // mkfifo fails if the path already exists, so a pipe left by an earlier run is removed first.
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Should the load wait for a writer after all, one comes after a while, so the test fails
  // instead of hanging.
  std::promise<void> done;
  // Waits three seconds, longer than the one second allowed in ExpectUnreadable, so a load that
  // was released by this writer still fails the time check.
  std::thread writer([&fifo, finished = done.get_future()] {
    if (finished.wait_for(std::chrono::seconds(3)) == std::future_status::timeout) {
      // With O_NONBLOCK, opening a FIFO for writing fails at once if nobody reads it, so this
      // thread cannot hang either.
      const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        ::close(fd);
      }
    }
  });
  ExpectUnreadable(fifo, kCannotRead);
  // Wakes the thread as soon as the load has returned. A failed ASSERT in ExpectUnreadable leaves
  // only that function, so this line and the join are still reached; destroying an unjoined thread
  // would end the program.
  done.set_value();
  writer.join();
  fs::remove(fifo);
}

TEST(SettingsReadErrorTest, AFileOver64MegabytesIsNotRead) {
  const fs::path file = test::TestTempPath(".ini");
  // The file begins with valid settings, so its size, one byte over the limit, is the only reason
  // to refuse it.
  WriteFile(file, "[ViewTools]\r\nFontSize=16\r\n");
  fs::resize_file(file, std::uintmax_t{64} * 1024 * 1024 + 1);  // sparse: costs no disc space
  ExpectUnreadable(file, "Файл настроек \"%s\" больше 64 МБ и не прочитан.");
  fs::remove(file);
}

// A settings file kept elsewhere and linked in stays a link: saving writes where it points.
TEST_F(SettingsFileTest, SavingThroughASymbolicLinkKeepsTheLink) {
  fs::create_directories(folder / "dotfiles");
  const fs::path target = folder / "dotfiles" / "lorventa.ini";
  const fs::path link = folder / "lorventa.ini";
  WriteFile(target, "[ViewTools]\r\nFontSize=16\r\n");
  // The link is relative, so its target is looked up from the link's own folder and not from the
  // current directory.
  fs::create_symlink(fs::path("dotfiles") / "lorventa.ini", link);

  ASSERT_TRUE(SaveSettings(Settings{}, link));

  // Writing a new file and renaming it over the link would leave a plain file here and the old
  // text in dotfiles.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), fs::path("dotfiles") / "lorventa.ini");
  EXPECT_EQ(ReadFile(target), ExpectedDefaults());
}

TEST_F(SettingsFileTest, AFirstStartThroughADanglingLinkCreatesItsTarget) {
  fs::create_directories(folder / "dotfiles");
  const fs::path target = folder / "dotfiles" / "lorventa.ini";
  const fs::path link = folder / "lorventa.ini";
  // The target's folder exists but the target does not, so the link leads nowhere and the load has
  // to treat this as a first start.
  fs::create_symlink(target, link);
  Settings settings;

  ASSERT_TRUE(LoadSettings(settings, link));

  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(target), ExpectedDefaults());
}

TEST_F(SettingsFileTest, ALinkThatLoopsIsAWriteError) {
  const fs::path link = folder / "lorventa.ini";
  // The link points to itself, so following it never reaches a file. The save must report that and
  // not put a file in the link's place.
  fs::create_symlink(link, link);
  const auto saved = SaveSettings(Settings{}, link);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().message,
            Sprintf("Не удалось записать файл настроек \"%s\".", link.string()));
  EXPECT_TRUE(fs::is_symlink(link));
}

// Each section header is found by its name among many (the cost is measured in
// bench/ScaleBench.cpp).
TEST(SettingsScaleTest, TwoHundredThousandSectionsStillFindTheirOwn) {
  std::string text;
  for (int i = 0; i < 200000; ++i) {
    text += "[Section" + std::to_string(i) + "]\r\nkey=value\r\n";
  }
  // The wanted section comes last, after 200,000 foreign ones that have to be passed over.
  text += "[ViewTools]\r\nFontSize=12\r\n";
  Settings settings;

  ReadSettingsText(settings, text);

  EXPECT_EQ(settings.IntegerText(IntegerSetting::FontSize), "12");
}

}  // namespace
}  // namespace lorventa
