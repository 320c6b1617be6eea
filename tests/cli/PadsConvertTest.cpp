// The PADS export of the bundled example through the batch converter, in millimetres and in mils:
// three CP1251 files with CR LF whose decals, part types, gates and pin maps fit together, and
// the overwrite questions answered before any file is created.
#include "core/Cp1251.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Binary mode keeps CR LF as it stands in the file, which the line end checks depend on. A file
// that can't be opened reads as an empty string, so a missing output shows up as a failed
// comparison and not as an error here.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Splits at runs of white space, so a record's fields are found whatever its column padding. The
// exact field counts asserted on the headers hold only while no name contains a space.
std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The records of a PADS library file: the blocks of lines between empty lines.
std::vector<std::vector<std::string>> Blocks(const std::string& file) {
  // One block is open from the start, so the result is never empty. "H", empty line, "A", "B",
  // empty line, "*END*" gives {H}, {A, B}, {*END*}. Two empty lines in a row leave an empty block,
  // on which the callers' at(0) throws.
  std::vector<std::vector<std::string>> blocks(1);
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t end = file.find("\r\n", at);
    const std::string line = file.substr(at, end - at);
    // A last line without CR LF still counts: find gives npos, substr then runs to the end of the
    // file, and the walk stops at its size. When the file does end in CR LF, no empty block is
    // added after it.
    at = end == std::string::npos ? file.size() : end + 2;
    if (line.empty()) {
      blocks.emplace_back();
    } else {
      blocks.back().push_back(line);
    }
  }
  return blocks;
}

// Lines "T<x> ..." are terminals; "TIMESTAMP" is not one.
int Terminals(const std::vector<std::string>& block) {
  // The character after the T may be the minus sign or a digit of the x coordinate, as in "T-2.54"
  // or "T0". The size test comes first because index 1 is read next.
  return static_cast<int>(std::count_if(block.begin(), block.end(), [](const std::string& line) {
    return line.size() > 1 && line[0] == 'T' && (line[1] == '-' || std::isdigit(line[1]));
  }));
}

struct RunOutput {
  int exitCode;
  std::string out;
  std::string err;
};

class PadsConvertTest : public testing::Test {
 protected:
  void SetUp() override {
    // The name of a parameterized test contains a slash, as in
    // "WritesThreeFilesThatFitTogether/mm", so the folder can be two levels deep, which
    // create_directories allows for.
    mFolder =
        std::filesystem::path(testing::TempDir())
        / ("pads_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by an earlier run would otherwise count as existing output, or as settings
    // already written.
    std::filesystem::remove_all(mFolder);
    std::filesystem::create_directories(mFolder);
    std::filesystem::copy_file(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia",
                               mFolder / "example.lia");
  }

  // Runs the converter through the shell inside the test's own folder, so the relative names in
  // the arguments (s.ini, out, example.lia) land there. The answers become its standard input;
  // with the default empty text the program meets the end of input at its first read.
  RunOutput Convert(const std::string& arguments, const std::string& answers = "") {
    WriteFile(mFolder / "answers.txt", answers);
    const auto out = mFolder / "stdout.txt";
    const auto err = mFolder / "stderr.txt";
    // The paths are quoted for the shell, but the arguments are not, so that the shell splits them
    // into separate words.
    const std::string command = "cd '" + mFolder.string() + "' && '" + LORVENTA_CONVERT + "' "
                                + arguments + " <answers.txt >'" + out.string() + "' 2>'"
                                + err.string() + "'";
    const int status = std::system(command.c_str());
    // The result of std::system is a wait status, and the exit code in it has a meaning only after
    // a normal exit. Any other end gives -1, which matches neither of the codes 0 and 4 that the
    // tests expect.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
  }

  // The folder and base name repeat "--out out --name lib" of the tests' command lines; they must
  // change together.
  std::string Output(const std::string& extension) {
    return ReadFile(mFolder / "out" / ("lib" + extension));
  }

  std::filesystem::path mFolder;
};

// One PADS unit and its traces in the output: the settings line that selects it, the letter in the
// decal and part type headers, and one whole terminal line with coordinates in that unit.
struct UnitCase {
  const char* name;
  const char* unitsLine;
  char unitLetter;
  const char* dip8Terminal2;
};

class PadsConvertUnitsTest : public PadsConvertTest,
                             public testing::WithParamInterface<UnitCase> {};

TEST_P(PadsConvertUnitsTest, WritesThreeFilesThatFitTogether) {
  const UnitCase& unit = GetParam();
  // The defaults as the program writes them, with the PADS unit of the case.
  ASSERT_EQ(Convert("--settings s.ini -q example.lia").exitCode, 0);
  std::string ini = ReadFile(mFolder / "s.ini");
  // The default line must be found, for otherwise the case would run without its unit. The 10
  // replaced below is the length of "UnitPADS=0", so the rest of the settings file keeps its
  // place.
  const std::size_t at = ini.find("UnitPADS=0");
  ASSERT_NE(at, std::string::npos);
  ini.replace(at, 10, unit.unitsLine);
  WriteFile(mFolder / "s.ini", ini);

  // This second run reads the settings file written by the first one and edited above. The counts
  // in its message, 4, 7 and 4, are those of the decals and part types found in the files further
  // down.
  const RunOutput run = Convert("--settings s.ini --to pads --out out --name lib example.lia");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Библиотека \"example\" была успешно записана для PADS:\n"
                         "корпусов - 4; УГО - 7; компонентов - 4.\n"),
            std::string::npos)
      << run.out;

  const std::map<std::string, std::string> files{
      {".c", "*PADS-LIBRARY-SCH-DECALS-V2007*"},
      {".d", "*PADS-LIBRARY-PCB-DECALS-V2007*"},
      {".p", "*PADS-LIBRARY-PART-TYPES-V2007*"}
  };
  for (const auto& [extension, firstLine] : files) {
    const std::string bytes = Output(extension);
    // The comparison takes in the CR LF after the heading, so a first line that merely begins with
    // the heading fails.
    EXPECT_EQ(bytes.substr(0, firstLine.size() + 2), firstLine + "\r\n") << extension;
    // "\r\n*END*\r\n" is nine bytes long. In a shorter file the unsigned size() - 9 would wrap
    // round and substr would throw. The leading CR LF makes sure that *END* has a line of its own.
    ASSERT_GE(bytes.size(), 9u);
    EXPECT_EQ(bytes.substr(bytes.size() - 9), "\r\n*END*\r\n") << extension;
    // No CR or LF may stand alone. Blocks splits only at the pair, so a lone LF would silently
    // join two lines in the checks that follow.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') {
        ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << extension << " byte " << i;
      } else if (bytes[i] == '\r') {
        ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << extension << " byte " << i;
      }
    }
  }

  // .c: one decal per symbol and per pin length, each with its terminals; names unique.
  std::map<std::string, int> symbolDecals;
  const auto c = Blocks(Output(".c"));
  // The first block is the heading and the last is *END*, so the walk covers what lies between
  // them.
  for (std::size_t i = 1; i + 1 < c.size(); ++i) {
    const auto header = Fields(c[i].at(0));
    ASSERT_EQ(header.size(), 12u) << c[i][0];
    // Field 10 is the declared number of terminals. A repeated name makes emplace return false,
    // which is how uniqueness is checked; the map then also serves to look up the symbol decals
    // named by the gates.
    EXPECT_TRUE(symbolDecals.emplace(header[0], std::stoi(header[10])).second) << header[0];
    EXPECT_EQ(Terminals(c[i]), std::stoi(header[10])) << header[0];
  }
  EXPECT_EQ(symbolDecals, (std::map<std::string, int>{
                              {"NAND2",                            3},
                              {"NAND2_IEEE",                       3},
                              {"POWER",                            2},
                              {lorventa::Utf8ToCp1251("ДИОД"), 2},
                              {"PIN508",                           0},
                              {"PIN762",                           0},
                              {"PIN254",                           0}
  }));

  // .d: one decal per cell graphic with its terminals and pad stacks, in the unit of the case.
  std::map<std::string, int> pcbDecals;
  const auto d = Blocks(Output(".d"));
  for (std::size_t i = 1; i + 1 < d.size(); ++i) {
    const auto header = Fields(d[i].at(0));
    ASSERT_EQ(header.size(), 11u) << d[i][0];
    EXPECT_EQ(header[1], std::string(1, unit.unitLetter));
    EXPECT_TRUE(pcbDecals.emplace(header[0], std::stoi(header[8])).second) << header[0];
    EXPECT_EQ(Terminals(d[i]), std::stoi(header[8])) << header[0];
    // rfind with position 0 tests only the start of the line, so "PAD " further along is not
    // counted. The total must equal header field 9.
    const auto stacks = std::count_if(d[i].begin(), d[i].end(), [](const std::string& line) {
      return line.rfind("PAD ", 0) == 0;
    });
    EXPECT_EQ(stacks, std::stoi(header[9])) << header[0];
  }
  EXPECT_EQ(pcbDecals, (std::map<std::string, int>{
                           {"DIP8.Primary",                                            8},
                           {lorventa::Utf8ToCp1251("КОРПУС_2.Основной"), 2},
                           {lorventa::Utf8ToCp1251("КОРПУС_2.Плотный"),   2},
                           {"HOLE.Primary",                                            1}
  }));
  // The CR LF on both sides makes this a match of a whole line and not of a part of a longer
  // number.
  EXPECT_NE(Output(".d").find(unit.dip8Terminal2), std::string::npos);

  // .p: one part type per part; its decals exist, its gates name symbol decals that exist, its
  // pin map has one entry per terminal of its first decal, and its pins name those terminals.
  std::set<std::string> partTypes;
  const auto p = Blocks(Output(".p"));
  std::map<std::string, std::set<std::string>> unresolved;
  for (std::size_t i = 1; i + 1 < p.size(); ++i) {
    const auto& block = p[i];
    const auto header = Fields(block.at(0));
    ASSERT_EQ(header.size(), 10u) << block[0];
    EXPECT_TRUE(partTypes.insert(header[0]).second) << header[0];
    EXPECT_EQ(header[2], std::string(1, unit.unitLetter));
    // Stays 0 for a part without a cell. Its pins then have no terminals to be compared with, and
    // the checks below let them pass.
    int terminals = 0;
    if (header[1] != "(No_Cells)") {
      // Several decals are joined by colons. Every one must be in the .d file, but the first alone
      // decides how many terminals the part has.
      std::istringstream decals(header[1]);
      std::string decal;
      bool first = true;
      while (std::getline(decals, decal, ':')) {
        ASSERT_TRUE(pcbDecals.contains(decal)) << decal;
        if (first) {
          terminals = pcbDecals.at(decal);
          first = false;
        }
      }
    }
    const int attrs = std::stoi(header[4]);
    const int gates = std::stoi(header[5]);
    const int signals = std::stoi(header[6]);
    const int mapped = std::stoi(header[7]);
    // A pin map is either absent or complete. Without one the terminals go by their numbers, so
    // names becomes "1" to "8" for a decal of eight; with one, the names are the entries of the
    // block's last line.
    EXPECT_TRUE(mapped == 0 || mapped == terminals) << header[0];
    std::set<std::string> names;
    if (mapped > 0) {
      const auto entries = Fields(block.back());
      EXPECT_EQ(static_cast<int>(entries.size()), mapped) << header[0];
      names.insert(entries.begin(), entries.end());
    } else {
      for (int k = 1; k <= terminals; ++k) {
        names.insert(std::to_string(k));
      }
    }
    // Index of the first gate line: after the header, one more line and the attribute lines. With
    // 3 attributes it is 5. From here the counts in the records steer the walk, and a count that
    // is too high ends in at() throwing.
    std::size_t line = 2 + static_cast<std::size_t>(attrs);
    for (int g = 0; g < gates; ++g) {
      const auto gate = Fields(block.at(line++));
      ASSERT_EQ(gate.size(), 4u) << header[0];
      ASSERT_EQ(gate[0], "GATE");
      // Each gate line is followed by gate[1] lines with symbol decal names and then by gate[2]
      // pin lines, in this order.
      for (int s = 0; s < std::stoi(gate[1]); ++s) {
        EXPECT_TRUE(symbolDecals.contains(block.at(line++))) << header[0];
      }
      for (int pin = 0; pin < std::stoi(gate[2]); ++pin) {
        const std::string des = Fields(block.at(line++)).at(0);
        if (terminals > 0 && !names.contains(des)) {
          // Pins without a terminal are gathered per part and not failed at once, because the
          // example is known to have some; the whole set is compared after the loop.
          unresolved[header[0]].insert(des);
        }
      }
    }
    for (int s = 0; s < signals; ++s) {
      const auto sigpin = Fields(block.at(line++));
      ASSERT_EQ(sigpin.at(0), "SIGPIN");
      EXPECT_TRUE(terminals == 0 || names.contains(sigpin.at(1))) << header[0];
    }
    // The walk must use up the block exactly, save for the pin map line when there is one. A
    // surplus line in a part type is caught here.
    EXPECT_EQ(line + (mapped > 0 ? 1 : 0), block.size()) << header[0];
  }
  EXPECT_EQ(partTypes.size(), 4u);
  EXPECT_TRUE(partTypes.contains(lorventa::Utf8ToCp1251("К155ЛА3")));
  EXPECT_TRUE(partTypes.contains(lorventa::Utf8ToCp1251("КД522")));
  // The example's К155ЛА3 has fourteen pins on the eight pads of DIP8: the five pins that the
  // library puts on no pad are the only ones without a terminal.
  EXPECT_EQ(unresolved, (std::map<std::string, std::set<std::string>>{
                            {lorventa::Utf8ToCp1251("К155ЛА3"), {"9", "10", "11", "12", "13"}}
  }));
  EXPECT_EQ(Output(".p").find("К155ЛА3"), std::string::npos) << "CP1251, not UTF-8";
}

// Both cases describe one terminal: 2.54 mm is 100 mils.
INSTANTIATE_TEST_SUITE_P(
    Units,
    PadsConvertUnitsTest,
    testing::Values(UnitCase{"mm", "UnitPADS=0", 'M', "\r\nT0 -2.54 0 -2.54 2\r\n"},
                    UnitCase{"mil", "UnitPADS=1", 'I', "\r\nT0 -100 0 -100 2\r\n"}),
    lorventa::test::CaseName());

// The typed answers, the exit code they must lead to, and how many questions are put before the
// run goes on or stops.
struct AnswerCase {
  const char* name;
  const char* answers;
  int exitCode;
  int questions;
};

class PadsConvertOverwriteTest : public PadsConvertTest,
                                 public testing::WithParamInterface<AnswerCase> {};

// Every answer is given before any file is created: after a Нет all three old files stand.
TEST_P(PadsConvertOverwriteTest, AnswersBeforeAnyFileIsCreated) {
  const AnswerCase& c = GetParam();
  std::filesystem::create_directories(mFolder / "out");
  for (const char* extension : {".c", ".d", ".p"}) {
    WriteFile(mFolder / "out" / (std::string("lib") + extension), "old");
  }
  const RunOutput run = Convert(
      "--settings s.ini --overwrite ask --to pads --out out --name lib example.lia", c.answers);
  EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
  // Counts the questions in the standard error text; each search starts one byte past the last
  // hit.
  std::size_t asked = 0;
  for (std::size_t at = run.err.find("Перезаписать?"); at != std::string::npos;
       at = run.err.find("Перезаписать?", at + 1)) {
    ++asked;
  }
  EXPECT_EQ(asked, static_cast<std::size_t>(c.questions)) << run.err;
  for (const char* extension : {".c", ".d", ".p"}) {
    // Works in both directions: after code 4 every file must still read "old", and after code 0
    // none may. In "yes_then_no" this covers the file whose replacement was already agreed to.
    EXPECT_EQ(Output(extension) == "old", c.exitCode == 4) << extension;
  }
}

INSTANTIATE_TEST_SUITE_P(Answers,
                         PadsConvertOverwriteTest,
                         testing::Values(AnswerCase{"yes_yes_yes", "Да\nДа\nДа\n", 0, 3},
                                         AnswerCase{"all", "Всё\n", 0, 1},
                                         AnswerCase{"yes_then_no", "Да\nНет\n", 4, 2},
                                         AnswerCase{"no", "Нет\n", 4, 1}),
                         lorventa::test::CaseName());

// Only lib.p exists beforehand. The other two names are free, yet they must not be created either,
// since the three files belong together.
TEST_F(PadsConvertTest, NeverReplacingStopsWithFourAndCreatesNothing) {
  std::filesystem::create_directories(mFolder / "out");
  WriteFile(mFolder / "out" / "lib.p", "old");
  const RunOutput run =
      Convert("--settings s.ini --overwrite never --to pads --out out --name lib example.lia");
  EXPECT_EQ(run.exitCode, 4) << run.err;
  EXPECT_FALSE(std::filesystem::exists(mFolder / "out" / "lib.c"));
  EXPECT_FALSE(std::filesystem::exists(mFolder / "out" / "lib.d"));
  EXPECT_EQ(Output(".p"), "old");
}

}  // namespace
