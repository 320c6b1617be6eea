// The image set drawn on the Qt canvas, texts included, on 1, 2 and 8 threads: every picture's
// bytes, the folders, the log, the gauge and the closing text must be those of one thread. The
// libraries: the bundled example, the real board (footprints) and schematic (symbols), and a
// generated library with the oddities that make names repeat and pictures log.
#include "LibraryGenerator.h"
#include "core/Cp1251.h"
#include "export/common/MemoryOutputFolder.h"
#include "library/LibraryReader.h"
#include "platform/qt/QtImageWriter.h"
#include "preview/ImageSetExport.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace lorventa {
namespace {

// The runs on 1, 2 and 8 threads share this one writer, so a difference between them cannot come
// from a writer set up anew.
qt::QtImageWriter& Writer() {
  static qt::QtImageWriter* writer = new qt::QtImageWriter;  // never destroyed, as Qt wants
  return *writer;
}

// Binary mode keeps the bytes as they stand in the file. A file that cannot be opened gives an
// empty string and no error, so a wrong path shows only in the checks made on the text later.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The gauge and the status line as the export drives them, each call checked to come from the
// thread that runs the export.
class CallingThreadProgress : public Progress {
 public:
  // Each callback becomes one line of text with its argument, so comparing two lists checks kind,
  // order and values at once.
  void SetStatusText(std::string_view text) override { Note("status " + std::string(text)); }
  void Repaint() override { Note("repaint"); }
  void SetProgressMax(int maximum) override { Note("max " + std::to_string(maximum)); }
  void SetProgressPosition(int position) override { Note("position " + std::to_string(position)); }
  void StepProgress() override { Note("step"); }

  std::vector<std::string> calls;

 private:
  void Note(std::string call) {
    // The list has no lock: it relies on the calls coming from one thread, which is what this line
    // checks.
    EXPECT_EQ(std::this_thread::get_id(), mThread);
    calls.push_back(std::move(call));
  }
  // Taken when the object is built, so it must be built on the thread that runs the export, as
  // Draw does with its local.
  std::thread::id mThread = std::this_thread::get_id();
};

struct SetResult {
  bool finished = false;
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  std::string log;
  std::vector<std::string> calls;
  std::string closingText;
};

// Every run gets its own library, log, settings and output folder; two calls with the same text
// differ in the thread count alone.
SetResult Draw(const std::string& text, unsigned threads) {
  Library library;
  MessageLog log;
  log.CreateInMemory("set.log");
  const auto read = ReadLibraryText(text, library, log);
  EXPECT_TRUE(read && read->complete);
  CompleteLibrary(library);
  log.EndCommandLog();
  const Selection selection = Selection::AllChecked(library);
  Settings settings;
  settings.SetText(TextSetting::SS_FileExt, "png");
  MemoryOutputFolder output;
  CallingThreadProgress progress;
  ExportJob job{library, selection, settings, log, output, progress, "set", {}};
  job.threads = threads;
  const ExportResult result = ExportImageSet(job, Writer());
  EXPECT_TRUE(result) << (result ? "" : result.error().message);
  // The results are copied out because the log, the folder and the gauge end with this function.
  SetResult set;
  set.finished = result && *result == ExportOutcome::Finished;
  set.files = output.files;
  set.folders = output.folders;
  set.log = log.MemoryText();
  set.calls = progress.calls;
  set.closingText = job.closingText;
  return set;
}

struct SetCase {
  const char* name;
  // A function and not a string, so that a file is read or a library generated when its test runs,
  // not when the cases are registered.
  std::function<std::string()> text;
};

std::string Generated() {
  bench::GeneratorOptions options;
  // 600 × 1024 = 614400 bytes. The test calls this once and draws the same text with each thread
  // count.
  options.targetBytes = 600 << 10;
  options.oddities = true;
  return bench::GenerateLibrary(options);
}

class ImageSetThreadsTest : public testing::TestWithParam<SetCase> {};

TEST_P(ImageSetThreadsTest, EveryNumberOfThreadsDrawsWhatOneThreadDraws) {
  const std::string text = GetParam().text();
  const SetResult one = Draw(text, 1);
  ASSERT_TRUE(one.finished);
  // Without pictures the comparisons below would have nothing to compare and would pass.
  ASSERT_FALSE(one.files.empty());
  for (const unsigned threads : {2u, 8u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const SetResult many = Draw(text, threads);
    EXPECT_TRUE(many.finished);
    EXPECT_EQ(many.folders, one.folders);
    // With equal counts, finding every name of the one-thread set also proves that the other set
    // holds no extra picture.
    ASSERT_EQ(many.files.size(), one.files.size());
    for (const auto& [name, bytes] : one.files) {
      const auto found = many.files.find(name);
      ASSERT_NE(found, many.files.end()) << name;
      // Compared as a truth value so that a failure prints the picture's name and not its bytes.
      EXPECT_TRUE(found->second == bytes) << name << " differs";
    }
    EXPECT_TRUE(many.log == one.log) << Cp1251ToUtf8(many.log);
    EXPECT_EQ(many.calls, one.calls);
    EXPECT_EQ(many.closingText, one.closingText);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Libraries,
    ImageSetThreadsTest,
    testing::Values(
        SetCase{"example",
                [] { return ReadFile(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia"); }},
        SetCase{"board",
                [] {
                  return ReadFile(std::filesystem::path(LORVENTA_REALWORLD)
                                  / "AngryTroll_i8048_board__8048_board.PCB");
                }},
        SetCase{"schematic",
                [] {
                  return ReadFile(std::filesystem::path(LORVENTA_REALWORLD)
                                  / "AngryTroll_i8048_board__8048_board.SCH");
                }},
        SetCase{"generated", Generated}),
    test::CaseName());

}  // namespace
}  // namespace lorventa
