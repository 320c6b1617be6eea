// The images target as the Save command runs it on disk: its descriptor, the summary in the
// result window followed by a cleared gauge and status, and a folder that cannot be made.
#include "library/LibraryReader.h"
#include "support/RecordingCanvas.h"
#include "support/ScriptedHost.h"
#include "support/TempPath.h"
#include "workflow/ImageSetTarget.h"
#include "workflow/SaveCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lorventa {
namespace {

// Loads the example library afresh for each test and registers the images target with a recording
// writer, so a save runs through the real command while the host's answers are scripted.
class ImageSetTargetTest : public testing::Test {
 protected:
  void SetUp() override {
    mFolder = test::TestTempPath("");
    // Images left by an earlier run would bring up the overwrite question, so the folder starts
    // empty.
    std::filesystem::remove_all(mFolder);
    std::filesystem::create_directories(mFolder);
    std::ifstream in(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    mDocument.log.CreateInMemory(mFolder / "example.log");
    // The steps build on each other: the library is read, then completed, and only then is
    // everything in it selected for saving.
    ASSERT_TRUE(ReadLibraryText(text, mDocument.library, mDocument.log));
    CompleteLibrary(mDocument.library);
    mDocument.selection = Selection::AllChecked(mDocument.library);
    mDocument.libraryReady = true;
    RegisterImageSetTarget(mTargets, mWriter);
  }

  // Runs one whole save into a subfolder of mFolder called name. The host is shared between calls,
  // so its calls, results and questions pile up when a test saves twice. Dereferencing Find relies
  // on the registration done in SetUp.
  std::expected<ExportOutcome, Fatal> Save(const std::string& name) {
    BeginSaveCommand(mDocument);
    return RunSaveCommand(mDocument, mHost, *mTargets.Find("images"),
                          SavePath{mFolder, name, ".bmp"});
  }

  std::filesystem::path mFolder;
  Document mDocument;
  test::ScriptedHost mHost;
  test::RecordingImageWriter mWriter;
  SaveTargets mTargets;
};

TEST_F(ImageSetTargetTest, DescribesItselfForTheMenusTheDialogAndTheConverter) {
  const SaveTargetDescriptor* target = mTargets.Find("images");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->menuObjectName, "SaveBMP");
  EXPECT_EQ(target->menuCaption, "Картинки (BMP)");
  EXPECT_EQ(target->fileTypeLabel, "Изображения (bmp)");
  EXPECT_EQ(target->patterns, (std::vector<std::string>{"*.bmp"}));
  EXPECT_TRUE(target->menuItemEnabled);
  EXPECT_TRUE(target->drawsPictures);
}

TEST_F(ImageSetTargetTest, WritesTheSetShowsTheSummaryThenClearsTheGauge) {
  const auto result = Save("lib");
  ASSERT_TRUE(result) << result.error().message;
  EXPECT_EQ(*result, ExportOutcome::Finished);
  EXPECT_TRUE(std::filesystem::is_regular_file(mFolder / "lib" / "Корпуса" / "DIP8.Primary.bmp"));
  EXPECT_TRUE(std::filesystem::is_regular_file(mFolder / "lib" / "УГО" / "ДИОД.bmp"));
  EXPECT_EQ(mHost.results,
            (std::vector<std::string>{"Сформировано 4 изображений корпусов и 4 изображений УГО."}));
  // The summary is shown with the success text in the status bar; closing it clears both.
  const auto shown = std::find(mHost.calls.begin(), mHost.calls.end(),
                               "result: Сформировано 4 изображений корпусов и 4 изображений УГО.");
  // Stops the test if the summary is absent, since the next line steps back from this iterator to
  // check that the success status came immediately before it.
  ASSERT_NE(shown, mHost.calls.end());
  EXPECT_EQ(*(shown - 1), "status: Набор изображений элементов библиотеки успешно сформирован.");
  EXPECT_EQ(mHost.calls.back(), "status: ");
  EXPECT_EQ(mHost.progressPosition, 0);
  // The gauge counts library elements, not pictures: 3 + 4 = 7 elements gave 4 + 4 = 8 images, so
  // some cell has more than one.
  EXPECT_EQ(mHost.progressMax, 7);  // three cells and four symbols
}

TEST_F(ImageSetTargetTest, AFileWhereTheFolderShouldBeStopsWithItsPath) {
  // A plain file already holds the name the folder needs. The temporary stream closes at the end
  // of the statement, so the file exists before the save begins.
  std::ofstream(mFolder / "lib") << "in the way";
  const auto result = Save("lib");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message,
            "Не удалось создать папку \"" + (mFolder / "lib").string() + "\"!");
  EXPECT_TRUE(mHost.results.empty());
  // The failure returns before the status is cleared, so the text set at the start of the export
  // stays.
  EXPECT_EQ(mHost.statusText, "Формирование набора изображений элементов библиотеки.");
}

TEST_F(ImageSetTargetTest, RefusedAtAnExistingFileShowsNothingMore) {
  ASSERT_TRUE(Save("lib"));
  mHost.answers = {OverwriteAnswer::No};
  const auto again = Save("lib");
  // A refusal is a normal outcome held in the result, not an error.
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, ExportOutcome::Refused);
  // One "No" ends the whole export: the remaining images, which also exist by now, bring no
  // further questions.
  ASSERT_EQ(mHost.questionTexts.size(), 1u);
  EXPECT_EQ(mHost.questionTexts[0], "Файл \"DIP8.Primary.bmp\" уже существует!");
  EXPECT_EQ(mHost.results.size(), 1u);  // the first run's summary only
}

}  // namespace
}  // namespace lorventa
