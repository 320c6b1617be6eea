#include "app/GuiHarness.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace lorventa {
namespace {

using test::FixtureCopy;
using test::Program;
using test::Q;
using test::TestName;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the fake exports were asked to do.
struct ExportCall {
  std::string target;
  SavePath path;
};

// Two fake targets in place of real exports. The image one writes three files beside the chosen
// name, asking before each existing one as every export does.
class SaveTest : public testing::Test {
 protected:
  SaveTest() : program(Targets()) {}

  SaveTargets Targets() {
    SaveTargets targets;
    SaveTargetDescriptor kicad;
    kicad.cliName = "kicad";
    kicad.menuObjectName = "SaveKiCAD";
    kicad.menuCaption = "KICAD";
    kicad.fileTypeLabel = "KICAD (lib, mod)";
    kicad.patterns = {"*.lib", "*.mod"};
    kicad.run = [this](SaveContext& context) {
      calls.push_back({"kicad", context.path});
      return std::expected<ExportOutcome, Fatal>(ExportOutcome::Finished);
    };
    SaveTargetDescriptor images;
    images.cliName = "images";
    images.menuObjectName = "SaveBMP";
    images.menuCaption = "Картинки (BMP)";
    images.fileTypeLabel = "Изображения (bmp)";
    images.patterns = {"*.bmp"};
    images.run = [this](SaveContext& context) -> std::expected<ExportOutcome, Fatal> {
      calls.push_back({"images", context.path});
      for (const char* suffix : {"_1.bmp", "_2.bmp", "_3.bmp"}) {
        const std::string name = context.path.name + suffix;
        const std::string question = "Файл \"" + name + "\" уже существует!";
        auto file = context.output.Create({name, question, "Не удалось создать файл!", name});
        if (!file) {
          return std::unexpected(file.error());
        }
        if (!*file) {
          return ExportOutcome::Refused;
        }
        (*file)->Write("new");
        if (auto closed = (*file)->Close(); !closed) {
          return std::unexpected(closed.error());
        }
      }
      return ExportOutcome::Finished;
    };
    targets.Register(std::move(kicad));
    targets.Register(std::move(images));
    return targets;
  }

  void SetUp() override {
    library = FixtureCopy("linking.lia", TestName());
    program.Open(library);
    folder = std::filesystem::path(library.toStdString()).parent_path();
  }

  QString InFolder(const char* name) { return QString::fromStdString((folder / name).string()); }
  QString ImageFilter() { return Q("Изображения (bmp) (*.bmp)"); }
  QString KicadFilter() { return Q("KICAD (lib, mod) (*.lib *.mod)"); }

  std::vector<ExportCall> calls;
  Program program;
  QString library;
  std::filesystem::path folder;
};

TEST_F(SaveTest, OnlyRegisteredTargetsAreOfferedWithTheirLabels) {
  program.window().FormActivate();
  auto* saveAs = program.Find<QMenu>("SaveAs");
  QStringList items;
  for (QAction* action : saveAs->actions()) {
    items << action->text();
  }
  EXPECT_EQ(items, (QStringList{Q("KICAD"), Q("Картинки (BMP)")}));
  EXPECT_TRUE(program.Find<QToolButton>("SaveFiles")->isEnabled());
  EXPECT_EQ(program.Find<QToolButton>("SaveFiles")->menu(), saveAs);
}

TEST_F(SaveTest, TheDialogRemembersTheFileTypeItClosedWith) {
  // The KiCad item, then the type switched to images in the dialog: the image export runs.
  program.dialogs.saveAnswers.push_back(SaveDialogAnswer{InFolder("out.lib"), 1});
  program.Find<QAction>("SaveKiCAD")->trigger();
  ASSERT_EQ(program.dialogs.saveRequests.size(), 1u);
  const SaveDialogRequest& first = program.dialogs.saveRequests[0];
  EXPECT_EQ(first.filters, (QStringList{KicadFilter(), ImageFilter()}));
  EXPECT_EQ(first.selectedFilter, 0);
  // Open put the library's folder and name into the dialog, with the extension of the type shown.
  EXPECT_EQ(first.fileName, InFolder("linking.lib"));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].target, "images");
  EXPECT_EQ(calls[0].path.folder, folder);
  EXPECT_EQ(calls[0].path.name, "out");
  EXPECT_EQ(calls[0].path.extension, ".lib");

  // The tool button opens on the type last used and, left alone, saves in it.
  program.dialogs.saveAnswers.push_back(SaveDialogAnswer{InFolder("again.bmp"), 1});
  program.Find<QToolButton>("SaveFiles")->click();
  ASSERT_EQ(program.dialogs.saveRequests.size(), 2u);
  EXPECT_EQ(program.dialogs.saveRequests[1].selectedFilter, 1);
  EXPECT_EQ(program.dialogs.saveRequests[1].fileName, InFolder("out.bmp"));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].target, "images");

  // Cancelled: nothing runs, and the next tool-button Save still starts on images.
  program.Find<QToolButton>("SaveFiles")->click();
  EXPECT_EQ(calls.size(), 2u);
  program.dialogs.saveAnswers.push_back(SaveDialogAnswer{InFolder("k.lib"), 0});
  program.Find<QToolButton>("SaveFiles")->click();
  EXPECT_EQ(program.dialogs.saveRequests[3].selectedFilter, 1);
  EXPECT_EQ(calls.back().target, "kicad");
}

TEST_F(SaveTest, OverwriteQuestionsAnsweredYesAllAndNo) {
  for (const char* name : {"img_1.bmp", "img_2.bmp", "img_3.bmp"}) {
    std::ofstream(folder / name, std::ios::binary) << "old";
  }
  QStringList questions;
  const auto answer = [&](const char* button) {
    program.modals.Then([&questions, button](QWidget* modal) {
      questions << modal->findChild<QLabel*>(QStringLiteral("FileExist"))->text();
      modal->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    });
  };
  // Да for the first, Всё for the second: the third is replaced without a question.
  answer("Yes");
  answer("YesToAll");
  program.dialogs.saveAnswers.push_back(SaveDialogAnswer{InFolder("img.bmp"), 1});
  program.Find<QAction>("SaveBMP")->trigger();
  EXPECT_EQ(questions, (QStringList{Q("Файл \"img_1.bmp\" уже существует!"),
                                    Q("Файл \"img_2.bmp\" уже существует!")}));
  for (const char* name : {"img_1.bmp", "img_2.bmp", "img_3.bmp"}) {
    EXPECT_EQ(ReadFile(folder / name), "new") << name;
  }

  // "Всё" does not carry over: the next Save asks again, and Нет stops before anything is written.
  for (const char* name : {"img_1.bmp", "img_2.bmp", "img_3.bmp"}) {
    std::ofstream(folder / name, std::ios::binary) << "old";
  }
  questions.clear();
  answer("No");
  program.dialogs.saveAnswers.push_back(SaveDialogAnswer{InFolder("img.bmp"), 1});
  program.Find<QAction>("SaveBMP")->trigger();
  EXPECT_EQ(questions.size(), 1);
  for (const char* name : {"img_1.bmp", "img_2.bmp", "img_3.bmp"}) {
    EXPECT_EQ(ReadFile(folder / name), "old") << name;
  }

  // The close box and Esc count as Нет: whoever dismisses the question keeps the file.
  const std::size_t shown = program.modals.seen.size();
  program.modals.ThenClose();
  program.dialogs.saveAnswers.push_back(SaveDialogAnswer{InFolder("img.bmp"), 1});
  program.Find<QAction>("SaveBMP")->trigger();
  program.modals.Then([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  program.dialogs.saveAnswers.push_back(SaveDialogAnswer{InFolder("img.bmp"), 1});
  program.Find<QAction>("SaveBMP")->trigger();
  EXPECT_EQ(program.modals.seen.size(), shown + 2);  // one question each, then the export stopped
  for (const char* name : {"img_1.bmp", "img_2.bmp", "img_3.bmp"}) {
    EXPECT_EQ(ReadFile(folder / name), "old") << name;
  }
  EXPECT_EQ(program.modals.unexpected, 0);
}

TEST(NoTargetTest, SaveIsNotOfferedWithoutARegisteredExport) {
  Program program;
  program.Open(FixtureCopy("linking.lia", TestName()));
  EXPECT_FALSE(program.Find<QToolButton>("SaveFiles")->isEnabled());
  EXPECT_TRUE(program.Find<QMenu>("SaveAs")->actions().isEmpty());
}

TEST(ExitTest, NoKeepsTheProgramRunningAndYesEndsItNormally) {
  Program program;
  program.modals.ThenClick("Exit_Cancel");
  program.window().ExitClick();
  program.modals.ThenClose();
  program.window().ExitClick();
  EXPECT_TRUE(program.endCodes.empty());
  EXPECT_TRUE(program.window().isVisible());
  EXPECT_EQ(program.modals.seen, (std::vector<QString>{Q("ExitConfirm"), Q("ExitConfirm")}));

  program.modals.ThenClick("Exit_OK");
  program.Find<QToolButton>("Quit")->click();
  EXPECT_EQ(program.endCodes, (std::vector<int>{0}));
}

}  // namespace
}  // namespace lorventa
