/*
 * Follows a save from the chosen path to the files and messages it leaves behind. The path is
 * split, a registered target is looked up by its command-line name, RunSaveCommand runs it, and
 * the export writes through an output folder that asks the host before overwriting. Failures take
 * two routes: an exception becomes an error box, while a Fatal is returned to the caller. The last
 * test covers BeginSaveCommand, which moves the log numbering on even if no export follows.
 */
#include "export/common/MemoryOutputFolder.h"
#include "support/ScriptedHost.h"
#include "workflow/FileOutputFolder.h"
#include "workflow/SaveCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lorventa {
namespace {

using test::ScriptedHost;

class SaveCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    mFolder =
        std::filesystem::path(testing::TempDir())
        / ("save_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(mFolder);
    std::filesystem::create_directories(mFolder);
  }

  std::filesystem::path mFolder;
  Document mDocument;
  ScriptedHost mHost;
};

TEST_F(SaveCommandTest, SplitsTheChosenPath) {
  // Only the last dot separates the extension, so "my lib.v2.hkp" keeps ".v2" in its name. Without
  // a dot the extension is empty.
  const SavePath parts = SplitSavePath(mFolder / "my lib.v2.hkp");
  EXPECT_EQ(parts.folder, mFolder);
  EXPECT_EQ(parts.name, "my lib.v2");
  EXPECT_EQ(parts.extension, ".hkp");
  EXPECT_EQ(SplitSavePath(mFolder / "qwerty").extension, "");
}

// Fills in just the two fields that lookup and dispatch need; the others keep their defaults.
SaveTargetDescriptor Target(std::string name, SaveRun run) {
  SaveTargetDescriptor target;
  target.cliName = std::move(name);
  target.run = std::move(run);
  return target;
}

TEST_F(SaveCommandTest, DispatchesToTheChosenTargetOnly) {
  std::vector<std::string> ran;
  SaveTargets targets;
  for (const char* name : {"pads", "images"}) {
    // The lambda is called after its loop pass has ended, so it holds its own copy of the name
    // pointer. The vector is captured by reference, which lets both targets report into the same
    // list.
    targets.Register(Target(name, [&ran, name](SaveContext& context) {
      ran.emplace_back(name);
      EXPECT_EQ(context.path.name, "out");
      return std::expected<ExportOutcome, Fatal>(ExportOutcome::Finished);
    }));
  }
  ASSERT_EQ(targets.Entries().size(), 2u);
  EXPECT_EQ(targets.Entries()[0].cliName, "pads");  // kept in the order registered
  ASSERT_NE(targets.Find("images"), nullptr);
  EXPECT_EQ(targets.Find("kicad"), nullptr);

  // Starts away from zero, so the 0 checked afterwards shows that the command reset the progress.
  mHost.progressPosition = 7;
  EXPECT_TRUE(
      RunSaveCommand(mDocument, mHost, *targets.Find("pads"), SplitSavePath(mFolder / "out.c")));
  EXPECT_EQ(mHost.progressPosition, 0);
  // A target without a run does nothing.
  EXPECT_TRUE(
      RunSaveCommand(mDocument, mHost, SaveTargetDescriptor{}, SplitSavePath(mFolder / "out.lib")));
  EXPECT_EQ(ran, (std::vector<std::string>{"pads"}));
}

TEST_F(SaveCommandTest, AnExceptionEndsTheExportWithAnErrorBoxAndAFatalComesBack) {
  const auto throwing =
      Target("images", [this](SaveContext&) -> std::expected<ExportOutcome, Fatal> {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the throw. Finding it later shows that an aborted export does not take back files
        // already written.
        std::ofstream(mFolder / "first.bmp") << "written";
        throw std::runtime_error("folder vanished");
      });
  const auto failing = Target("kicad", [](SaveContext&) -> std::expected<ExportOutcome, Fatal> {
    return std::unexpected(Fatal{"Не удалось создать файл"});
  });
  EXPECT_TRUE(RunSaveCommand(mDocument, mHost, throwing, SplitSavePath(mFolder / "x")));
  EXPECT_TRUE(std::filesystem::exists(mFolder / "first.bmp"));
  ASSERT_EQ(mHost.errors.size(), 1u);
  EXPECT_EQ(mHost.errors[0], "Экспорт прерван из-за ошибки: folder vanished");
  // The command itself still counts as successful after an exception, but no closing result is
  // shown.
  EXPECT_TRUE(mHost.results.empty());

  const auto fatal = RunSaveCommand(mDocument, mHost, failing, SplitSavePath(mFolder / "x"));
  ASSERT_FALSE(fatal);
  EXPECT_EQ(fatal.error().message, "Не удалось создать файл");
}

TEST_F(SaveCommandTest, OverwriteProtocolAsksOnlyForExistingFilesUntilAll) {
  for (const char* name : {"a", "b", "c"}) {
    std::ofstream(mFolder / name) << "old";
  }
  // Two answers serve four calls: "new" is absent and needs none, "a" takes Yes, "b" takes
  // YesToAll, and "c" then passes unasked.
  mHost.answers = {OverwriteAnswer::Yes, OverwriteAnswer::YesToAll};
  FileOutputFolder run(mFolder, mHost);
  EXPECT_TRUE(run.Confirm("new", "Файл \"new\" уже существует!"));  // absent: no question
  EXPECT_TRUE(run.Confirm("a", "Файл \"a\" уже существует!"));
  EXPECT_TRUE(run.Confirm("b", "Файл \"b\" уже существует!"));
  EXPECT_TRUE(run.Confirm("c", "Файл \"c\" уже существует!"));
  EXPECT_EQ(mHost.questions, (std::vector<std::filesystem::path>{mFolder / "a", mFolder / "b"}));
  EXPECT_EQ(mHost.questionTexts,
            (std::vector<std::string>{"Файл \"a\" уже существует!", "Файл \"b\" уже существует!"}));

  // A new run asks again; No stops it.
  mHost.answers = {OverwriteAnswer::No};
  // YesToAll lasts only as long as its FileOutputFolder object, so "a" is asked about again here,
  // the third question in all.
  FileOutputFolder next(mFolder, mHost);
  EXPECT_FALSE(next.Confirm("a", "?"));
  EXPECT_EQ(mHost.questions.size(), 3u);
}

TEST_F(SaveCommandTest, FilesAreWrittenIntoTheChosenFolderAndAFailedCreationIsTheExportsFatal) {
  FileOutputFolder run(mFolder, mHost);
  auto file = run.Create({"out.txt", "?", "Не удалось создать файл!", "item"});
  // Checks both the result and the pointer inside it, since the next lines dereference the two.
  ASSERT_TRUE(file && *file);
  (*file)->Write("bytes\r\n");
  // Closing comes before reading back, so that the content is on disk. The binary read then shows
  // the line end unchanged as \r\n.
  ASSERT_TRUE((*file)->Close());
  std::ifstream in(mFolder / "out.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "bytes\r\n");

  // Create does not make missing parent folders. The third value passed in is the text that comes
  // back as the error.
  const auto missing = run.Create({"no/such/folder/x.txt", "?", "Не удалось создать файл!", ""});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "Не удалось создать файл!");

  // Unlike Create, this makes both levels in one call.
  ASSERT_TRUE(run.CreateFolder("Корпуса/deeper"));
  EXPECT_TRUE(std::filesystem::is_directory(mFolder / "Корпуса" / "deeper"));
  std::ofstream(mFolder / "plain") << "a file where a folder should be";
  const auto blocked = run.CreateFolder("plain");
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().message,
            "Не удалось создать папку \"" + (mFolder / "plain").string() + "\"!");
}

TEST_F(SaveCommandTest, TheClosingTextIsShownOnlyWhenTheExportFinished) {
  MemoryOutputFolder output;
  const SavePath path = SplitSavePath(mFolder / "lib.x");
  // None of the three jobs below writes a file, so an output folder in memory is enough.
  SaveContext context{mDocument, path, mHost, output};
  const auto finished = RunExport(context, [](ExportJob& job) -> ExportResult {
    EXPECT_EQ(job.baseName, "lib");
    job.closingText = "готово";
    return ExportOutcome::Finished;
  });
  ASSERT_TRUE(finished);
  // Refused drops the closing text, Finished sends it to the results and Stopped to the errors.
  // All three are successful returns rather than a Fatal.
  const auto refused = RunExport(context, [](ExportJob& job) -> ExportResult {
    job.closingText = "не показывать";
    return ExportOutcome::Refused;
  });
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, ExportOutcome::Refused);
  const auto stopped = RunExport(context, [](ExportJob& job) -> ExportResult {
    job.closingText = "Слишком много";
    return ExportOutcome::Stopped;
  });
  ASSERT_TRUE(stopped);
  EXPECT_EQ(mHost.results, (std::vector<std::string>{"готово"}));
  EXPECT_EQ(mHost.errors, (std::vector<std::string>{"Слишком много"}));
}

TEST_F(SaveCommandTest, ACancelledSaveStillAdvancesTheLogNumbering) {
  ASSERT_TRUE(mDocument.log.Create(mFolder / "lib.log"));
  mDocument.log.LogMessage("%i:\tone\r\n");
  mDocument.log.LogMessage("%i:\ttwo\r\n");
  mDocument.log.LogMessage("%i:\tthree\r\n");
  mDocument.log.EndCommandLog();  // Open: lines 1 to 3
  mDocument.log.LogMessage("%i:\tfour\r\n");
  BeginSaveCommand(mDocument);  // the dialog is then cancelled
  BeginSaveCommand(mDocument);
  EXPECT_EQ(mDocument.log.LogMessage("%i:\tfive\r\n"), 5);
  EXPECT_EQ(mDocument.log.logBase, 4);
}

}  // namespace
}  // namespace lorventa
