#include "support/ScriptedHost.h"
#include "workflow/SaveCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
  const SavePath parts = SplitSavePath(mFolder / "my lib.v2.hkp");
  EXPECT_EQ(parts.folder, mFolder);
  EXPECT_EQ(parts.name, "my lib.v2");
  EXPECT_EQ(parts.extension, ".hkp");
  EXPECT_EQ(SplitSavePath(mFolder / "qwerty").extension, "");
}

TEST_F(SaveCommandTest, DispatchesToTheChosenTargetOnly) {
  std::vector<SaveTarget> ran;
  SaveTargets targets;
  for (SaveTarget target : {SaveTarget::ImageSet, SaveTarget::Pads}) {
    targets.Register(target, [&ran, target](SaveContext& context) {
      ran.push_back(target);
      EXPECT_EQ(context.path.name, "out");
      return std::expected<void, Fatal>();
    });
  }
  ASSERT_EQ(targets.Entries().size(), 2u);
  EXPECT_EQ(targets.Entries()[0].target, SaveTarget::Pads);  // kept in the dialog's order

  mHost.progressPosition = 7;
  EXPECT_TRUE(RunSaveCommand(mDocument, mHost, targets, mFolder / "out.c", SaveTarget::Pads));
  EXPECT_EQ(mHost.progressPosition, 0);
  // A target without an export does nothing.
  EXPECT_TRUE(RunSaveCommand(mDocument, mHost, targets, mFolder / "out.lib", SaveTarget::Kicad));
  EXPECT_EQ(ran, (std::vector<SaveTarget>{SaveTarget::Pads}));
}

TEST_F(SaveCommandTest, AnExceptionEndsTheExportWithAnErrorBoxAndAFatalComesBack) {
  SaveTargets targets;
  targets.Register(SaveTarget::ImageSet, [this](SaveContext&) -> std::expected<void, Fatal> {
    std::ofstream(mFolder / "first.bmp") << "written";
    throw std::runtime_error("folder vanished");
  });
  targets.Register(SaveTarget::Kicad, [](SaveContext&) -> std::expected<void, Fatal> {
    return std::unexpected(Fatal{"Не удалось создать файл"});
  });
  EXPECT_TRUE(RunSaveCommand(mDocument, mHost, targets, mFolder / "x", SaveTarget::ImageSet));
  EXPECT_TRUE(std::filesystem::exists(mFolder / "first.bmp"));
  ASSERT_EQ(mHost.errors.size(), 1u);
  EXPECT_EQ(mHost.errors[0], "Экспорт прерван из-за ошибки: folder vanished");
  EXPECT_TRUE(mHost.results.empty());

  const auto fatal = RunSaveCommand(mDocument, mHost, targets, mFolder / "x", SaveTarget::Kicad);
  ASSERT_FALSE(fatal);
  EXPECT_EQ(fatal.error().message, "Не удалось создать файл");
}

TEST_F(SaveCommandTest, OverwriteProtocolAsksOnlyForExistingFilesUntilAll) {
  for (const char* name : {"a", "b", "c"}) {
    std::ofstream(mFolder / name) << "old";
  }
  mHost.answers = {OverwriteAnswer::Yes, OverwriteAnswer::YesToAll};
  OverwriteConfirmation run(mHost);
  EXPECT_TRUE(run.MayWrite(mFolder / "new"));  // absent: no question
  EXPECT_TRUE(run.MayWrite(mFolder / "a"));
  EXPECT_TRUE(run.MayWrite(mFolder / "b"));
  EXPECT_TRUE(run.MayWrite(mFolder / "c"));
  EXPECT_EQ(mHost.questions, (std::vector<std::filesystem::path>{mFolder / "a", mFolder / "b"}));

  // A new run asks again; No stops it.
  mHost.answers = {OverwriteAnswer::No};
  OverwriteConfirmation next(mHost);
  EXPECT_FALSE(next.MayWrite(mFolder / "a"));
  EXPECT_EQ(mHost.questions.size(), 3u);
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
