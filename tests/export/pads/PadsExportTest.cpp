// The run of the PADS export: the three files in their order, the overwrite questions all asked
// before any file is created, the closing text, the log sections, the progress and the failures.
#include "export/pads/PadsTestSupport.h"
#include "library/PcadLayer.h"
#include "support/CaseName.h"

#include <cmath>
#include <deque>
#include <limits>
#include <set>
#include <vector>

namespace lorventa::pads {
namespace {

// Each call becomes one string in a single list, so a test can compare the order across different
// kinds of call, not only how often each came.
class RecordingProgress : public Progress {
 public:
  void SetStatusText(std::string_view text) override {
    calls.push_back("status " + std::string(text));
  }
  void Repaint() override { calls.emplace_back("repaint"); }
  void SetProgressMax(int maximum) override { calls.push_back(Sprintf("max %i", maximum)); }
  void SetProgressPosition(int position) override {
    calls.push_back(Sprintf("position %i", position));
  }
  void StepProgress() override { calls.emplace_back("step"); }

  std::vector<std::string> calls;
};

class PadsRunTest : public PadsExportTest {
 protected:
  // One symbol with a pin, one cell of two graphics, one part of that cell.
  void AddOneOfEach() {
    // The index is taken at once because symbol pins refer to their symbol by this number through
    // key.
    const int symbol = AddSymbol("S").index;
    SymbolPin& pin = library.symbolPins.emplace_back();
    pin.key = symbol;
    pin.pinNum = 1;
    // A pin's length gives rise to a symbol decal of its own: this 2.5 is logged as PIN250, which
    // is why one symbol makes a count of two in the closing text.
    pin.pinLength = 2.5;
    // Two graphics become two decals, C.G and C.H, while the cell remains a single item in the
    // selection and a single step of the gauge.
    const int cell = AddCell("C", {"G", "H"});
    // Slot adds the pad layer to the graphic as well as returning its key, so only graphic G gets
    // a pad. The pad's style index 0 refers to the style added just below, which has to stay the
    // first one in the table.
    AddPad(Slot(cell, 0, kPadLayer), 1, 0, 0, 0);
    PadStyle& round = library.padStyles.emplace_back();
    for (PadShape& shape : round.shapes) {
      shape = {"r", 1, 1, "Ellipse"};
    }
    const int part = AddPart("P", cell).index;
    // The mixed-case name and lower-case value give the upper-case options something to change, so
    // a test can tell the written form from the one held in the library.
    Attr& attr = library.partAttrs.emplace_back();
    attr.key = part;
    attr.name = "Value";
    attr.value = "abc";
    Attr& cellAttr = library.cellAttrs.emplace_back();
    cellAttr.key = Slot(cell, 0, 6);
    cellAttr.name = "Height";
    cellAttr.value = "x";
  }
};

TEST_F(PadsRunTest, NothingCheckedWritesThreeEmptyFiles) {
  AddOneOfEach();
  selection.Grow(library);
  // Each list is set to the size the library has now, one record apiece. Export grows the
  // selection once more before the run and these marks survive that, whereas records without a
  // mark would start checked.
  selection.parts.assign(1, false);
  selection.cells.assign(1, false);
  selection.symbols.assign(1, false);
  ASSERT_EQ(Export(), ExportOutcome::Finished);
  EXPECT_EQ(File(".c"), "*PADS-LIBRARY-SCH-DECALS-V2007*\r\n\r\n*END*\r\n");
  EXPECT_EQ(File(".d"), "*PADS-LIBRARY-PCB-DECALS-V2007*\r\n\r\n*END*\r\n");
  EXPECT_EQ(File(".p"), "*PADS-LIBRARY-PART-TYPES-V2007*\r\n\r\n*END*\r\n");
  const std::string closing =
      "Библиотека \"t\" была успешно записана для PADS:\r\nкорпусов - 0; УГО - 0; компонентов - "
      "0.\r\nИнформационных сообщений сгенерировано не было.";
  EXPECT_EQ(closingText, closing);
  // The log keeps its text in CP1251 while this source and the closing text are UTF-8, so the log
  // is converted before the comparison.
  EXPECT_EQ(Cp1251ToUtf8(log.MemoryText()),
            "\r\n\tФормирование библиотеки для PADS\r\n\r\n\tУГО:\r\n\r\n\tКорпуса:\r\n"
            "\r\n\tКомпоненты:\r\n\r\n\t"
                + closing + "\r\n");
}

TEST_F(PadsRunTest, TheClosingTextCountsAndNamesTheLogLinesOfTheRun) {
  AddOneOfEach();
  // Numbered lines continue after this base. The run logs five of them, S, PIN250, C.G, C.H and P,
  // so they take 13 to 17 and the closing text must name that range.
  log.logBase = 12;
  ASSERT_EQ(Export(), ExportOutcome::Finished);
  EXPECT_EQ(closingText,
            "Библиотека \"t\" была успешно записана для PADS:\r\nкорпусов - 2; УГО - 2; "
            "компонентов - 1.\r\nСгенерированные в процессе записи информационные сообщения "
            "прописаны в файле \"t.log\" в строках с 13 по 17.");
  // The second number counts within a section and starts again at 1 in the next one, while the
  // first runs on through the whole log. The leading line break pins the number to the start of
  // its line.
  EXPECT_NE(log.MemoryText().find("\r\n13:\t1:\tS\r\n14:\t2:\tPIN250\r\n"), std::string::npos);
  EXPECT_NE(log.MemoryText().find("\r\n15:\t1:\tC.G\r\n16:\t2:\tC.H\r\n"), std::string::npos);
  EXPECT_NE(log.MemoryText().find("\r\n17:\t1:\tP\r\n"), std::string::npos);
}

TEST_F(PadsRunTest, DrivesTheGaugeAndTheStatusText) {
  AddOneOfEach();
  // Makes the symbol steps two: S and S2 step once each and the PIN250 decal adds none. With one
  // cell and one part the maximum is 4.
  AddSymbol("S2");
  RecordingProgress recording;
  // The job is built by hand because Export passes the fixture's quiet progress. The key indexes
  // and the selection therefore have to be prepared here, before ExportPads reads them.
  RebuildKeyIndexes(library);
  selection.Grow(library);
  ExportJob job{library, selection, settings,           log, folder, recording,
                "lib",   {},        [] { return kNow; }};
  ASSERT_EQ(ExportPads(job), ExportOutcome::Finished);
  // One step per checked symbol, per checked cell (after all its graphics) and per part.
  EXPECT_EQ(recording.calls,
            (std::vector<std::string>{"max 4", "position 0", "status Формирование файла УГО.",
                                      "repaint", "step", "step",
                                      "status Формирование файла "
                                      "корпусов.",
                                      "repaint", "step", "status Формирование файла компонентов.",
                                      "repaint", "step", "position 0", "status "}));
}

TEST_F(PadsRunTest, ASecondRunWritesTheSameFilesAndKeepsTheLibrary) {
  // The upper-case options are the ones that alter attribute text on its way out, so with them on
  // a change leaking back into the library would show.
  settings.SetFlag(FlagSetting::PS_OnCellAttrUp, true);
  settings.SetFlag(FlagSetting::PS_OnPartAttrUp, true);
  AddOneOfEach();
  ASSERT_EQ(Export(), ExportOutcome::Finished);
  // This must be a copy, since the folder it is taken from is replaced before the second run.
  const auto first = folder.files;
  // Proves that the options took effect; without that the library checks at the end would hold
  // trivially.
  EXPECT_NE(first.at("lib.d").find("\"HEIGHT\" X\r\n"), std::string::npos);
  EXPECT_NE(first.at("lib.p").find("\"VALUE\" ABC\r\n"), std::string::npos);
  // An empty folder ensures that the files compared next come from the second run and are not left
  // over from the first.
  folder = MemoryOutputFolder();
  ASSERT_EQ(Export(), ExportOutcome::Finished);
  EXPECT_EQ(folder.files, first);
  EXPECT_EQ(library.partAttrs[0].value, "abc");
  EXPECT_EQ(library.cellAttrs[0].name, "Height");
}

// One dialogue with the user: the files already there, the answers handed out in turn, the
// questions expected in their order and how the run ends.
struct OverwriteCase {
  const char* name;
  std::set<std::string> existing;
  std::deque<OverwriteAnswer> answers;
  std::vector<std::string> questions;
  ExportOutcome outcome;
};

class PadsOverwriteTest : public PadsRunTest, public testing::WithParamInterface<OverwriteCase> {};

// All three files are asked about before any is created: a Нет leaves every old file as it was
// and creates none, so part types never name decals of another run.
TEST_P(PadsOverwriteTest, AsksAboutEveryExistingFileFirst) {
  const OverwriteCase& c = GetParam();
  AddOneOfEach();
  folder.existing = c.existing;
  // The folder holds the names reported as existing apart from the contents, so both are filled
  // from the same set. The content "old" marks a file the run has not touched.
  for (const std::string& name : c.existing) {
    folder.files[name] = "old";
  }
  folder.answers = c.answers;
  ASSERT_EQ(Export(), c.outcome);
  std::vector<std::string> asked;
  for (const auto& question : folder.questions) {
    asked.push_back(question.text);
  }
  EXPECT_EQ(asked, c.questions);
  for (const char* name : {"lib.c", "lib.d", "lib.p"}) {
    const bool old = c.existing.contains(name);
    // After a refusal the folder has to look as it did before. In no_at_the_second lib.c has
    // already got a Yes and must still read "old", which shows that an answer is not acted on
    // until the questions are over.
    if (c.outcome == ExportOutcome::Refused) {
      EXPECT_EQ(folder.files.contains(name), old) << name;
      if (old) {
        EXPECT_EQ(folder.files.at(name), "old") << name;
      }
    } else {
      // at throws for a missing name, so a finished run also has to have written all three files,
      // including those that were not there before.
      EXPECT_NE(folder.files.at(name), "old") << name;
    }
  }
  EXPECT_EQ(closingText.empty(), c.outcome == ExportOutcome::Refused);
}

using A = OverwriteAnswer;
const char* const kAskC = "Файл \"lib.c\" уже существует!";
const char* const kAskD = "Файл \"lib.d\" уже существует!";
const char* const kAskP = "Файл \"lib.p\" уже существует!";

// YesToAll at the first file silences the other two questions. In no_at_the_last_one_there only
// lib.p exists, so it is the first and only file asked about, and an empty folder leads to no
// question at all.
INSTANTIATE_TEST_SUITE_P(
    Answers,
    PadsOverwriteTest,
    testing::Values(
        OverwriteCase{
            "yes_to_each",
            {"lib.c", "lib.d", "lib.p"},
            {A::Yes,  A::Yes,  A::Yes },
            {kAskC,   kAskD,   kAskP  },
            ExportOutcome::Finished
},
        OverwriteCase{"all_at_the_first",
                      {"lib.c", "lib.d", "lib.p"},
                      {A::YesToAll},
                      {kAskC},
                      ExportOutcome::Finished},
        OverwriteCase{"no_at_the_second",
                      {"lib.c", "lib.d", "lib.p"},
                      {A::Yes, A::No},
                      {kAskC, kAskD},
                      ExportOutcome::Refused},
        OverwriteCase{
            "no_at_the_first", {"lib.c", "lib.d"}, {A::No}, {kAskC}, ExportOutcome::Refused},
        OverwriteCase{
            "no_at_the_last_one_there", {"lib.p"}, {A::No}, {kAskP}, ExportOutcome::Refused},
        OverwriteCase{"nothing_there", {}, {}, {}, ExportOutcome::Finished}),
    test::CaseName{});

// Values no reader gives but a damaged model might hold: indexes outside their tables, lengths
// and angles beyond every range, an empty polygon. The run finishes and writes whole files.
TEST_F(PadsRunTest, ValuesOutsideEveryRangeNeverBreakTheRun) {
  // Finite as a double but far beyond float and the integer types, so scaling or narrowing meets a
  // value it cannot represent.
  constexpr double kHuge = 1e300;
  const double nan = std::nan("");
  const int symbol = AddSymbol("S").index;
  SymbolPin& pin = library.symbolPins.emplace_back();
  pin.key = symbol;
  pin.pinNum = -5;
  pin.rotation = static_cast<float>(nan);
  pin.pinLength = -kHuge;
  pin.x = kHuge;
  // This test adds no text style, pad style or third cell, so indexes such as 99 and -7 miss their
  // tables on both sides.
  pin.desTextStyle = 99;
  pin.nameTextStyle = -7;
  Attr& attr = library.symbolAttrs.emplace_back();
  attr.key = symbol;
  attr.name = "Value";
  attr.rotation = kHuge;
  attr.x = nan;
  attr.textStyle = 99;
  library.symbolPolys.push_back({symbol, {}, 0, true});
  library.symbolTexts.push_back(
      {symbol, "t", kHuge, -kHuge, nan, true, false, static_cast<Justification>(0), 99});

  const int cell = AddCell("C", {"G"});
  PadInstance& pad = AddPad(Slot(cell, 0, kPadLayer), 1, 99, kHuge, nan);
  // Infinity less 180 is still infinity, and 3e38 less 180 rounds back to 3e38. Bringing either
  // angle into range by repeated subtraction would never end.
  pad.rotation = std::numeric_limits<float>::infinity();
  AddPad(Slot(cell, 0, kPadLayer), 2, -1, 0, 0).rotation = 3e38F;
  // A polygon is written with its first point repeated at the end; this one has no first point to
  // repeat.
  library.cellPolys.push_back({Slot(cell, 0, PcadLayer::kTopSilk), {}, 0, true});
  Text& text = library.cellTexts.emplace_back();
  text.key = Slot(cell, 0, PcadLayer::kLast);
  text.textStyle = -3;
  text.rotation = nan;

  const int part = AddPart("P", 99).index;
  PartPin& shared = library.partPins.emplace_back();
  shared.key = part;
  // A negative number marks a pin shared by gates. This one has no positive counterpart in an int,
  // so negating it would overflow.
  shared.partNum = std::numeric_limits<int>::min();
  PartPin& gate = library.partPins.emplace_back();
  gate.key = part;
  gate.partNum = 2;
  // One valid reference sits among three bad ones, and adding one to the last would overflow.
  gate.symbolRefs = {99, -5, 0, std::numeric_limits<int>::max()};
  // Q has a real cell, so the damaged pads are also read while the part types are written.
  AddPart("Q", cell);

  ASSERT_EQ(Export(), ExportOutcome::Finished);
  for (const char* extension : {".c", ".d", ".p"}) {
    EXPECT_TRUE(EndsWith(File(extension), "\r\n*END*\r\n")) << extension;
  }
  // Cell 99 does not exist, so the part is written as one without cells. Gate 2 is the highest in
  // use, which makes the gate count 2 although no pin names gate 1.
  EXPECT_NE(File(".p").find("\r\nP (No_Cells) M U 0 2 0 0 0 0\r\n"), std::string::npos);
}

TEST_F(PadsRunTest, AFileThatCannotBeCreatedOrWrittenIsFatal) {
  AddOneOfEach();
  // The failure comes at the second file: lib.c is already written and stays, and lib.p is not
  // begun.
  folder.uncreatable = {"lib.d"};
  auto result = Export();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "Не удалось создать файл!");
  EXPECT_TRUE(folder.files.contains("lib.c"));
  EXPECT_FALSE(folder.files.contains("lib.p"));

  // Replacing the folder drops both the earlier files and the name that could not be created, so
  // the second half sees only the write failure.
  folder = MemoryOutputFolder();
  folder.failingWrites = {"lib.c"};
  result = Export();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "Не удалось записать файл \"mem/lib.c\"!");
  EXPECT_FALSE(folder.files.contains("lib.d"));
}

}  // namespace
}  // namespace lorventa::pads
