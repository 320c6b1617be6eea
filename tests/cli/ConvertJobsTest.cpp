// Several libraries converted side by side (-j): standard output and standard error in the order
// the libraries were named, each library's lines as it wrote them, the worst exit code, and the
// same files and logs as one library after another, also where libraries write the same log or
// the same outputs. Each case runs at -j 1, 2 and 8 in a folder of its own and must leave what
// -j 1 leaves. --overwrite ask takes its answers one library after another.
#include "cli/ConvertRun.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace lorventa::test {
namespace {

namespace fs = std::filesystem;

struct JobsCase {
  const char* name;
  const char* arguments;  // after -j N
  const char* before;     // a run of -j 1 before, to leave files the case then meets ("": none)
  const char* input;      // the person's answers
  int exitCode;
};

// Every file under the folder but the streams of the runs, by relative path.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    if (entry.is_regular_file() && name != "stdin.txt" && name != "stdout.txt"
        && name != "stderr.txt") {
      files.emplace(name, ReadFile(entry.path()));
    }
  }
  return files;
}

class ConvertJobsTest : public ConvertTest, public testing::WithParamInterface<JobsCase> {
 protected:
  // A folder holding the libraries the cases name: copies of the example in two folders under
  // one name, the real files, a library with a reader error and one with a broken header.
  void Populate(const fs::path& folder) {
    fs::create_directories(folder / "a");
    fs::create_directories(folder / "b");
    const fs::path example = fs::path(LORVENTA_EXAMPLES) / "example.lia";
    for (const char* copy : {"a/ex.lia", "b/ex.lia", "a/one.lia", "a/two.lia", "a/three.lia"}) {
      fs::copy_file(example, folder / copy);
    }
    for (const char* real :
         {"AngryTroll_i8048_board__8048_board.PCB", "AngryTroll_i8048_board__8048_board.SCH",
          "lvd2_zxnet_usb__revC_zxinet.sch"}) {
      fs::copy_file(fs::path(LORVENTA_REALWORLD) / real, folder / "a" / real);
    }
    std::ofstream(folder / "a" / "broken.lia", std::ios::binary)
        << "(asciiHeader (fileUnits Mil))\r\n(library \"x\"\r\n  (padStyleDef \"P\"\r\n  "
           ")\r\n)\r\n";
    std::ofstream(folder / "a" / "nounit.lia", std::ios::binary)
        << "(asciiHeader (asciiVersion 3 0))\r\n";
  }

  struct JobsRun {
    RunOutput output;
    std::map<std::string, std::string> files;
  };

  JobsRun RunAt(unsigned jobs) {
    const JobsCase& c = GetParam();
    const fs::path root = TestTempPath("_j" + std::to_string(jobs));
    fs::remove_all(root);
    Populate(root);
    mFolder = root;
    if (*c.before != '\0') {
      const RunOutput before = Convert(std::string("-j 1 ") + c.before);
      EXPECT_EQ(before.exitCode, 0) << before.err;
    }
    JobsRun run;
    run.output = Convert("-j " + std::to_string(jobs) + " " + c.arguments, c.input);
    run.files = FilesUnder(root);
    return run;
  }
};

TEST_P(ConvertJobsTest, SideBySideLeavesWhatOneAfterAnotherLeaves) {
  const JobsRun one = RunAt(1);
  EXPECT_EQ(one.output.exitCode, GetParam().exitCode) << one.output.err;
  for (const unsigned jobs : {2u, 8u}) {
    SCOPED_TRACE("-j " + std::to_string(jobs));
    const JobsRun many = RunAt(jobs);
    EXPECT_EQ(many.output.exitCode, one.output.exitCode);
    EXPECT_EQ(many.output.out, one.output.out);
    EXPECT_EQ(many.output.err, one.output.err);
    ASSERT_EQ(many.files.size(), one.files.size());
    for (const auto& [name, bytes] : one.files) {
      const auto found = many.files.find(name);
      ASSERT_NE(found, many.files.end()) << name;
      EXPECT_TRUE(found->second == bytes) << name << " differs";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Batches,
    ConvertJobsTest,
    testing::Values(
        // Read only: results, a reader error and a fatal one among them, the worst code wins.
        JobsCase{"read_a_folder",
                 "--settings s.ini --summary a/one.lia a/broken.lia a/two.lia "
                 "a/nounit.lia a/three.lia a/lvd2_zxnet_usb__revC_zxinet.sch",
                 "", "", 1},
        // KiCad 6 files carry no dates, so the outputs can be compared byte for byte.
        JobsCase{
            "export_a_folder",
            "--settings s.ini --to kicad6 --out out a/one.lia a/broken.lia a/two.lia "
            "a/AngryTroll_i8048_board__8048_board.PCB a/AngryTroll_i8048_board__8048_board.SCH "
            "a/nounit.lia a/lvd2_zxnet_usb__revC_zxinet.sch a/three.lia",
            "", "", 1},
        // Two libraries of one name meet in one folder, and a library is named twice: the
        // later ones find the earlier one's files and stop (4), as one after another would.
        JobsCase{"same_outputs_never",
                 "--settings s.ini --to kicad6 --out out --overwrite never a/ex.lia b/ex.lia "
                 "a/one.lia a/ex.lia",
                 "", "", 4},
        JobsCase{"same_outputs_all",
                 "--settings s.ini --to kicad6 --out out --overwrite all a/ex.lia b/ex.lia "
                 "a/one.lia a/ex.lia",
                 "", "", 0},
        // One base name for all: every library writes the same files, each after the one before.
        JobsCase{"one_name_for_all",
                 "--settings s.ini --to kicad6 --out out --name lib --overwrite all a/one.lia "
                 "a/two.lia a/three.lia a/lvd2_zxnet_usb__revC_zxinet.sch",
                 "", "", 0},
        // Questions are answered one library after another, in the order named.
        JobsCase{"ask_one_after_another",
                 "--settings s.ini --to kicad6 --out out --overwrite ask a/one.lia a/two.lia "
                 "a/three.lia",
                 "--settings s.ini --to kicad6 --out out a/one.lia a/two.lia a/three.lia",
                 "Нет\nДа\nДа\nВсё\n", 4}),
    CaseName());

}  // namespace
}  // namespace lorventa::test
