// The run around the two files: both confirmed before either is created, the box texts of files
// that cannot be made or written, the gauge, the status texts, the log sections and the closing
// text; and the whole-number rule every length goes through.
#include "KicadFixture.h"
#include "export/kicad/KicadText.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace lorventa {
namespace {

using test::KicadFixture;
using test::MmLibrary;

// Checks an export run from outside: each test reads a small library into a KicadFixture, adjusts
// its output folder, selection or settings, calls Run, then compares the files, closing text, log
// and progress calls left in the fixture. Read must succeed first, because it also fills the
// selection that Run exports. The last suite needs no run and calls the number conversion
// directly. This shared library has two patterns and three components without pins or a pattern,
// enough to tell checked, unchecked and rejected records apart.
constexpr std::string_view kSmallLibrary = R"lia(
  (patternDefExtended "C"
    (patternGraphicsDef (patternGraphicsNameDef "Primary")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1)))))
  (patternDefExtended "D"
    (patternGraphicsDef (patternGraphicsNameDef "Primary")
      (layerContents (layerNumRef 6) (line (pt 0 0) (pt 1 0) (width 0.1)))))
  (compDef "P" (compHeader (numPins 0) (numParts 0) (refDesPrefix "U")))
  (compDef "Q" (compHeader (numPins 0) (numParts 0) (refDesPrefix "U")))
  (compDef "R" (compHeader (numPins 0) (numParts 0) (refDesPrefix "U")))
)lia";

struct OverwriteCase {
  const char* name;
  // Replies in the order the questions are asked. YesToAll at the first question also covers the
  // second file, so that case expects one question.
  std::vector<OverwriteAnswer> answers;
  std::size_t questions;
  bool refused;
};

class OverwriteTest : public testing::TestWithParam<OverwriteCase> {};

TEST_P(OverwriteTest, BothFilesAreConfirmedBeforeEitherIsCreated) {
  const OverwriteCase& c = GetParam();
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(kSmallLibrary)));
  // Both names must count as taken for the questions to come up. The old contents stored below let
  // the refused cases prove that neither file was touched, even when the first was already
  // confirmed.
  run.output.existing = {"out.lib", "out.mod"};
  run.output.files = {
      {"out.lib", "old lib"},
      {"out.mod", "old mod"}
  };
  run.output.answers.assign(c.answers.begin(), c.answers.end());
  const ExportResult result = run.Run();
  // A refusal is still a successful result holding Refused, so the result must have a value in
  // every case here before it is dereferenced.
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, c.refused ? ExportOutcome::Refused : ExportOutcome::Finished);
  // Stops the test on a mismatch, since the lines below index into questions.
  ASSERT_EQ(run.output.questions.size(), c.questions);
  EXPECT_EQ(run.output.questions[0].text, "Файл \"out.lib\" уже существует!");
  if (c.questions > 1) {
    EXPECT_EQ(run.output.questions[1].text, "Файл \"out.mod\" уже существует!");
  }
  if (c.refused) {
    EXPECT_EQ(run.Lib(), "old lib");
    EXPECT_EQ(run.Mod(), "old mod");
    EXPECT_TRUE(run.closingText.empty());
    // A refused run leaves no numbered log line and no closing text.
    EXPECT_EQ(run.log.logCount, 0);
  } else {
    EXPECT_TRUE(run.Lib().starts_with("EESchema-LIBRARY Version 2.3"));
    EXPECT_TRUE(run.Mod().starts_with("PCBNEW-LibModule-V1"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers,
    OverwriteTest,
    testing::Values(
        OverwriteCase{
            "no_to_the_first", {OverwriteAnswer::No},
             1, true
},
        OverwriteCase{"yes_then_no", {OverwriteAnswer::Yes, OverwriteAnswer::No}, 2, true},
        OverwriteCase{"yes_twice", {OverwriteAnswer::Yes, OverwriteAnswer::Yes}, 2, false},
        OverwriteCase{"all_asks_once", {OverwriteAnswer::YesToAll}, 1, false}),
    test::CaseName{});

// Each case breaks one file in one way. An empty uncreatable or failing name means that kind of
// failure is not set up.
struct FailureCase {
  const char* name;
  std::string uncreatable;
  std::string failing;
  std::string message;
};

class OutputFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(OutputFailureTest, AFileThatCannotBeMadeOrWrittenEndsTheRunWithItsBox) {
  const FailureCase& c = GetParam();
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(kSmallLibrary)));
  if (!c.uncreatable.empty()) {
    run.output.uncreatable = {c.uncreatable};
  }
  if (!c.failing.empty()) {
    run.output.failingWrites = {c.failing};
  }
  const ExportResult result = run.Run();
  // Unlike a refusal, a file failure comes back as an error carrying the box text, and the closing
  // text stays empty.
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, c.message);
  EXPECT_TRUE(run.closingText.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files,
    OutputFailureTest,
    testing::Values(
        FailureCase{"lib_cannot_be_created", "out.lib", "", "Не удалось создать LIB-файл!"},
        FailureCase{"mod_cannot_be_created", "out.mod", "", "Не удалось создать MOD-файл!"},
        FailureCase{"lib_write_fails", "", "out.lib", "Не удалось записать файл \"mem/out.lib\"!"},
        FailureCase{"mod_write_fails", "", "out.mod", "Не удалось записать файл \"mem/out.mod\"!"}),
    test::CaseName{});

TEST(KicadExportTest, TheRunReportsItsProgressLogAndClosingText) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary(kSmallLibrary)));
  // Indexes follow the order in the library text, so this leaves P and R, and the next line leaves
  // only pattern C.
  run.selection.parts[1] = false;  // Q: no trace at all
  run.selection.cells[1] = false;
  run.settings.SetFlag(FlagSetting::KI_CompWOMod, false);  // P and R have no cell
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  // The maximum is the number of checked records: 2 components + 1 pattern = 3. Steps are not
  // recorded in calls, only counted, so they are compared separately below.
  EXPECT_EQ(run.progress.calls, (std::vector<std::string>{
                                    "max 3", "position 0", "status Формирование файла компонентов.",
                                    "repaint", "status Формирование файла модулей.", "repaint",
                                    "status Библиотека для KICAD сконвертирована успешно!",
                                    "repaint", "position 0", "status "}));
  // P and R are stepped over although neither is written, so the gauge still reaches its maximum.
  EXPECT_EQ(run.progress.steps, 3);
  const std::string closing =
      "Библиотека \"t\" была успешно записана в формате KICAD:\r\nкомпонентов - 0; модулей - 1.\r\n"
      "Сгенерированные в процессе записи информационные сообщения прописаны в файле \"t.log\" в "
      "строках с 1 по 3.";
  EXPECT_EQ(run.closingText, closing);
  // Section headings and the closing text carry no line number, and numbering continues from the
  // components into the modules.
  EXPECT_EQ(run.LogText(),
            "\r\n\tФормирование библиотеки для KICAD.\r\n"
            "\r\n\tКомпоненты:\r\n"
            "1:\tКомпонент \"P\" не имеет корпуса, в настройках такие компоненты выводить "
            "запрещено.\r\n"
            "2:\tКомпонент \"R\" не имеет корпуса, в настройках такие компоненты выводить "
            "запрещено.\r\n"
            "\r\n\tМодули:\r\n"
            "3:\t1:\tC.Primary\r\n"
            "\r\n\t"
                + closing + "\r\n");
}

// With no records both files are still created with their headers, and the module file keeps an
// empty index. The exact dates rely on the fixture's fixed clock.
TEST(KicadExportTest, ARunWithoutLogLinesSaysSo) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(MmLibrary("")));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  EXPECT_EQ(run.closingText,
            "Библиотека \"t\" была успешно записана в формате KICAD:\r\nкомпонентов - 0; модулей - "
            "0.\r\nИнформационных сообщений сгенерировано не было.");
  EXPECT_EQ(run.Lib(), "EESchema-LIBRARY Version 2.3  Date: 22.12.2026 09:30:05\r\n");
  EXPECT_EQ(run.Mod(), "PCBNEW-LibModule-V1  22/12/2026-09:30:05\r\n$INDEX\r\n$EndINDEX\r\n");
}

struct WholeCase {
  const char* name;
  double value;
  std::int64_t expected;
};

class WholeNumberTest : public testing::TestWithParam<WholeCase> {};

// Plain truncation would lose a unit when a product lands just below a whole number: 8.89 *
// 393.7007874015748 stands for 3500 and must not become 3499. The tolerance has to stay small, as
// 3499.99999 still gives 3499. Rounding would fail too, turning 50.8 into 51, and flooring would
// turn -393.7 into -394.
TEST_P(WholeNumberTest, TruncatesTowardZeroExceptForFloatArtefacts) {
  EXPECT_EQ(kicad::WholeNumber(GetParam().value), GetParam().expected);
}

// The result type is 64-bit, but values out of range are clamped to the 32-bit limits, so 1e300
// gives 2147483647. NaN needs its own case because it compares false with both limits.
INSTANTIATE_TEST_SUITE_P(
    Values,
    WholeNumberTest,
    testing::Values(
        WholeCase{"positive_fraction", 393.7007874015748, 393},
        WholeCase{"negative_fraction", -393.7007874015748, -393},
        WholeCase{"just_under_a_whole_number", 8.89 * 393.7007874015748, 3500},
        WholeCase{"just_under_negative", -8.89 * 393.7007874015748, -3500},
        WholeCase{"just_over_a_whole_number", 1000.0000000001, 1000},
        WholeCase{"a_millionth_short_truncates", 3499.99999, 3499},
        WholeCase{"half", 50.8, 50},
        WholeCase{"zero", -0.0, 0},
        WholeCase{"beyond_kicads_integers", 1e300, std::numeric_limits<std::int32_t>::max()},
        WholeCase{"below_kicads_integers", -1e300, std::numeric_limits<std::int32_t>::min()},
        WholeCase{"not_a_number", std::nan(""), 0}),
    test::CaseName{});

}  // namespace
}  // namespace lorventa
