// The output folder every export writes through: names made safe, questions only about files that
// were there before, no second file of one name in a run, and failed writes reported.
#include "core/Cp1251.h"
#include "export/common/ClosingText.h"
#include "export/common/MemoryOutputFolder.h"
#include "export/common/OutputNames.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace lorventa {
namespace {

// One naming example: the stem goes in as CP1251 bytes, while the expected name is UTF-8, so a
// Cyrillic letter grows from one byte to two. The cut flag says whether the stem had to be
// shortened to fit.
struct NameCase {
  const char* name;
  std::string stem;  // CP1251
  std::string suffix;
  std::string expected;  // UTF-8
  bool cut;
};

class SafeOutputNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(SafeOutputNameTest, StaysOneNameInsideTheFolder) {
  const NameCase& c = GetParam();
  const OutputName safe = SafeOutputName(c.stem, c.suffix);
  EXPECT_EQ(safe.name, c.expected);
  EXPECT_EQ(safe.cut, c.cut);
  EXPECT_LE(safe.name.size(), kMaxFileNameBytes);
}

const std::string kLong(300, 'a');
// 200 Cyrillic letters: 400 bytes in UTF-8.
const std::string kLongCyrillic(200, '\xC0');

// Repeats whole strings because the std::string fill constructor repeats a single byte, and a
// Cyrillic letter takes two in UTF-8.
std::string Repeat(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

// The limit covers stem and suffix together, and the suffix survives the cut: 251 letters plus the
// 4 bytes of ".bmp" make 255. With two-byte letters 125 fit, giving 254 bytes, because a 126th
// would end at 256. An empty stem, "." and ".." each become "_", while "..." is kept.
INSTANTIATE_TEST_SUITE_P(
    Names,
    SafeOutputNameTest,
    testing::Values(
        NameCase{"plain", "DIP14", ".bmp", "DIP14.bmp", false},
        NameCase{"cyrillic_becomes_utf8", "\xCA\xCE\xD0\xCF\xD3\xD1", ".1", "КОРПУС.1", false},
        NameCase{"separators", "a/b\\c", "", "a_b_c", false},
        NameCase{"control_bytes_and_del", std::string("a\tb\x01\x7F", 5), "", "a_b__", false},
        NameCase{"empty", "", ".bmp", "_.bmp", false},
        NameCase{"dot", ".", "", "_", false},
        NameCase{"dot_dot", "..", ".bmp", "_.bmp", false},
        NameCase{"three_dots_stay", "...", "", "...", false},
        NameCase{"long_ascii_cut_to_the_limit", kLong, ".bmp", std::string(251, 'a') + ".bmp",
                 true},
        NameCase{"long_cyrillic_cut_at_a_letter", kLongCyrillic, ".bmp", Repeat("А", 125) + ".bmp",
                 true}),
    test::CaseName{});

// Each letter of "абв" takes two bytes, so a limit of 5 leaves room for two whole letters and a
// limit of 3 for one. The euro sign takes three bytes, so a limit of 2 leaves an empty string.
TEST(CutUtf8Test, NeverSplitsACharacter) {
  EXPECT_EQ(CutUtf8("абв", 5), "аб");
  EXPECT_EQ(CutUtf8("абв", 4), "аб");
  EXPECT_EQ(CutUtf8("абв", 3), "а");
  EXPECT_EQ(CutUtf8("abc", 3), "abc");
  EXPECT_EQ(CutUtf8("€", 2), "");
}

// The name also fills the last field, the one WrittenBy later returns as the source of the file.
FileRequest Request(std::string_view name) {
  return {name, "Файл уже существует!", "Не удалось создать файл!", name};
}

// Answers are used up in order: Yes goes to "a.c" and No to "b.d". "new.c" is not among the
// existing files, so it raises no question and takes no answer.
TEST(OutputFolderTest, AsksOnlyAboutFilesThatExistedAndStopsAtNo) {
  MemoryOutputFolder folder;
  folder.existing = {"a.c", "b.d", "c.p"};
  folder.answers = {OverwriteAnswer::Yes, OverwriteAnswer::No};
  EXPECT_TRUE(folder.Confirm("new.c", "?"));
  EXPECT_TRUE(folder.Confirm("a.c", "Файл \"a.c\" уже существует!"));
  EXPECT_FALSE(folder.Confirm("b.d", "Файл \"b.d\" уже существует!"));
  ASSERT_EQ(folder.questions.size(), 2u);
  EXPECT_EQ(folder.questions[0].relative, "a.c");
  EXPECT_EQ(folder.questions[0].text, "Файл \"a.c\" уже существует!");

  // A confirmed file is created without a second question; Нет at creation gives no file.
  auto a = folder.Create(Request("a.c"));
  ASSERT_TRUE(a && *a);
  EXPECT_EQ(folder.questions.size(), 2u);
  // "c.p" was never confirmed, so Create asks by itself. A refusal is not an error: the outer
  // result holds a value, and the file inside it is empty. Callers must test both layers.
  folder.answers = {OverwriteAnswer::No};
  const auto c = folder.Create(Request("c.p"));
  ASSERT_TRUE(c);
  EXPECT_FALSE(*c);
}

// A single scripted answer has to serve three existing names, so a second question would show up
// in the count.
TEST(OutputFolderTest, AllAnswersEveryLaterQuestionOfTheRun) {
  MemoryOutputFolder folder;
  folder.existing = {"1", "2", "3"};
  folder.answers = {OverwriteAnswer::YesToAll};
  for (const char* name : {"1", "2", "3"}) {
    EXPECT_TRUE(folder.Confirm(name, "?"));
  }
  EXPECT_EQ(folder.questions.size(), 1u);
}

TEST(OutputFolderTest, KnowsWhatThisRunWroteAndNeverReplacesIt) {
  MemoryOutputFolder folder;
  auto first = folder.Create({"SO_8_.bmp", "?", "!", "SO(8)"});
  ASSERT_TRUE(first && *first);
  (*first)->Write("one");
  ASSERT_TRUE((*first)->Close());
  ASSERT_TRUE(folder.WrittenBy("SO_8_.bmp"));
  EXPECT_EQ(*folder.WrittenBy("SO_8_.bmp"), "SO(8)");
  EXPECT_FALSE(folder.WrittenBy("other.bmp"));

  // The file name is the same but the source differs, "SO_8_" against "SO(8)". The outer result
  // fails here, unlike after a refused question, and the bytes of the first file stay as they
  // were.
  const auto second = folder.Create({"SO_8_.bmp", "?", "!", "SO_8_"});
  ASSERT_FALSE(second);
  EXPECT_EQ(folder.files.at("SO_8_.bmp"), "one");
  EXPECT_TRUE(folder.questions.empty()) << "a file of this run is no file that existed before";
}

TEST(OutputFolderTest, AFailedWriteIsAFatalNamingTheFile) {
  MemoryOutputFolder folder;
  folder.failingWrites = {"full.hkp"};
  auto file = folder.Create(Request("full.hkp"));
  ASSERT_TRUE(file && *file);
  (*file)->Write("text that does not fit");
  // The write itself returns nothing that is checked here; the failure surfaces at Close, so a
  // caller that ignores the result of Close would miss it.
  const auto closed = (*file)->Close();
  ASSERT_FALSE(closed);
  EXPECT_EQ(closed.error().message, "Не удалось записать файл \"mem/full.hkp\"!");

  // A file that cannot be created reports the text its request carried, while a folder gets a
  // message built from its path.
  folder.uncreatable = {"locked.hkp", "Корпуса"};
  const auto locked = folder.Create(Request("locked.hkp"));
  ASSERT_FALSE(locked);
  EXPECT_EQ(locked.error().message, "Не удалось создать файл!");
  const auto dir = folder.CreateFolder("Корпуса");
  ASSERT_FALSE(dir);
  EXPECT_EQ(dir.error().message, "Не удалось создать папку \"mem/Корпуса\"!");
}

TEST(OutputFolderTest, StreamsLargeFilesWhole) {
  MemoryOutputFolder folder;
  auto file = folder.Create(Request("big.d"));
  ASSERT_TRUE(file && *file);
  std::string expected;
  for (int i = 0; i < 50000; ++i) {
    (*file)->Format("%i %g\r\n", i, i * 0.5);
    // The number goes through "%g" because std::to_string would print 0.5 as "0.500000" and the
    // comparison would fail.
    expected += std::to_string(i) + " " + Sprintf("%g", i * 0.5) + "\r\n";
  }
  ASSERT_TRUE((*file)->Close());
  EXPECT_EQ(folder.files.at("big.d"), expected);
  EXPECT_EQ(folder.bytesWritten, expected.size());
}

// The line logged before EndCommandLog takes number 1 but belongs to no export, so the first
// closing text reports no messages. The next two lines get numbers 2 and 3, and those form the
// range named in the second text.
TEST(ExportClosingTextTest, NamesTheRunsLogLinesOrSaysThereWereNone) {
  MessageLog log;
  log.CreateInMemory("board.pcb.log");
  log.LogMessage("%i:\tread\r\n");
  log.EndCommandLog();
  const std::string head = "Библиотека \"board\" была успешно записана для PADS:\r\nкорпусов - 1.";
  EXPECT_EQ(ExportClosingText(head, log),
            head + "\r\nИнформационных сообщений сгенерировано не было.");
  log.LogMessage("%i:\tone\r\n");
  log.LogMessage("%i:\ttwo\r\n");
  EXPECT_EQ(ExportClosingText(head, log),
            head
                + "\r\nСгенерированные в процессе записи информационные сообщения прописаны в "
                  "файле \"board.pcb.log\" в строках с 2 по 3.");
}

}  // namespace
}  // namespace lorventa
