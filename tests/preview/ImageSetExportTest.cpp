// The image set into a memory folder with a recording writer: an image's bytes are its format and
// its number of drawing calls, so the test sees which files were made and how, and the log and
// the summary byte for byte.
#include "core/Cp1251.h"
#include "export/common/MemoryOutputFolder.h"
#include "preview/ImageSetExport.h"
#include "preview/RenderFixture.h"
#include "support/CaseName.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorventa {
namespace {

using test::CellFixture;
using test::RecordingImageWriter;

// Runs the image set export against a folder kept in memory and checks the file names, image
// sizes, log text, questions, progress and outcome it leaves behind. A test builds a library,
// hands it to ImageSetRun, adjusts the selection, settings or output there, and then calls Export,
// which passes them to ExportImageSet as one job. The adjustments have to come before Export, and
// the checks read the same run object afterwards. CountingProgress stands in for the progress
// display and keeps what the exporter told it.
class CountingProgress : public Progress {
 public:
  // The view is copied into a string, since the text behind it need not outlive the call.
  void SetStatusText(std::string_view text) override { statusTexts.emplace_back(text); }
  void Repaint() override {}
  void SetProgressMax(int value) override { maximum = value; }
  void SetProgressPosition(int value) override { position = value; }
  void StepProgress() override { ++position; }

  std::vector<std::string> statusTexts;
  // Starting at -1 keeps "never set" apart from a real 0. It also shows that the position is reset
  // first: three steps from -1 alone would end at 2, not at the 3 expected below.
  int maximum = -1;
  int position = -1;
};

// DIP8 with the graphics Primary and Alt, a cell "A/B", and the symbol OR2.
Library PartLibrary() {
  CellFixture cells;
  cells.library.cells[0].name = "DIP8";
  cells.library.cells[0].graphics[0].name = "Primary";
  const int style = cells.Style("P", "Rect", 1, 1);
  cells.Pad(style, 0, 0);
  cells.AddGraphic("Alt");
  cells.Pad(style, 0, 0, 0, 1);
  cells.AddCell("A/B", "G");
  cells.AddLine(PcadLayer::kTopSilk, 0, 0, 1, 1);
  Symbol symbol;
  symbol.index = 0;
  symbol.name = "OR2";
  symbol.minX = symbol.minY = 0;
  symbol.maxX = symbol.maxY = 5;
  cells.library.symbols.push_back(symbol);
  cells.library.symbolLines.push_back({0, 0, 0, 5, 5, 0});
  cells.Done();
  return cells.library;
}

// Owns all that an ExportJob needs, so one object lives from the set-up to the last check. The
// members are open to change between construction and Export.
struct ImageSetRun {
  Library library;
  Selection selection;
  Settings settings;
  MessageLog log;
  MemoryOutputFolder output;
  CountingProgress progress;
  RecordingImageWriter writer;
  std::string closingText;

  explicit ImageSetRun(Library from) : library(std::move(from)) {
    // Reads the member, not the parameter: `from` has already been moved from by the initialiser
    // list.
    selection = Selection::AllChecked(library);
    log.CreateInMemory("lib.log");
  }
  ExportResult Export(const std::string& baseName = "lib") {
    ExportJob job{library, selection, settings, log, output, progress, baseName, {}};
    ExportResult result = ExportImageSet(job, writer);
    // The job is local to this call, so its closing text is saved here whatever the result. After
    // a refusal or failure an empty string therefore means that the exporter set no closing text.
    closingText = job.closingText;
    return result;
  }
  // The log text is held in CP1251, while the expected strings in this file are UTF-8, so it is
  // converted before comparing.
  std::string Log() const { return Cp1251ToUtf8(log.MemoryText()); }
};

TEST(ImageSetExportTest, OneImagePerGraphicAndSymbolNamedAsTheyAreListed) {
  ImageSetRun run(PartLibrary());
  ASSERT_EQ(run.Export(), ExportOutcome::Finished);
  std::vector<std::string> names;
  // The files come out sorted by name, not in the order written: A_B.G is first here, though the
  // log below puts DIP8.Primary first.
  for (const auto& [name, bytes] : run.output.files) {
    names.push_back(name);
    EXPECT_TRUE(bytes.starts_with("bmp ")) << name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"lib/Корпуса/A_B.G.bmp", "lib/Корпуса/DIP8.Alt.bmp",
                                             "lib/Корпуса/DIP8.Primary.bmp", "lib/УГО/OR2.bmp"}));
  EXPECT_EQ(run.output.folders, (std::set<std::string>{"lib", "lib/Корпуса", "lib/УГО"}));
  // The first number counts log entries through the whole export, the second counts images and
  // starts again for symbols, so OR2 is entry 4 but image 1. Paths carry the "mem/" prefix in the
  // log but not as keys of the output's files.
  EXPECT_EQ(run.Log(),
            "\r\n\tФормирование набора изображений элементов библиотеки.\r\n"
            "\r\nКорпуса:\r\n"
            "1:\t1:\tmem/lib/Корпуса/DIP8.Primary.bmp\r\n"
            "2:\t2:\tmem/lib/Корпуса/DIP8.Alt.bmp\r\n"
            "3:\t3:\tmem/lib/Корпуса/A_B.G.bmp\r\n"
            "\r\n\tУГО:\r\n"
            "4:\t1:\tmem/lib/УГО/OR2.bmp\r\n"
            "\r\nСформировано 3 изображений корпусов и 1 изображений УГО.\r\n");
  EXPECT_EQ(run.closingText, "Сформировано 3 изображений корпусов и 1 изображений УГО.");
  EXPECT_EQ(
      run.progress.statusTexts,
      (std::vector<std::string>{"Формирование набора изображений элементов библиотеки.",
                                "Набор изображений элементов библиотеки успешно сформирован."}));
  // Two cells and one symbol: the gauge steps once per cell, whatever its graphics.
  EXPECT_EQ(run.progress.maximum, 3);
  EXPECT_EQ(run.progress.position, 3);
  // Default settings: DIP8 has one pad style, A/B none; the symbol is 200 × 250.
  EXPECT_EQ(run.writer.sizes, (std::vector<TextSize>{
                                  {300, 321},
                                  {300, 321},
                                  {300, 306},
                                  {200, 250}
  }));
  EXPECT_TRUE(run.output.questions.empty());
}

TEST(ImageSetExportTest, OnlyCheckedItemsAndTheFolderNameThroughTheFilter) {
  ImageSetRun run(PartLibrary());
  // Unchecking DIP8 and OR2 leaves only A/B, so the gauge's maximum falls from 3 to 1.
  run.selection.cells[0] = false;
  run.selection.symbols[0] = false;
  ASSERT_EQ(run.Export("set*1"), ExportOutcome::Finished);
  EXPECT_EQ(run.output.files.size(), 1u);
  // The filter turns "*" into "+" in the folder name and "/" into "_" in the file name.
  EXPECT_TRUE(run.output.files.contains("set+1/Корпуса/A_B.G.bmp"));
  // The symbol folder is made even though no symbol is checked.
  EXPECT_TRUE(run.output.folders.contains("set+1/УГО"));
  EXPECT_EQ(run.progress.maximum, 1);
}

TEST(ImageSetExportTest, NothingCheckedStillMakesTheFoldersAndLeavesNoBusyGauge) {
  ImageSetRun run(PartLibrary());
  run.selection = Selection{};
  ASSERT_EQ(run.Export(), ExportOutcome::Finished);
  EXPECT_TRUE(run.output.files.empty());
  EXPECT_EQ(run.output.folders, (std::set<std::string>{"lib", "lib/Корпуса", "lib/УГО"}));
  EXPECT_EQ(run.closingText, "Сформировано 0 изображений корпусов и 0 изображений УГО.");
  EXPECT_EQ(run.progress.maximum, 1);  // a maximum of 0 is a gauge that spins for ever
}

TEST(ImageSetExportTest, ExistingFilesAreAskedAboutWithTheUnfilteredName) {
  ImageSetRun run(PartLibrary());
  // Files are found by their filtered names, whereas the question shows the name as the library
  // has it: "A_B.G.bmp" here, "A/B.G.bmp" in the text.
  run.output.existing = {"lib/Корпуса/A_B.G.bmp", "lib/Корпуса/DIP8.Primary.bmp",
                         "lib/УГО/OR2.bmp"};
  // Yes covers DIP8.Primary alone. DIP8.Alt does not exist yet and raises no question, so YesToAll
  // goes to A/B.G and also settles OR2.
  run.output.answers = {OverwriteAnswer::Yes, OverwriteAnswer::YesToAll};
  ASSERT_EQ(run.Export(), ExportOutcome::Finished);
  ASSERT_EQ(run.output.questions.size(), 2u);  // "Всё" answers the rest
  EXPECT_EQ(run.output.questions[0].text, "Файл \"DIP8.Primary.bmp\" уже существует!");
  EXPECT_EQ(run.output.questions[1].text, "Файл \"A/B.G.bmp\" уже существует!");
  EXPECT_EQ(run.output.files.size(), 4u);
}

TEST(ImageSetExportTest, NoEndsTheExportAtOnce) {
  ImageSetRun run(PartLibrary());
  run.output.existing = {"lib/Корпуса/DIP8.Alt.bmp"};
  run.output.answers = {OverwriteAnswer::No};
  ASSERT_EQ(run.Export(), ExportOutcome::Refused);
  EXPECT_EQ(run.output.files.size(), 1u);  // DIP8.Primary, written before
  EXPECT_TRUE(run.closingText.empty());
  EXPECT_EQ(run.Log().find("Сформировано"), std::string::npos);
  // Only the opening status is there; the one reporting success must not follow a refusal.
  EXPECT_EQ(run.progress.statusTexts.size(), 1u);
}

TEST(ImageSetExportTest, NamesThatComeOutEqualAreKeptApart) {
  // "A.B" + "C" and "A" + "B.C" make one name; "X/Y" and "X\Y" filter alike.
  CellFixture cells;
  cells.library.cells[0].name = "A.B";
  cells.library.cells[0].graphics[0].name = "C";
  cells.AddCell("A", "B.C");
  cells.AddCell("A.B", "C");
  cells.AddCell("X/Y", "G");
  cells.AddCell("X\\Y", "G");
  cells.Done();
  ImageSetRun run(cells.library);
  ASSERT_EQ(run.Export(), ExportOutcome::Finished);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : run.output.files) {
    names.push_back(name);
  }
  // The first image keeps the plain name, and later ones get "~2", "~3" in library order. The
  // count is per name, so X_Y.G starts again at "~2".
  EXPECT_EQ(names, (std::vector<std::string>{"lib/Корпуса/A.B.C.bmp", "lib/Корпуса/A.B.C~2.bmp",
                                             "lib/Корпуса/A.B.C~3.bmp", "lib/Корпуса/X_Y.G.bmp",
                                             "lib/Корпуса/X_Y.G~2.bmp"}));
  const std::string log = run.Log();
  EXPECT_NE(log.find("2:\tИмя файла \"mem/lib/Корпуса/A.B.C.bmp\" совпало у двух изображений: "
                     "корпус \"A.B\", графика \"C\" и корпус \"A\", графика \"B.C\". Второе "
                     "записано в файл \"mem/lib/Корпуса/A.B.C~2.bmp\".\r\n"),
            std::string::npos)
      << log;
  // The clash note took entry number 2, so the second image is logged as entry 3 while its own
  // count stays 2.
  EXPECT_NE(log.find("3:\t2:\tmem/lib/Корпуса/A.B.C~2.bmp\r\n"), std::string::npos);
  EXPECT_NE(log.find("записано в файл \"mem/lib/Корпуса/X_Y.G~2.bmp\""), std::string::npos);
  EXPECT_NE(log.find("Сформировано 5 изображений корпусов"), std::string::npos);
  // Clashes within one export are settled by renaming, without asking about overwriting.
  EXPECT_TRUE(run.output.questions.empty());
}

TEST(ImageSetExportTest, ACellWithoutANamedGraphicGetsNoImage) {
  CellFixture cells;
  cells.library.cells[0].graphics[0].name.clear();
  cells.AddCell("D", "G");
  cells.Done();
  ImageSetRun run(cells.library);
  ASSERT_EQ(run.Export(), ExportOutcome::Finished);
  EXPECT_EQ(run.output.files.size(), 1u);
  EXPECT_TRUE(run.output.files.contains("lib/Корпуса/D.G.bmp"));
  // The gauge counts cells, not images: the skipped cell still steps it, giving 2 for a single
  // file.
  EXPECT_EQ(run.progress.position, 2);
}

TEST(ImageSetExportTest, FailuresStopTheExportNamingThePath) {
  {
    ImageSetRun run(PartLibrary());
    // The same list makes both folders and files fail, as the last block shows; the message tells
    // which of the two it was.
    run.output.uncreatable = {"lib/УГО"};
    const ExportResult result = run.Export();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "Не удалось создать папку \"mem/lib/УГО\"!");
    EXPECT_TRUE(run.closingText.empty());
    EXPECT_EQ(run.progress.statusTexts.size(), 1u);
  }
  {
    ImageSetRun run(PartLibrary());
    run.output.failingWrites = {"lib/Корпуса/DIP8.Alt.bmp"};
    const ExportResult result = run.Export();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "Не удалось записать файл \"mem/lib/Корпуса/DIP8.Alt.bmp\"!");
    // A path is logged only once its file is written, so the failed one must have no line. The
    // line end in the search text ties the match to such an entry.
    EXPECT_EQ(run.Log().find("DIP8.Alt.bmp\r\n"), std::string::npos);
  }
  {
    ImageSetRun run(PartLibrary());
    run.output.uncreatable = {"lib/Корпуса/A_B.G.bmp"};
    const ExportResult result = run.Export();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "Не удалось создать файл \"mem/lib/Корпуса/A_B.G.bmp\"!");
  }
}

struct FormatCase {
  const char* name;
  const char* setting;
  const char* extension;
  // Whether the note about the gif format is expected in the log.
  bool logged;
};

class ImageFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(ImageFormatTest, TheExtensionSettingChoosesTheFormat) {
  ImageSetRun run(PartLibrary());
  run.settings.SetText(TextSetting::SS_FileExt, GetParam().setting);
  ASSERT_EQ(run.Export(), ExportOutcome::Finished);
  // Held as std::string because `+ " "` below would not compile on two character pointers.
  const std::string extension = GetParam().extension;
  const std::string file = "lib/УГО/OR2." + extension;
  ASSERT_TRUE(run.output.files.contains(file));
  EXPECT_TRUE(run.output.files.at(file).starts_with(extension + " "));
  const std::string note =
      "Изображения в формате \"gif\" записать нельзя: они записаны в формате "
      "bmp.\r\n";
  // The note must be entry 1, ahead of the image lines. Its text names gif in all cases, so where
  // `logged` is false this checks only that this one sentence is absent.
  EXPECT_EQ(run.Log().find("1:\t" + note) != std::string::npos, GetParam().logged);
}

// The case names use underscores because GoogleTest accepts only letters, digits and underscores
// in parameter names.
INSTANTIATE_TEST_SUITE_P(Extensions,
                         ImageFormatTest,
                         testing::Values(FormatCase{"bmp", "bmp", "bmp", false},
                                         FormatCase{"png", "png", "png", false},
                                         FormatCase{"jpg_with_dot_and_capitals", ".JPG", "jpg",
                                                    false},
                                         FormatCase{"empty_is_bmp", "", "bmp", false},
                                         FormatCase{"gif_cannot_be_written", "gif", "bmp", true}),
                         test::CaseName{});

TEST(ImageSetExportTest, AnImageTooLargeIsScaledDownAndLoggedOnce) {
  CellFixture cells;
  // The box is 300 wide, so at the scale of 30 set below it would need 9000 pixels, more than the
  // limit of 8192.
  cells.Box(-150, -1, 150, 1);
  cells.Done();
  ImageSetRun run(cells.library);
  run.selection.symbols.clear();
  run.settings.SetFlag(FlagSetting::CellHintMultFix, true);
  run.settings.SetIntegerText(IntegerSetting::CellHintMult, "30");
  run.settings.SetFlag(FlagSetting::CellHintWidthFix, false);
  ASSERT_EQ(run.Export(), ExportOutcome::Finished);
  // The width lands exactly on the limit. At the reduced scale the box takes 300 × 27.1799 ≈ 8154
  // pixels, and the rest lies around it.
  EXPECT_EQ(run.writer.sizes, (std::vector<TextSize>{
                                  {8192, 306}
  }));
  // The note comes before its image's line and uses up entry 1, so the image is entry 2 but still
  // image 1.
  EXPECT_NE(run.Log().find("1:\tИзображение (корпус \"C\", графика \"G\") больше 8192 пикселей по "
                           "стороне: масштаб уменьшен до 27.1799 пикселей на мм.\r\n"
                           "2:\t1:\tmem/lib/Корпуса/C.G.bmp\r\n"),
            std::string::npos)
      << run.Log();
}

}  // namespace
}  // namespace lorventa
