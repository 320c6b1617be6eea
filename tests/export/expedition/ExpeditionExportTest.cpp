/*
 * Runs the whole export on a library with one padstack, cell, symbol and component, and checks
 * files, log, closing text and progress in an in-memory folder. The outputs are made in a fixed
 * order, padstacks, cells, symbols, parts, so a run that stops early leaves the earlier ones
 * behind. A user's refusal comes back as a normal result with the outcome Refused, while a file
 * that cannot be created or written comes back as an error. Tests adjust settings, output or
 * library after the shared SetUp and before calling Export.
 */
#include "export/expedition/ExpeditionFixture.h"
#include "export/expedition/HkpDates.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace lorventa::test {
namespace {

// One item of each pane.
constexpr const char* kOneOfEach = R"lia(  (padStyleDef "P"
    (holeDiam 0)
    (padShape (layerNumRef 1) (padShapeType Rect) (shapeWidth 1.0) (shapeHeight 2.0) )
    (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) )
    (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 0.0) (shapeHeight 0.0) )
  )
  (textStyleDef "T"
    (font (fontType Stroke) (fontFace "Quality") (fontHeight 2.0) (strokeWidth 0.2) )
    (textStyleAllowTType False)
  )
  (patternDefExtended "C"
    (patternGraphicsDef
      (patternGraphicsNameDef "G")
      (multiLayer
        (pad (padNum 1) (padStyleRef "P") (pt 0 0) )
      )
    )
  )
  (symbolDef "S"
    (pin (pinNum 1) (pt 0 0) (rotation 0.0)
      (pinDes (text (pt 0 0) "1" (textStyleRef "T") ))
      (pinName (text (pt 0 0) "A" (textStyleRef "T") ))
    )
    (line (pt 0 0) (pt 1 0) (width 0.1) )
  )
  (compDef "U"
    (compHeader (numPins 1) (numParts 1) (refDesPrefix "DD") )
    (compPin "1" (pinName "A") (partNum 1) (symPinNum 1) (gateEq 1) (pinEq 0) (pinType Input) )
    (attachedSymbol (partNum 1) (altType Normal) (symbolName "S") )
    (attachedPattern (patternNum 1) (patternName "C")
      (numPads 1)
      (padPinMap (padNum 1) (compPinRef "1") )
    )
  )
)lia";

// Records the hand-offs, with the size each file had at that moment.
class RecordingEncryptor : public HkpEncryptor {
 public:
  // Keeps a reference to the folder, not a copy, so each call sees the files as they are at that
  // moment. The folder must outlive this object.
  RecordingEncryptor(const MemoryOutputFolder& output, bool starts)
      : mOutput(output), mStarts(starts) {}
  bool Start(std::string_view relative) override {
    const auto file = mOutput.files.find(std::string(relative));
    calls.emplace_back(relative);
    // A file that is not there yet is recorded with size 0, so a hand-off that came too early
    // would show up as a size mismatch.
    sizes.push_back(file == mOutput.files.end() ? 0 : file->second.size());
    return mStarts;
  }

  std::vector<std::string> calls;
  std::vector<std::size_t> sizes;

 private:
  const MemoryOutputFolder& mOutput;
  bool mStarts;
};

class ExpeditionExportTest : public ExpeditionFixture {
 protected:
  // Every test built on this class, OverwriteTest included, starts from the same four items, so
  // counts and log numbers can be stated exactly.
  void SetUp() override { Read(kOneOfEach); }
};

TEST_F(ExpeditionExportTest, WritesTheFourOutputsInOrderAndClosesWithTheCounts) {
  settings.SetFlag(FlagSetting::OnCryptHKP, true);
  RecordingEncryptor encryptor(output, true);
  const ExportResult result = Export(&encryptor);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, ExportOutcome::Finished);
  EXPECT_EQ(output.files.size(), 4U);
  // Only the symbols need a folder of their own, since each symbol is a separate file; the other
  // three kinds are one file each.
  EXPECT_EQ(output.folders, std::set<std::string>{"lib_Symbols"});
  for (const char* name : {"lib_Pad.HKP", "lib_Cell.HKP", "lib_Symbols/S.1", "lib_Part.HKP"}) {
    EXPECT_TRUE(output.files.contains(name)) << name;
  }
  // Each HKP file is handed over once it is closed; the symbol files never are.
  EXPECT_EQ(encryptor.calls,
            (std::vector<std::string>{"lib_Pad.HKP", "lib_Cell.HKP", "lib_Part.HKP"}));
  // The size seen at the hand-off must equal the final size. A file passed on before its last
  // bytes were written would be shorter then.
  for (std::size_t i = 0; i < encryptor.calls.size(); ++i) {
    EXPECT_EQ(encryptor.sizes[i], output.files.at(encryptor.calls[i]).size());
  }
  const std::string closing =
      "Библиотека \"t\" была успешно записана в формате HKP для Expedition:\r\n"
      "КП - 1; корпусов - 1; УГО - 1; компонентов - 1.\r\n"
      "Сгенерированные в процессе записи информационные сообщения прописаны в файле "
      "\"t.lia.log\" в строках с 1 по 7.";
  EXPECT_EQ(closingText, closing);
  // Seven lines are numbered: four items and three encryption notes. The section titles and the
  // closing text are logged without numbers, so they do not shift the range "с 1 по 7".
  EXPECT_EQ(LogText(),
            "\r\n\tФормирование библиотеки для Expedition.\r\n"
            "\r\n\tКП:\r\n1:\t1:\tP\r\n2:\tФайл КП зашифрован.\r\n"
            "\r\n\tКорпуса:\r\n3:\t1:\tC.G\r\n4:\tФайл корпусов зашифрован.\r\n"
            "\r\n\tУГО:\r\n5:\t1:\tS\r\n"
            "\r\n\tКомпоненты:\r\n6:\t1:\tU\r\n7:\tФайл компонентов зашифрован.\r\n"
            "\r\n\t"
                + closing + "\r\n");
  // The maximum is the sum over the four outputs, one item each. At the end the position returns
  // to 0 and the last status text is empty, which clears the display.
  EXPECT_EQ(progress.maximum, 4);
  EXPECT_EQ(progress.steps, 4);
  EXPECT_EQ(progress.position, 0);
  EXPECT_EQ(progress.statusTexts,
            (std::vector<std::string>{"Формирование файла КП.", "Формирование файла корпусов.",
                                      "Формирование набора файлов УГО.",
                                      "Формирование файла компонентов.", ""}));
}

// An encryptor that fails to start does not stop the run: Export still succeeds, and the other
// files are still handed over. Each failure takes the log number that the success note would have
// had.
TEST_F(ExpeditionExportTest, AnEncryptorThatCannotStartIsReportedNotPraised) {
  settings.SetFlag(FlagSetting::OnCryptHKP, true);
  RecordingEncryptor encryptor(output, false);
  ASSERT_TRUE(Export(&encryptor));
  EXPECT_EQ(encryptor.calls.size(), 3U);
  const std::string text = LogText();
  EXPECT_NE(text.find("2:\tФайл КП не зашифрован: не удалось запустить DataConvert.exe.\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("4:\tФайл корпусов не зашифрован: не удалось запустить DataConvert.exe.\r\n"),
            std::string::npos);
  EXPECT_NE(
      text.find("7:\tФайл компонентов не зашифрован: не удалось запустить DataConvert.exe.\r\n"),
      std::string::npos);
  // The failure note also contains the word, but a colon follows it there. Searching with the full
  // stop and line end matches only the success note.
  EXPECT_EQ(text.find("зашифрован.\r\n"), std::string::npos) << text;
}

// An encryptor is passed in, but the setting is left alone, so the setting decides and not the
// presence of the object. Without encryption notes only the four items are numbered, and the range
// ends at 4.
TEST_F(ExpeditionExportTest, WithEncryptionOffNothingIsHandedOver) {
  RecordingEncryptor encryptor(output, true);
  ASSERT_TRUE(Export(&encryptor));
  EXPECT_TRUE(encryptor.calls.empty());
  EXPECT_FALSE(LogHas("зашифрован"));
  EXPECT_NE(closingText.find("в строках с 1 по 4."), std::string::npos) << closingText;
}

TEST_F(ExpeditionExportTest, ARunWithoutMessagesSaysSo) {
  CheckOnly(false, false, false, false);
  ASSERT_TRUE(Export());
  EXPECT_EQ(closingText,
            "Библиотека \"t\" была успешно записана в формате HKP для Expedition:\r\n"
            "КП - 0; корпусов - 0; УГО - 0; компонентов - 0.\r\n"
            "Информационных сообщений сгенерировано не было.");
  EXPECT_EQ(progress.maximum, 0);
}

// The slash and the asterisk become underscores in file and folder names, but the padstack
// question shows "a/b*c" as the user chose it. The symbol question shows the bare file name
// without its folder. No answers are scripted, and the run still goes on past both questions.
TEST_F(ExpeditionExportTest, NamesGoThroughTheFileNameFilterAndQuestionsKeepTheChosenName) {
  baseName = "a/b*c";
  output.existing = {"a_b_c_Pad.HKP", "a_b_c_Symbols/S.1"};
  settings.SetChoice(ChoiceSetting::MG_Units, 3);
  ASSERT_TRUE(Export());
  for (const char* name :
       {"a_b_c_Pad.HKP", "a_b_c_Cell.HKP", "a_b_c_Symbols/S.1", "a_b_c_Part.HKP"}) {
    EXPECT_TRUE(output.files.contains(name)) << name;
  }
  ASSERT_EQ(output.questions.size(), 2U);
  EXPECT_EQ(output.questions[0].text, "Файл \"a/b*c_Pad.HKP\" уже существует!");
  EXPECT_EQ(output.questions[1].text, "Файл \"S.1\" уже существует!");
  // The export stores the chosen unit in the library as well as using it for the header, where
  // choice 3 gives IN.
  EXPECT_EQ(library.hkpUnitIndex, 3);
  EXPECT_NE(output.files.at("a_b_c_Cell.HKP").find(".UNITS IN\r\n"), std::string::npos);
}

// One run with scripted answers. The number of questions is checked apart from the files, since
// Yes to each and one YesToAll write the same set.
struct OverwriteCase {
  const char* name;
  std::set<std::string> existing;
  std::deque<OverwriteAnswer> answers;
  ExportOutcome outcome;
  std::size_t questions;
  std::set<std::string> written;  // the files of this run
};

class OverwriteTest : public ExpeditionExportTest,
                      public testing::WithParamInterface<OverwriteCase> {};

const std::set<std::string> kAllFour = {"lib_Pad.HKP", "lib_Cell.HKP", "lib_Symbols/S.1",
                                        "lib_Part.HKP"};

// Да goes on, Всё goes on without further questions, Нет ends the run where it is.
TEST_P(OverwriteTest, AnswersActAsGiven) {
  const OverwriteCase& given = GetParam();
  // Names listed as existing only trigger questions and are not put into the folder's files. That
  // map therefore holds just what this run wrote, even for a name that was there before.
  output.existing = given.existing;
  output.answers = given.answers;
  const ExportResult result = Export();
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, given.outcome);
  EXPECT_EQ(output.questions.size(), given.questions);
  std::set<std::string> written;
  for (const auto& [name, bytes] : output.files) {
    written.insert(name);
  }
  EXPECT_EQ(written, given.written);
  // A refused run must not claim success, neither in the closing text nor in the log.
  if (given.outcome == ExportOutcome::Refused) {
    EXPECT_EQ(closingText, "");
    EXPECT_FALSE(LogHas("была успешно записана"));
  }
}

const std::set<std::string> kNothing;

// The No cases move the refusal through the output order, so each one leaves exactly the files
// that come before it. In the last case the second scripted answer is No: if YesToAll did not
// carry over to the symbol files, that answer would be used and the outcome would be Refused.
INSTANTIATE_TEST_SUITE_P(Answers,
                         OverwriteTest,
                         testing::Values(
                             OverwriteCase{
                                 "no_at_the_padstacks_writes_nothing",
                                 {"lib_Pad.HKP"      },
                                 {OverwriteAnswer::No},
                                 ExportOutcome::Refused,
                                 1,
                                 kNothing
},
                             OverwriteCase{"no_at_the_cells",
                                           {"lib_Cell.HKP"},
                                           {OverwriteAnswer::No},
                                           ExportOutcome::Refused,
                                           1,
                                           {"lib_Pad.HKP"}},
                             OverwriteCase{"no_at_a_symbol_file",
                                           {"lib_Symbols/S.1"},
                                           {OverwriteAnswer::No},
                                           ExportOutcome::Refused,
                                           1,
                                           {"lib_Pad.HKP", "lib_Cell.HKP"}},
                             OverwriteCase{"no_at_the_parts",
                                           {"lib_Part.HKP"},
                                           {OverwriteAnswer::No},
                                           ExportOutcome::Refused,
                                           1,
                                           {"lib_Pad.HKP", "lib_Cell.HKP", "lib_Symbols/S.1"}},
                             OverwriteCase{"yes_to_each",
                                           kAllFour,
                                           {OverwriteAnswer::Yes, OverwriteAnswer::Yes,
                                            OverwriteAnswer::Yes, OverwriteAnswer::Yes},
                                           ExportOutcome::Finished,
                                           4,
                                           kAllFour},
                             OverwriteCase{"all_at_the_first",
                                           kAllFour,
                                           {OverwriteAnswer::YesToAll},
                                           ExportOutcome::Finished,
                                           1,
                                           kAllFour},
                             OverwriteCase{"yes_then_all",
                                           kAllFour,
                                           {OverwriteAnswer::Yes, OverwriteAnswer::YesToAll},
                                           ExportOutcome::Finished,
                                           2,
                                           kAllFour},
                             OverwriteCase{"all_then_nothing_more_even_for_symbols",
                                           {"lib_Cell.HKP", "lib_Symbols/S.1"},
                                           {OverwriteAnswer::YesToAll, OverwriteAnswer::No},
                                           ExportOutcome::Finished,
                                           1,
                                           kAllFour}),
                         CaseName());

// The three failures differ in their text. An HKP file that cannot be created gives a general
// message, a symbol file is named with its path, and a failed write names the file too.
TEST_F(ExpeditionExportTest, FilesThatCannotBeCreatedOrWrittenAreFatal) {
  output.uncreatable = {"lib_Cell.HKP"};
  auto result = Export();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "Не удалось создать файл!");

  // Replacing the folder clears the files of the previous run and its list of failing names, so
  // each part meets just one failure.
  output = MemoryOutputFolder();
  output.uncreatable = {"lib_Symbols/S.1"};
  result = Export();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "Не удалось создать файл: mem/lib_Symbols/S.1");

  output = MemoryOutputFolder();
  output.failingWrites = {"lib_Part.HKP"};
  result = Export();
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "Не удалось записать файл \"mem/lib_Part.HKP\"!");
}

// A symbol name longer than a file name may be is cut at a character boundary, and the log says so.
TEST_F(ExpeditionExportTest, AnOverlongSymbolFileNameIsCutAndLogged) {
  const auto letters = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += "ж";
    }
    return text;
  };
  // The library keeps names in CP1251, where this one has 300 bytes; in UTF-8 it grows to 400. The
  // limit applies to the UTF-8 form.
  library.symbols[0].name = Utf8ToCp1251(std::string(200, 'x') + letters(100));
  // Only symbols are exported, so the component that still refers to the old name "S" plays no
  // part.
  CheckOnly(false, false, true, false);
  ASSERT_TRUE(Export());
  // The map is sorted, so the first key not below the folder prefix is the symbol file if there is
  // one. The prefix check that follows rules out a later key from elsewhere.
  const auto symbolFile = output.files.lower_bound("lib_Symbols/");
  ASSERT_NE(symbolFile, output.files.end());
  const std::string written = symbolFile->first;
  ASSERT_EQ(written.rfind("lib_Symbols/", 0), 0U) << written;
  const std::string fileName = written.substr(std::string_view("lib_Symbols/").size());
  // 200 one-byte letters, 26 two-byte ones (a 27th would pass 253) and ".1".
  EXPECT_EQ(fileName, std::string(200, 'x') + letters(26) + ".1");
  EXPECT_TRUE(LogHas("длиннее 255 байт и сокращено до")) << LogText();
}

// The same moment in three notations: the padstack header puts the date before the time, the cell
// and parts headers put the time first, and the timestamp uses the 24-hour clock with seconds.
struct DateCase {
  const char* name;
  std::time_t moment;
  const char* padHeader;   // the padstack library's form
  const char* cellHeader;  // the cell library's and the parts database's form
  const char* timestamp;
};

class HeaderDateTest : public ExpeditionFixture, public testing::WithParamInterface<DateCase> {};

TEST_P(HeaderDateTest, NamesTheMomentOnTheTwelveHourClock) {
  const DateCase& given = GetParam();
  moment = given.moment;
  ASSERT_TRUE(Export());
  EXPECT_NE(output.files.at("lib_Pad.HKP").find(given.padHeader), std::string::npos);
  EXPECT_NE(output.files.at("lib_Cell.HKP").find(given.cellHeader), std::string::npos);
  EXPECT_NE(output.files.at("lib_Part.HKP").find(given.cellHeader), std::string::npos);
  // The timestamp is checked by a direct call, so it needs no cell with pins in the output. For
  // 13:07:09 it keeps hour 13, where the headers say 01:07 PM.
  EXPECT_EQ(expedition::HkpTimestamp(expedition::LocalTime(given.moment)), given.timestamp);
}

// The moments are seconds since 1970 in UTC: 1797897900 is 00:05:00 on 22 December 2026. The
// expected texts therefore hold only with a zero time zone offset. The cases sit where a
// twelve-hour clock turns: hour 0 reads 12 AM, hour 12 reads 12 PM and hour 13 reads 01 PM. The
// March case adds a day that needs a leading zero.
INSTANTIATE_TEST_SUITE_P(
    Moments,
    HeaderDateTest,
    testing::Values(
        DateCase{"morning", kMoment, ".DATE \"Tuesday, December 22, 2026 09:30 AM\"\r\n\r\n",
                 ".DATE \"09:30 AM Tuesday, December 22, 2026\"\r\n\r\n", "2026/12/22@09:30:05"},
        DateCase{"midnight_hour", 1797897900,
                 ".DATE \"Tuesday, December 22, 2026 12:05 AM\"\r\n\r\n",
                 ".DATE \"12:05 AM Tuesday, December 22, 2026\"\r\n\r\n", "2026/12/22@00:05:00"},
        DateCase{"noon", 1797940800, ".DATE \"Tuesday, December 22, 2026 12:00 PM\"\r\n\r\n",
                 ".DATE \"12:00 PM Tuesday, December 22, 2026\"\r\n\r\n", "2026/12/22@12:00:00"},
        DateCase{"afternoon", 1797944829, ".DATE \"Tuesday, December 22, 2026 01:07 PM\"\r\n\r\n",
                 ".DATE \"01:07 PM Tuesday, December 22, 2026\"\r\n\r\n", "2026/12/22@13:07:09"},
        DateCase{"a_monday_in_march", 1803945599,
                 ".DATE \"Monday, March 01, 2027 11:59 PM\"\r\n\r\n",
                 ".DATE \"11:59 PM Monday, March 01, 2027\"\r\n\r\n", "2027/03/01@23:59:59"}),
    CaseName());

}  // namespace
}  // namespace lorventa::test
