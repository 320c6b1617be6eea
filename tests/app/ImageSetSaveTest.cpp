// The image set saved from the desktop program: the real target with the Qt writer, chosen in the
// save dialog by its file type, drawn with the program's own Qt application.
#include "app/GuiHarness.h"
#include "platform/qt/QtImageWriter.h"
#include "workflow/ImageSetTarget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QProgressBar>

#include <filesystem>

namespace lorventa {
namespace {

using test::FixtureCopy;
using test::Program;
using test::Q;
using test::TestName;

// Created on the first call. Both tests call test::GuiApplication() before ImageTargets(), so the
// Qt application already exists when the writer is made, and later calls hand back the same
// object.
qt::QtImageWriter& Writer() {
  static qt::QtImageWriter* writer = new qt::QtImageWriter;  // never destroyed, as Qt wants
  return *writer;
}

SaveTargets ImageTargets() {
  SaveTargets targets;
  RegisterImageSetTarget(targets, Writer());
  return targets;
}

TEST(ImageSetSaveTest, SavesThePicturesAndShowsTheSummary) {
  test::GuiApplication();
  Program program(ImageTargets());
  const QString library = FixtureCopy("linking.lia", TestName());
  program.Open(library);
  const auto folder = std::filesystem::path(library.toStdString()).parent_path();

  QStringList results;
  // Queued before the trigger, because the summary comes up while trigger() is still running. The
  // text is read first, then B_OK dismisses the window.
  program.modals.Then([&results](QWidget* modal) {
    results << modal->findChild<QLabel*>(QStringLiteral("Text"))->text();
    modal->findChild<QPushButton*>(QStringLiteral("B_OK"))->click();
  });
  // The 0 is the index of the file type the dialog closes with. One target is registered, so its
  // filter is the single entry in the list.
  program.dialogs.saveAnswers.push_back(
      SaveDialogAnswer{QString::fromStdString((folder / "set.bmp").string()), 0});
  program.Find<QAction>("SaveBMP")->trigger();

  EXPECT_EQ(program.dialogs.saveRequests.back().filters,
            (QStringList{Q("Изображения (bmp) (*.bmp)")}));
  ASSERT_EQ(results.size(), 1);
  EXPECT_TRUE(results[0].startsWith(Q("Сформировано "))) << results[0].toStdString();
  int images = 0;
  // The chosen name loses its extension and becomes a folder: set.bmp gives the folder "set"
  // beside the library copy, with the pictures in subfolders.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "set")) {
    if (entry.is_regular_file()) {
      ++images;
      // QImage is null when a file cannot be decoded, so this catches a broken picture that merely
      // exists on disk.
      const QImage image(QString::fromStdString(entry.path().string()));
      EXPECT_FALSE(image.isNull()) << entry.path();
    }
  }
  // Without this check an empty folder would pass, since the loop would have nothing to test.
  EXPECT_GT(images, 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "set" / "Корпуса"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "set" / "УГО"));
  // After the summary the gauge and the status text are cleared, and the gauge is not "busy".
  EXPECT_EQ(program.window().StatusText(), QString());
  auto* gauge = program.Find<QProgressBar>("ProgressBar");
  EXPECT_EQ(gauge->value(), 0);
  EXPECT_GE(gauge->maximum(), 1);
  EXPECT_EQ(program.modals.unexpected, 0);
}

TEST(ImageSetSaveTest, NothingCheckedStillEndsWithTheSummary) {
  test::GuiApplication();
  Program program(ImageTargets());
  const QString library = FixtureCopy("linking.lia", TestName());
  program.Open(library);
  for (const char* box : {"AllParts", "AllCells", "AllPads", "AllSymbols"}) {
    auto* all = program.Find<QCheckBox>(box);
    // A fully checked box needs one click to clear its pane. Clicking a box that is already clear
    // would check the rows again.
    if (all->checkState() != Qt::Unchecked) {
      all->click();
    }
  }
  QStringList results;
  program.modals.Then([&results](QWidget* modal) {
    results << modal->findChild<QLabel*>(QStringLiteral("Text"))->text();
    modal->findChild<QPushButton*>(QStringLiteral("B_OK"))->click();
  });
  const auto folder = std::filesystem::path(library.toStdString()).parent_path();
  program.dialogs.saveAnswers.push_back(
      SaveDialogAnswer{QString::fromStdString((folder / "none.bmp").string()), 0});
  program.Find<QAction>("SaveBMP")->trigger();
  ASSERT_EQ(results.size(), 1);
  EXPECT_EQ(results[0], Q("Сформировано 0 изображений корпусов и 0 изображений УГО."));
  // A QProgressBar whose minimum and maximum are both 0 shows the busy animation, so a save with
  // zero pictures must not leave the range at 0.
  EXPECT_GE(program.Find<QProgressBar>("ProgressBar")->maximum(), 1);
}

}  // namespace
}  // namespace lorventa
