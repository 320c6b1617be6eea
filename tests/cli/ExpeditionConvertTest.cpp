// The Expedition export of the bundled example through the batch converter, read back record by
// record: every checked item is there once, and every reference finds what it names.
#include "cli/ConvertRun.h"
#include "core/Cp1251.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace lorventa::test {
namespace {

namespace fs = std::filesystem;

// The lines of a CP1251 CR LF file as UTF-8; a line feed without its carriage return fails.
std::vector<std::string> CrlfLines(const fs::path& path) {
  // The bytes are split before decoding, so that line ends are judged exactly as they are in the
  // file.
  const std::string bytes = ReadFile(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    // An unfinished last line is reported and then dropped; the loop must stop there because npos
    // cannot serve as an end position.
    const std::size_t end = bytes.find('\n', start);
    EXPECT_NE(end, std::string::npos) << path << ": the last line has no line end";
    if (end == std::string::npos) {
      break;
    }
    // The test end > start keeps the look back inside the current line. For an empty line with a
    // bare line feed it would otherwise read the byte before the line.
    EXPECT_TRUE(end > start && bytes[end - 1] == '\r') << path << ": a bare line feed";
    // Cuts the carriage return: for "AB\r\n" start is 0 and end is 3, so two characters remain.
    // When end equals start nothing is subtracted, which keeps the unsigned length from wrapping.
    lines.push_back(Cp1251ToUtf8(bytes.substr(start, end - start - (end > start ? 1 : 0))));
    start = end + 1;
  }
  return lines;
}

// The quoted values of the lines that begin with head, in file order.
std::vector<std::string> Quoted(const std::vector<std::string>& lines, const std::string& head) {
  std::vector<std::string> values;
  for (const std::string& line : lines) {
    // The space and quote after head make the match exact: ".PAD" does not pick up ".PADSTACK"
    // lines. The search is tied to position 0, so leading dots and tabs must be part of head.
    if (line.rfind(head + " \"", 0) == 0) {
      const std::size_t from = head.size() + 2;
      values.push_back(line.substr(from, line.find('"', from) - from));
    }
  }
  return values;
}

// Makes comparisons independent of file order but still sensitive to repeats: an item written
// twice appears twice and fails, which a set would hide.
std::multiset<std::string> Bag(const std::vector<std::string>& values) {
  return {values.begin(), values.end()};
}

// The same point in two units: 100 mil is 2.54 mm, so a wrong conversion shows in the coordinates
// as well as in the keyword.
struct UnitCase {
  const char* name;
  int unit;               // UnitHKP in the settings file
  const char* keyword;    // after .UNITS
  const char* secondPin;  // DIP8's pin 2 at (0, -100 mil)
};

class ExpeditionConvertTest : public ConvertTest, public testing::WithParamInterface<UnitCase> {
 protected:
  // The first-start settings with the given Expedition unit.
  void WriteSettings(int unit) {
    // A plain reading run makes the converter write its default settings, which are then edited.
    // The file therefore has the converter's own form and not one made up here.
    ASSERT_EQ(Convert("--settings s.ini -q example.lia").exitCode, 0);
    std::string ini = ReadFile(mFolder / "s.ini");
    // The line end in the needle ensures that the value is exactly 0, not the start of a longer
    // one. The replacement below leaves the line end alone.
    const std::size_t at = ini.find("UnitHKP=0\r\n");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, std::string("UnitHKP=0").size(), "UnitHKP=" + std::to_string(unit));
    std::ofstream(mFolder / "s.ini", std::ios::binary) << ini;
  }
};

TEST_P(ExpeditionConvertTest, WritesEveryCheckedItemOnceAndEveryReferenceResolves) {
  WriteSettings(GetParam().unit);
  // The folder name has a space and the base name is Cyrillic, so the paths are tried along with
  // the export.
  const RunOutput run =
      Convert("--settings s.ini --to expedition --out 'out dir' --name Пример example.lia");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const fs::path out = mFolder / "out dir";
  const std::string units = std::string(".UNITS ") + GetParam().keyword;

  const auto pads = CrlfLines(out / "Пример_Pad.HKP");
  EXPECT_EQ(pads.front(), ".FILETYPE PADSTACK_LIBRARY");
  EXPECT_EQ(std::count(pads.begin(), pads.end(), units), 3);
  const std::vector<std::string> padstacks = Quoted(pads, ".PADSTACK");
  EXPECT_EQ(Bag(padstacks),
            (std::multiset<std::string>{"ELL60", "MTHOLE", "RECT60", "SMD 1x2 мм", "VIA_Def"}));
  const std::vector<std::string> padRecords = Quoted(pads, ".PAD");
  const std::set<std::string> padNames(padRecords.begin(), padRecords.end());
  // The set drops repeats and the vector keeps them, so equal sizes mean that every pad name is
  // unique.
  EXPECT_EQ(padNames.size(), padRecords.size()) << "a pad written twice";
  for (const char* role : {"...TOP_PAD", "...BOTTOM_PAD", "...INTERNAL_PAD"}) {
    for (const std::string& pad : Quoted(pads, role)) {
      EXPECT_TRUE(padNames.contains(pad)) << role << " " << pad;
    }
  }

  const auto cells = CrlfLines(out / "Пример_Cell.HKP");
  EXPECT_EQ(cells.front(), ".FILETYPE CELL_LIBRARY");
  const std::vector<std::string> packages = Quoted(cells, ".PACKAGE_CELL");
  EXPECT_EQ(Bag(packages), (std::multiset<std::string>{"DIP8.Primary", "КОРПУС_2.Основной",
                                                       "КОРПУС_2.Плотный", "HOLE.Primary"}));
  // References are looked up in the padstacks read from the other file, so a name spelled
  // differently in the two files fails here.
  for (const std::string& padstack : Quoted(cells, "...PADSTACK")) {
    EXPECT_NE(std::find(padstacks.begin(), padstacks.end(), padstack), padstacks.end()) << padstack;
  }
  // A whole line is compared, so "(0, -100)" cannot match a longer number.
  EXPECT_NE(std::find(cells.begin(), cells.end(), GetParam().secondPin), cells.end());

  // Symbol name to the pin names in its file, gathered here and needed below to check the parts.
  std::map<std::string, std::set<std::string>> symbolPins;
  for (const auto& entry : fs::directory_iterator(out / "Пример_Symbols")) {
    const auto lines = CrlfLines(entry.path());
    // The lines are indexed at 0 and 1 and the end marker is expected after them, so a shorter
    // file must stop the test.
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[0], "V 51");
    // Only the length of the prefix counts: 15 characters are skipped, whatever the digits in the
    // file are. The rest of the line is the name.
    const std::string name = lines[1].substr(std::string("K 123456789012 ").size());
    EXPECT_EQ(entry.path().filename().string(), name + ".1");
    EXPECT_EQ(lines.back(), "E");
    for (const std::string& line : lines) {
      if (line.rfind("L ", 0) == 0) {
        // The label is the text after the last space of the line.
        symbolPins[name].insert(line.substr(line.rfind(' ') + 1));
      }
    }
    // Registers a symbol without any label too, so that the count below is right. An entry that
    // exists keeps its pins.
    symbolPins.try_emplace(name);
  }
  EXPECT_EQ(symbolPins.size(), 4U);
  for (const char* name : {"NAND2", "NAND2_IEEE", "POWER", "ДИОД"}) {
    EXPECT_TRUE(symbolPins.contains(name)) << name;
  }

  const auto parts = CrlfLines(out / "Пример_Part.HKP");
  EXPECT_EQ(parts.front(), ".Filetype ASCII_PDB");
  EXPECT_EQ(Bag(Quoted(parts, ".Number")),
            (std::multiset<std::string>{"К155ЛА3", "КД522", "LED_RED", "MOUNT"}));
  for (const char* role : {"\t..TopCell", "\t..AltCell"}) {
    for (const std::string& cell : Quoted(parts, role)) {
      EXPECT_NE(std::find(packages.begin(), packages.end(), cell), packages.end()) << cell;
    }
  }
  // Each symbol line's pin names are names of that symbol's pins.
  std::string symbol;
  int pinNames = 0;
  for (const std::string& line : parts) {
    // The prefix is 19 characters long and the closing quote is one more, hence size - 20: for
    // NAND2 the line has 25 characters and 5 remain. The name is kept for the pin lines that
    // follow it.
    if (line.rfind("\t..Symbol \"Symbols:", 0) == 0) {
      symbol = line.substr(19, line.size() - 20);
      EXPECT_TRUE(symbolPins.contains(symbol)) << symbol;
    } else if (line.rfind("\t\t\t....PinName \"", 0) == 0) {
      // The same cut with a prefix of 16 characters and one closing quote.
      const std::string pin = line.substr(16, line.size() - 17);
      EXPECT_TRUE(symbolPins[symbol].contains(pin)) << symbol << " " << pin;
      ++pinNames;
    }
  }
  // Without the count the loop would also pass if it matched no line at all. The sum is 3 + 2 + 2.
  EXPECT_EQ(pinNames, 7);  // NAND2 A B Y, POWER VCC GND, ДИОД A K

  // The library's Cyrillic names are CP1251 bytes in the files.
  EXPECT_NE(ReadFile(out / "Пример_Part.HKP").find(Utf8ToCp1251("\"К155ЛА3\"")), std::string::npos);
  const std::string log = Cp1251ToUtf8(ReadFile(mFolder / "example.log"));
  // The encryption program cannot be started here. That is noted in the log but does not fail the
  // export, which ended with 0 above.
  EXPECT_NE(log.find("Файл КП не зашифрован: не удалось запустить DataConvert.exe.\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(run.out.find("КП - 5; корпусов - 4; УГО - 4; компонентов - 4."), std::string::npos)
      << run.out;
}

INSTANTIATE_TEST_SUITE_P(Units,
                         ExpeditionConvertTest,
                         testing::Values(UnitCase{"mm", 0, "MM", "...XY (0, -2.54)"},
                                         UnitCase{"mil", 2, "TH", "...XY (0, -100)"}),
                         CaseName());

// Each test begins with a complete export already in place, so that the next run meets existing
// files. What a test wants to see written or not written, it removes first.
class ExpeditionOverwriteTest : public ConvertTest {
 protected:
  void SetUp() override {
    // The base must go first: it creates the folder and the library that the export needs.
    ConvertTest::SetUp();
    ASSERT_EQ(Convert(kExport).exitCode, 0);
  }
  static constexpr const char* kExport =
      "--settings s.ini --to expedition --out out --name lib -q example.lia";
};

TEST_F(ExpeditionOverwriteTest, AnswersFromTheTerminal) {
  // Да for the padstack library, Всё for the cell library: nothing more is asked.
  RunOutput run = Convert(std::string("--overwrite ask ") + kExport, "Да\nВсё\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("Файл \"lib_Pad.HKP\" уже существует!"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Файл \"lib_Cell.HKP\" уже существует!"), std::string::npos);
  // Standard error holds the questions, so the absence of a symbol file's name shows that Всё
  // covered the files after the cell library.
  EXPECT_EQ(run.err.find("NAND2.1"), std::string::npos);

  // Нет at the cell library: the padstack library (asked first, Да) is written, nothing after.
  fs::remove(mFolder / "out" / "lib_Part.HKP");
  // The part library was removed just before, so its absence afterwards proves that the export
  // went no further than the refusal.
  run = Convert(std::string("--overwrite ask ") + kExport, "Да\nНет\n");
  EXPECT_EQ(run.exitCode, 4) << run.err;
  EXPECT_FALSE(fs::exists(mFolder / "out" / "lib_Part.HKP"));
}

// With the three libraries removed, only the symbol files of the first export are in the way, so
// the refusal comes in the middle of the run.
TEST_F(ExpeditionOverwriteTest, ASymbolFileRefusedEndsWithFour) {
  for (const char* file : {"lib_Pad.HKP", "lib_Cell.HKP", "lib_Part.HKP"}) {
    fs::remove(mFolder / "out" / file);
  }
  const RunOutput run = Convert(std::string("--overwrite never ") + kExport);
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_NE(run.err.find("Экспорт остановлен: файл"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("NAND2.1"), std::string::npos) << run.err;
  // The cell library was written anew before the symbols were reached and stays. The part library
  // comes after them and is missing.
  EXPECT_TRUE(fs::exists(mFolder / "out" / "lib_Cell.HKP"));
  EXPECT_FALSE(fs::exists(mFolder / "out" / "lib_Part.HKP"));
}

}  // namespace
}  // namespace lorventa::test
