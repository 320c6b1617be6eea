/*
 * Runs the save target registered as expedition and checks the traces it leaves: the scripted
 * host's records, the log, the exported files held in memory, and the arguments that a fake
 * DataConvert.exe, started as a real process, writes to a record file. The fixture gives each test
 * its own folder, document and host. A test that saves calls OpenExample first, then sets PATH for
 * the search of the tool, then runs the target. The tool ends in its own time, so its effects are
 * polled for until a deadline.
 */
#include "core/Cp1251.h"
#include "export/common/MemoryOutputFolder.h"
#include "support/ScriptedHost.h"
#include "support/TempPath.h"
#include "workflow/BuiltInTargets.h"
#include "workflow/DataConvertEncryptor.h"
#include "workflow/OpenLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lorventa {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF that the log checks look for. A file that cannot be opened gives an
// empty string, which the polling helpers below rely on.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An environment variable set for one test and put back afterwards.
class ScopedEnvironment {
 public:
  // The old value is copied, because setenv may invalidate the pointer that getenv returned.
  ScopedEnvironment(const char* name, const std::string& value) : mName(name) {
    if (const char* old = std::getenv(name)) {
      mOld = old;
    }
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that did not exist before is removed again, not left behind empty.
  ~ScopedEnvironment() {
    if (mOld) {
      ::setenv(mName, mOld->c_str(), 1);
    } else {
      ::unsetenv(mName);
    }
  }
  // A copy would put the old value back a second time, and possibly too early.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass string literals.
  const char* mName;
  std::optional<std::string> mOld;
};

// The argument vectors the fake DataConvert.exe recorded, once count of them are there.
std::vector<std::vector<std::string>> WaitForCalls(const fs::path& record, std::size_t count) {
  // When the time runs out, the calls found so far are returned, and the caller's comparison then
  // shows what is missing.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::vector<std::vector<std::string>> calls;
  while (std::chrono::steady_clock::now() < deadline) {
    calls.clear();
    std::vector<std::string> call;
    std::istringstream lines(ReadFile(record));
    for (std::string line; std::getline(lines, line);) {
      // A line "--" ends one call. The lines a, b, --, c give the single call {a, b}; c belongs to
      // a call still being written and is left out until its own "--" arrives. The record is
      // parsed afresh in each round.
      if (line == "--") {
        calls.push_back(std::move(call));
        call.clear();
      } else {
        call.push_back(line);
      }
    }
    if (calls.size() >= count) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return calls;
}

// Children of this process that have ended but were never waited for.
int ZombieChildren() {
  int zombies = 0;
  const std::string self = std::to_string(::getpid());
  std::error_code error;
  // With the error code, a /proc that cannot be opened gives an empty walk and a count of 0
  // instead of an exception.
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    const std::string stat = ReadFile(entry.path() / "stat");
    // The program name in parentheses may itself contain spaces or parentheses, so the last one is
    // searched for. In "42 (a) b) Z 7" it is at 8, and the text from 10 on is "Z 7": the state,
    // then the parent. A process that ended since the listing reads as empty and is skipped.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 4 > stat.size()) {
      continue;
    }
    std::istringstream fields(stat.substr(close + 2));
    std::string state;
    std::string parent;
    fields >> state >> parent;
    zombies += state == "Z" && parent == self ? 1 : 0;
  }
  return zombies;
}

// Returns true the first time no zombie is seen, and false once the limit has passed with one
// still there.
bool NoZombieWithin(std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (ZombieChildren() > 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class ExpeditionSaveTest : public testing::Test {
 protected:
  // The folder's name is the same in every run of a test, so files left by an earlier run are
  // removed first; an old record file would otherwise count as new calls.
  void SetUp() override {
    folder = test::TestTempPath("");
    fs::remove_all(folder);
    fs::create_directories(folder);
    document.settingsFile = folder / "lorventa.ini";
  }

  // The bundled example, opened as the desktop program opens it.
  void OpenExample() {
    // Opening a copy puts example.log into the test's folder, where LogText reads it. copy_file
    // fails on an existing target, so call this once per test.
    fs::copy_file(fs::path(LORVENTA_EXAMPLES) / "example.lia", folder / "example.lia");
    const auto opened = OpenLibrary(document, folder / "example.lia", host);
    // A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(opened && opened->complete);
    document.log.EndCommandLog();
    // Drops the results of opening, so that later counts cover the save alone.
    host.results.clear();
  }

  // Flushes first, so that text still buffered reaches the file, and converts to UTF-8 so that the
  // Cyrillic literals of the tests can be found in it.
  std::string LogText() {
    document.log.Flush();
    return Cp1251ToUtf8(ReadFile(folder / "example.log"));
  }

  fs::path folder;
  Document document;
  test::ScriptedHost host;
};

TEST_F(ExpeditionSaveTest, IsRegisteredAsReachedThroughTheSaveDialog) {
  const SaveTargets targets = BuiltInSaveTargets();
  const SaveTargetDescriptor* expedition = targets.Find("expedition");
  ASSERT_NE(expedition, nullptr);
  EXPECT_EQ(expedition->menuObjectName, "SaveHKP");
  EXPECT_EQ(expedition->menuCaption, "Вельтара");
  EXPECT_FALSE(expedition->menuItemEnabled);
  EXPECT_EQ(expedition->fileTypeLabel, "Expedition (hkp, sym)");
  EXPECT_EQ(expedition->patterns, (std::vector<std::string>{"*.hkp", "*.1"}));
}

// The whole save: reminder, pin-name agreement once, then the four outputs, the files handed to
// the DataConvert.exe found on PATH with the output path as one argument, spaces and all.
TEST_F(ExpeditionSaveTest, RemindsAgreesExportsAndHandsTheFilesOver) {
  OpenExample();
  // The answer replaces the name "Symbols" offered in the question; it shows up below as the
  // prefix in "Parts:NAND2".
  host.partitionAnswers.push_back(PartitionNameAnswer{"Parts", false});
  const fs::path record = folder / "calls.txt";
  // A relative and an empty entry stand before the fake's folder, so the search has to pass over
  // both to reach it.
  const ScopedEnvironment path(
      "PATH", std::string("relative/bin::") + LORVENTA_FAKE_BIN + ":/usr/bin:/bin");
  // Child processes inherit this variable, so it must stay set until they have started.
  const ScopedEnvironment recordTo("LORVENTA_FAKE_RECORD", record.string());
  const fs::path out = folder / "out dir";
  fs::create_directories(out);
  const SavePath savePath{out, "my lib", ".hkp"};
  MemoryOutputFolder memory;
  SaveContext context{document, savePath, host, memory};
  const SaveTargets targets = BuiltInSaveTargets();
  const auto outcome = targets.Find("expedition")->run(context);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, ExportOutcome::Finished);

  EXPECT_EQ(host.partitionQuestions, std::vector<std::string>{"Symbols"});
  EXPECT_TRUE(document.library.pinNamesAgreed);
  const std::string log = LogText();
  const std::size_t agreement = log.find("Бронируем УГО \"NAND2\" за компонентом \"К155ЛА3\"");
  const std::size_t run = log.find("\r\n\tФормирование библиотеки для Expedition.\r\n");
  ASSERT_NE(agreement, std::string::npos) << log;
  EXPECT_LT(agreement, run);
  EXPECT_NE(log.find("Файл КП зашифрован.\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Файл корпусов зашифрован.\r\n"), std::string::npos);
  EXPECT_NE(log.find("Файл компонентов зашифрован.\r\n"), std::string::npos);
  ASSERT_EQ(host.results.size(), 1U);
  EXPECT_NE(host.results[0].find("КП - 5; корпусов - 4; УГО - 4; компонентов - 4."),
            std::string::npos)
      << host.results[0];
  EXPECT_NE(memory.files.at("my lib_Part.HKP").find("\t..Symbol \"Parts:NAND2\"\r\n"),
            std::string::npos);

  // Nobody waits for the tool, so the three may end in any order.
  auto calls = WaitForCalls(record, 3);
  // The calls differ only in their last argument, so sorting puts them in the order of the file
  // names: Cell, Pad, Part.
  std::sort(calls.begin(), calls.end());
  std::vector<std::vector<std::string>> expected;
  for (const char* name : {"my lib_Cell.HKP", "my lib_Pad.HKP", "my lib_Part.HKP"}) {
    expected.push_back({"DataConvert.exe", "-w", "-encrypt", "-i", (out / name).string()});
  }
  EXPECT_EQ(calls, expected) << ReadFile(record);
  // The save does not wait for the tool, yet the ended children must still be collected by this
  // process.
  EXPECT_TRUE(NoZombieWithin(std::chrono::seconds(20)));

  // The agreement runs once per library: a second save only exports.
  host.results.clear();
  MemoryOutputFolder again;
  SaveContext next{document, savePath, host, again};
  ASSERT_TRUE(targets.Find("expedition")->run(next));
  const std::string twice = LogText();
  const std::string heading = "Анализ библиотеки и исключение несоответствий имён пинов";
  // Searches from one character past the first heading; npos means that there is no second one.
  EXPECT_EQ(twice.find(heading, twice.find(heading) + 1), std::string::npos);
  EXPECT_EQ(host.results.size(), 1U);
}

TEST_F(ExpeditionSaveTest, TheToolIsLookedForOnlyInAbsoluteFoldersOfPath) {
  const fs::path bin = folder / "bin";
  fs::create_directories(bin);
  fs::copy_file(fs::path(LORVENTA_FAKE_BIN) / "DataConvert.exe", bin / "DataConvert.exe");
  fs::copy_file(fs::path(LORVENTA_FAKE_BIN) / "DataConvert.exe", folder / "DataConvert.exe");
  fs::create_directories(folder / "plain");
  // Created without execute permission, so it has the right name but cannot be run.
  std::ofstream(folder / "plain" / "DataConvert.exe") << "not a program";

  // A program planted in the current folder (after Open, the library's) never runs.
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  // Taken relative to the current folder, each of these lists would lead to one of the two copies
  // made above.
  for (const char* path : {"", ".", ":", "bin", "./bin:.", "::"}) {
    EXPECT_EQ(FindProgramOnPath("DataConvert.exe", path), std::nullopt) << path;
  }
  EXPECT_EQ(FindProgramOnPath("DataConvert.exe", ".:" + (folder / "plain").string()), std::nullopt);
  // The file that cannot be run does not end the search; the next absolute folder is tried.
  EXPECT_EQ(
      FindProgramOnPath("DataConvert.exe", ".:" + (folder / "plain").string() + ":" + bin.string()),
      bin / "DataConvert.exe");
  DataConvertEncryptor planted(folder, ".:bin");
  EXPECT_FALSE(planted.Start("x.HKP"));
  // The checks since the change of folder are EXPECT, not ASSERT, because an early return would
  // skip this line and leave later tests in the wrong folder.
  fs::current_path(before);
}

TEST_F(ExpeditionSaveTest, WithoutTheToolOnPathTheLogSaysTheFilesAreNotEncrypted) {
  OpenExample();
  // An absolute folder that exists but holds no program, so the search runs and finds nothing.
  const ScopedEnvironment path("PATH", (folder / "empty").string());
  fs::create_directories(folder / "empty");
  MemoryOutputFolder memory;
  const SavePath savePath{folder, "lib", ".hkp"};
  SaveContext context{document, savePath, host, memory};
  // The save itself must still succeed without the tool. The temporary targets live until the
  // whole expression ends, so the pointer from Find is valid during the run.
  ASSERT_TRUE(BuiltInSaveTargets().Find("expedition")->run(context));
  const std::string log = LogText();
  for (const char* kind : {"КП", "корпусов", "компонентов"}) {
    EXPECT_NE(log.find(std::string("Файл ") + kind
                       + " не зашифрован: не удалось запустить DataConvert.exe.\r\n"),
              std::string::npos)
        << kind << log;
  }
  // Matches only the success line, where a full stop follows the word; in the failure line a colon
  // follows it.
  EXPECT_EQ(log.find("зашифрован.\r\n"), std::string::npos);
}

}  // namespace
}  // namespace lorventa
