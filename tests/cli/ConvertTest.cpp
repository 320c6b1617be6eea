// Runs the installed batch converter as a user would, on copies of the bundled example.
#include "core/Cp1251.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct RunOutput {
  int exitCode;
  std::string out;
  std::string err;
};

class ConvertTest : public testing::Test {
 protected:
  void SetUp() override {
    mFolder =
        std::filesystem::path(testing::TempDir())
        / ("convert_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(mFolder);
    std::filesystem::create_directories(mFolder);
    std::filesystem::copy_file(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia",
                               mFolder / "example.lia");
  }

  RunOutput Convert(const std::string& arguments) {
    const auto out = mFolder / "stdout.txt";
    const auto err = mFolder / "stderr.txt";
    const std::string command = std::string("cd '") + mFolder.string() + "' && '" + LORVENTA_CONVERT
                                + "' " + arguments + " </dev/null >'" + out.string() + "' 2>'"
                                + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
  }

  std::filesystem::path mFolder;
};

TEST_F(ConvertTest, ReadsTheExampleAndPrintsTheSummary) {
  const RunOutput run = Convert("--summary example.lia");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Библиотека \"example\" была успешно прочитана.\n"
            "Сгенерированные в процессе чтения информационные сообщения прописаны в файле "
            "\"example.log\" в строках с 1 по 12.\n"
            "padStyles 5\ntextStyles 2\ncells 3\nsymbols 4\nparts 4\nmessages 12\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(ConvertTest, WritesTheNumberedLogBesideTheLibrary) {
  ASSERT_EQ(Convert("-q example.lia").exitCode, 0);
  const std::string log = lorventa::Cp1251ToUtf8(ReadFile(mFolder / "example.log"));
  const char* const expected[] = {
      "1:\tНе найден символ \"NAND2_DM\", на который ссылается компонент \"К155ЛА3\".\r\n",
      "2:\tЗаменено имя КП \"14\" у компонента \"К155ЛА3\" на прописанное в корпусе \"DIP8\" - "
      "\"8\".\r\n",
      "3:\tОбъявленное для компонента \"К155ЛА3\" количество КП (14) не соответствует реальному "
      "(8). "
      "Значение откорректировано.\r\n",
      "4:\tВ описании компонента \"КД522\" поле RefDes пустое! При экспорте будет использоваться "
      "значение \"BLANK\"\r\n",
      "5:\tОбъявленное для компонента \"КД522\" количество пинов (3) не соответствует реальному "
      "(2). "
      "Значение откорректировано.\r\n",
      "6:\tЗаменено имя КП \"1\" у компонента \"КД522\" на прописанное в корпусе \"КОРПУС_2\" - "
      "\"A\".\r\n",
      "7:\tЗаменено имя КП \"2\" у компонента \"КД522\" на прописанное в корпусе \"КОРПУС_2\" - "
      "\"K\".\r\n",
      "8:\tОбъявленное для компонента \"LED_RED\" количество пинов (3) не соответствует реальному "
      "(2). "
      "Значение откорректировано.\r\n",
      "9:\tНе найден символ \"LED\", на который ссылается компонент \"LED_RED\".\r\n",
      "10:\tНе найден корпус \"LED5MM\", на который ссылается компонент \"LED_RED\".\r\n",
      "11:\tОбъявленное для компонента \"LED_RED\" количество КП (3) не соответствует реальному "
      "(2). "
      "Значение откорректировано.\r\n",
      "12:\tВ описании компонента \"MOUNT\" поле RefDes пустое! При экспорте будет использоваться "
      "значение \"BLANK\"\r\n",
  };
  std::string numbered;
  for (const char* line : expected) {
    numbered += line;
  }
  EXPECT_EQ(log,
            "****************   Протокол сообщений при конвертировании библиотеки \"example\"   "
            "****************\r\n\r\n\r\n\tЧтение и разбор исходного файла\r\n"
                + numbered);
}

struct UsageCase {
  const char* name;
  const char* arguments;
  int exitCode;
};

class ConvertExitTest : public ConvertTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(ConvertExitTest, EndsWithItsCode) {
  const auto broken = mFolder / "broken.lia";
  std::ofstream(broken, std::ios::binary)
      << "(asciiHeader (fileUnits Mil))\r\n(library \"x\"\r\n  (padStyleDef \"P\"\r\n  )\r\n)\r\n";
  std::ofstream(mFolder / "nounit.lia", std::ios::binary) << "(asciiHeader (asciiVersion 3 0))\r\n";
  std::ofstream(mFolder / "cut.lia", std::ios::binary)
      << "(asciiHeader (fileUnits Mil))\r\n(library \"x\"\r\n  (padStyleDef \"P\"\r\n";
  std::filesystem::create_directory(mFolder / "dir.lia");
  std::filesystem::create_directory(mFolder / "settings");
  const RunOutput run = Convert(GetParam().arguments);
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.out << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Codes,
    ConvertExitTest,
    testing::Values(UsageCase{"help", "--help", 0},
                    UsageCase{"version", "--version", 0},
                    UsageCase{"no_library", "", 2},
                    UsageCase{"unknown_option", "--frobnicate x.lia", 2},
                    UsageCase{"unknown_target", "--to gerber example.lia", 2},
                    UsageCase{"missing_value", "example.lia --out", 2},
                    UsageCase{"reader_error", "broken.lia", 3},
                    UsageCase{"fatal", "nounit.lia", 1},
                    UsageCase{"worst_of_several", "example.lia broken.lia example.lia", 3},
                    UsageCase{"fatal_outranks", "broken.lia nounit.lia", 1},
                    UsageCase{"unclosed_record", "cut.lia", 3},
                    UsageCase{"folder_as_library", "dir.lia", 1},
                    UsageCase{"folder_as_settings", "--settings settings example.lia", 1}),
    lorventa::test::CaseName());

TEST_F(ConvertTest, AReaderErrorNamesCodeAndLineOnStandardError) {
  std::ofstream(mFolder / "broken.lia", std::ios::binary)
      << "(asciiHeader (fileUnits Mil))\r\n(library \"x\"\r\n  (padStyleDef \"P\"\r\n  )\r\n)\r\n";
  const RunOutput run = Convert("--summary broken.lia");
  EXPECT_EQ(run.exitCode, 3);
  // The holeDiam is looked for up to the record's end, on line 4.
  EXPECT_EQ(run.err, "Ошибка 102 в строке 4\n");
  EXPECT_NE(run.out.find("padStyles 0\n"), std::string::npos);
}

TEST_F(ConvertTest, AnUnclosedRecordNamesTheLineWhereItBegan) {
  std::ofstream(mFolder / "cut.lia", std::ios::binary)
      << "(asciiHeader (fileUnits Mil))\r\n(library \"x\"\r\n  (padStyleDef \"P\"\r\n    (hole";
  const RunOutput run = Convert("cut.lia");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.err,
            "Ошибка 900 в строке 3\nФайл повреждён: запись, начатая в строке 3, не закрыта.\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(ConvertTest, AFolderGivenAsTheLibraryIsAFileThatCannotBeRead) {
  std::filesystem::create_directory(mFolder / "dir.lia");
  const RunOutput run = Convert("dir.lia");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "dir.lia: Не удалось прочитать файл \"dir.lia\"!\n");
  EXPECT_FALSE(std::filesystem::exists(mFolder / "dir.log"));
}

TEST_F(ConvertTest, ABoardAndItsSchematicSideBySideKeepBothLogs) {
  std::filesystem::copy_file(mFolder / "example.lia", mFolder / "board.pcb");
  std::filesystem::copy_file(mFolder / "example.lia", mFolder / "board.sch");
  const RunOutput run = Convert("board.pcb board.sch");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const char* log : {"board.pcb.log", "board.sch.log"}) {
    EXPECT_NE(run.out.find("в файле \"" + std::string(log) + "\" в строках с 1 по 12."),
              std::string::npos)
        << run.out;
    EXPECT_NE(ReadFile(mFolder / log).find(lorventa::Utf8ToCp1251("12:\tВ описании компонента")),
              std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(mFolder / "board.log"));
}

TEST_F(ConvertTest, AFatalConditionPrintsItsBoxText) {
  std::ofstream(mFolder / "nounit.lia", std::ios::binary) << "(asciiHeader (asciiVersion 3 0))\r\n";
  const RunOutput run = Convert("nounit.lia");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("В заголовке отсутствует указание единицы измерения размеров!"),
            std::string::npos);
}

TEST_F(ConvertTest, AgreesPinNamesAfterReadingAndNumbersOnFromTheRead) {
  const RunOutput run = Convert("--settings s.ini --agree-pins -q example.lia");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string log = lorventa::Cp1251ToUtf8(ReadFile(mFolder / "example.log"));
  const std::size_t section = log.find(
      "\r\n\tАнализ библиотеки и исключение несоответствий имён пинов компонентов и УГО\r\n");
  ASSERT_NE(section, std::string::npos) << log;
  // Reading wrote twelve lines; the first part to reserve its symbol is the first compDef.
  EXPECT_NE(log.find("13:\tБронируем УГО \"NAND2\" за компонентом \"К155ЛА3\"\r\n", section),
            std::string::npos)
      << log;
  EXPECT_TRUE(std::filesystem::exists(mFolder / "s.ini"));
}

TEST_F(ConvertTest, AFilterCheckWithRepetitionsEndsWithFive) {
  // The PADS cell filter turns "/" into "_", so these two patterns meet under one name.
  const std::string pattern =
      "  (patternDefExtended \"%\"\r\n    (patternGraphicsDef \r\n      (patternGraphicsNameDef "
      "\"Primary\")\r\n      (layerContents (layerNumRef 6)\r\n        (line (pt 0 0) (pt 1 1) "
      "(width 1) )\r\n      )\r\n    )\r\n  )\r\n";
  std::string text = "(asciiHeader (fileUnits Mil))\r\n(library \"x\"\r\n";
  for (const char* name : {"A/B", "A_B"}) {
    std::string one = pattern;
    one.replace(one.find('%'), 1, name);
    text += one;
  }
  std::ofstream(mFolder / "twins.lia", std::ios::binary) << text << ")\r\n";
  const RunOutput run = Convert("--settings s.ini --check-filters pads twins.lia");
  EXPECT_EQ(run.exitCode, 5) << run.out << run.err;
  EXPECT_NE(run.out.find("Есть повторения, смотри log-файл"), std::string::npos) << run.out;
  const std::string log = lorventa::Cp1251ToUtf8(ReadFile(mFolder / "twins.log"));
  EXPECT_NE(log.find("\r\nФильтр \"PS_CellNameSwap\" привёл к следующим совпадениям имён:\r\n"
                     "\t\"A/B\" --> \"A_B\"\r\n\t\"A_B\" --> \"A_B\"\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(Convert("--settings s.ini --check-filters kicad example.lia").exitCode, 0);
}

}  // namespace
