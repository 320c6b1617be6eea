// Runs the installed batch converter as a user would, on copies of the bundled example.
#include "cli/ConvertRun.h"
#include "core/Cp1251.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

using lorventa::test::ConvertTest;
using lorventa::test::ReadFile;
using lorventa::test::RunOutput;

// Standard output is compared as a whole string, so an extra line, a missing line or a changed
// order fails here, not only a wrong count. The two mentions of twelve belong together: "messages
// 12" in the summary is the same number that closes the range "с 1 по 12".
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
  // ASSERT stops the test when the run fails. ReadFile gives an empty string for a file it cannot
  // open, so going on would only add a confusing text difference.
  ASSERT_EQ(Convert("-q example.lia").exitCode, 0);
  // The log is CP1251 on disk while the literals here are UTF-8, so it is decoded before
  // comparing.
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

// One command line and the exit code it must end with. The arguments go to the shell as they
// stand, so an empty string means the converter is started without any.
struct UsageCase {
  const char* name;
  const char* arguments;
  int exitCode;
};

class ConvertExitTest : public ConvertTest, public testing::WithParamInterface<UsageCase> {};

// Every case gets the same set of damaged inputs, whether it uses them or not, so that a row of
// the table needs nothing but its arguments. SetUp empties the folder before each case, so nothing
// is left over from the one before.
TEST_P(ConvertExitTest, EndsWithItsCode) {
  // The pad style is closed properly but holds no holeDiam. This is a reader error (3), not a
  // fatal one.
  const auto broken = mFolder / "broken.lia";
  std::ofstream(broken, std::ios::binary)
      << "(asciiHeader (fileUnits Mil))\r\n(library \"x\"\r\n  (padStyleDef \"P\"\r\n  )\r\n)\r\n";
  // The header lacks fileUnits, which is fatal (1).
  std::ofstream(mFolder / "nounit.lia", std::ios::binary) << "(asciiHeader (asciiVersion 3 0))\r\n";
  // The text ends while both the library and the pad style are still open.
  std::ofstream(mFolder / "cut.lia", std::ios::binary)
      << "(asciiHeader (fileUnits Mil))\r\n(library \"x\"\r\n  (padStyleDef \"P\"\r\n";
  // These two exist under the names given on the command line but are folders, so an existence
  // check alone would let them through. Both the library and the settings file must then end with
  // 1.
  std::filesystem::create_directory(mFolder / "dir.lia");
  std::filesystem::create_directory(mFolder / "settings");
  const RunOutput run = Convert(GetParam().arguments);
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.out << run.err;
}

// The codes do not rank by size: 1 (fatal) beats 3 (reader error), as "fatal_outranks" shows with
// the fatal library named last. "worst_of_several" puts the broken library between two good ones,
// so a later success must not reset the code. Bad usage gives 2, which includes job counts that
// are well-formed numbers but out of range, such as 0 and 100000.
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
                    UsageCase{"folder_as_settings", "--settings settings example.lia", 1},
                    UsageCase{"jobs_attached", "-j4 example.lia", 0},
                    UsageCase{"jobs_spelled_out", "--jobs=2 example.lia", 0},
                    UsageCase{"no_jobs", "-j 0 example.lia", 2},
                    UsageCase{"jobs_no_number", "--jobs many example.lia", 2},
                    UsageCase{"jobs_beyond_any_machine", "-j 100000 example.lia", 2}),
    lorventa::test::CaseName());

// After a reader error the summary is still printed on standard output, while the error goes to
// standard error alone.
TEST_F(ConvertTest, AReaderErrorNamesCodeAndLineOnStandardError) {
  std::ofstream(mFolder / "broken.lia", std::ios::binary)
      << "(asciiHeader (fileUnits Mil))\r\n(library \"x\"\r\n  (padStyleDef \"P\"\r\n  )\r\n)\r\n";
  const RunOutput run = Convert("--summary broken.lia");
  EXPECT_EQ(run.exitCode, 3);
  // The holeDiam is looked for up to the record's end, on line 4.
  EXPECT_EQ(run.err, "Ошибка 102 в строке 4\n");
  // The pad style that failed is not counted, hence 0 although the file names one.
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

// The exit code is that of a fatal condition, and the refusal comes before a log is begun, so no
// dir.log may be left behind.
TEST_F(ConvertTest, AFolderGivenAsTheLibraryIsAFileThatCannotBeRead) {
  std::filesystem::create_directory(mFolder / "dir.lia");
  const RunOutput run = Convert("dir.lia");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "dir.lia: Не удалось прочитать файл \"dir.lia\"!\n");
  EXPECT_FALSE(std::filesystem::exists(mFolder / "dir.log"));
}

// Both files have the base name "board". With the extension dropped, as example.lia gives
// example.log, they would share one log and one could destroy the other's. Here the log name keeps
// the full file name.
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
  // A log under the shared base name would mean that the two were mixed.
  EXPECT_FALSE(std::filesystem::exists(mFolder / "board.log"));
}

TEST_F(ConvertTest, AFatalConditionPrintsItsBoxText) {
  std::ofstream(mFolder / "nounit.lia", std::ios::binary) << "(asciiHeader (asciiVersion 3 0))\r\n";
  const RunOutput run = Convert("nounit.lia");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("В заголовке отсутствует указание единицы измерения размеров!"),
            std::string::npos);
}

// The log is continued, not restarted: the twelve reading messages are followed by number 13 in a
// new section.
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
  // The folder held only the library before the run, so the converter itself must have created the
  // settings file. The relative name lands here because Convert changes into the folder first.
  EXPECT_TRUE(std::filesystem::exists(mFolder / "s.ini"));
}

// Code 5 means that the check ran and found names that become equal, as opposed to a failure to
// read or write.
TEST_F(ConvertTest, AFilterCheckWithRepetitionsEndsWithFive) {
  // The PADS cell filter turns "/" into "_", so these two patterns meet under one name.
  const std::string pattern =
      "  (patternDefExtended \"%\"\r\n    (patternGraphicsDef \r\n      (patternGraphicsNameDef "
      "\"Primary\")\r\n      (layerContents (layerNumRef 6)\r\n        (line (pt 0 0) (pt 1 1) "
      "(width 1) )\r\n      )\r\n    )\r\n  )\r\n";
  std::string text = "(asciiHeader (fileUnits Mil))\r\n(library \"x\"\r\n";
  for (const char* name : {"A/B", "A_B"}) {
    // A fresh copy is taken for each name because the replacement uses up the "%" placeholder.
    std::string one = pattern;
    one.replace(one.find('%'), 1, name);
    text += one;
  }
  // The last parenthesis closes the library record opened before the loop. Without it the file
  // would count as cut off.
  std::ofstream(mFolder / "twins.lia", std::ios::binary) << text << ")\r\n";
  const RunOutput run = Convert("--settings s.ini --check-filters pads twins.lia");
  EXPECT_EQ(run.exitCode, 5) << run.out << run.err;
  EXPECT_NE(run.out.find("Есть повторения, смотри log-файл"), std::string::npos) << run.out;
  const std::string log = lorventa::Cp1251ToUtf8(ReadFile(mFolder / "twins.log"));
  // Both sources are listed under the common result, including "A_B", which the filter leaves as
  // it is. A list of changed names only would hide what "A/B" collides with.
  EXPECT_NE(log.find("\r\nФильтр \"PS_CellNameSwap\" привёл к следующим совпадениям имён:\r\n"
                     "\t\"A/B\" --> \"A_B\"\r\n\t\"A_B\" --> \"A_B\"\r\n"),
            std::string::npos)
      << log;
  // The counter-check: a library without repetitions ends with 0, so 5 comes from the finding and
  // not from the option itself.
  EXPECT_EQ(Convert("--settings s.ini --check-filters kicad example.lia").exitCode, 0);
}

// The outputs follow the same naming as the logs: two libraries with one base name keep their
// extensions, so board.pcb.c and board.sch.c do not overwrite each other.
TEST_F(ConvertTest, ABoardAndItsSchematicExportSideBySide) {
  for (const char* name : {"board.pcb", "board.sch"}) {
    std::filesystem::copy_file(mFolder / "example.lia", mFolder / name);
  }
  const RunOutput run = Convert("-q --settings s.ini --to pads --out out board.pcb board.sch");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const char* file : {"board.pcb.c", "board.pcb.d", "board.pcb.p", "board.sch.c"}) {
    EXPECT_TRUE(std::filesystem::exists(mFolder / "out" / file)) << file;
  }
  // A library exported alone keeps the short name, example.c, in the same output folder.
  EXPECT_EQ(Convert("-q --settings s.ini --to pads --out out example.lia").exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(mFolder / "out" / "example.c"));
}

// The run with neither a display nor a Qt platform in the environment the converter inherits.
template <class Run>
RunOutput WithoutDisplay(const Run& run) {
  // Holds the variables that were set, with copies of their values. One that was not set is not
  // recorded and so stays unset afterwards.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = std::getenv(name)) {
      // The value must be copied before unsetenv, since the pointer from getenv may not be used
      // after the variable is removed.
      saved.emplace_back(name, value);
      unsetenv(name);
    }
  }
  // The converter is started through std::system and inherits this process's environment, so
  // changing it here is enough.
  RunOutput output = run();
  // Restoring keeps the change from reaching tests that run later in the same process.
  for (const auto& [name, value] : saved) {
    setenv(name.c_str(), value.c_str(), 1);
  }
  return output;
}

// A Windows bitmap's header, and whether its pixels are more than one colour.
struct Bitmap {
  // The defaults describe a failed read: bytes that are too short or lack the signature return the
  // struct as it stands here, not valid and blank.
  bool valid = false;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  bool blank = true;
};

// Reads only uncompressed-size layouts of 24 bits per pixel as valid. Width, height and depth are
// filled in even when the pixel data turns out too short, so that a failing test can show them.
Bitmap ReadBitmap(const std::string& bytes) {
  Bitmap bitmap;
  // Builds a little-endian number byte by byte: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 44 + 256 =
  // 300. The cast to unsigned char matters for bytes from 0x80 up, for example C8 for 200, which a
  // signed char would extend with ones into the higher bytes.
  const auto number = [&](std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return static_cast<int>(value);
  };
  // 54 bytes are the 14-byte file header and the 40-byte information header. The check comes first
  // because the reads below index the string without any bounds test.
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) {
    return bitmap;
  }
  bitmap.width = number(18, 4);
  bitmap.height = number(22, 4);
  bitmap.bitsPerPixel = number(28, 2);
  const auto offset = static_cast<std::size_t>(number(10, 4));
  // Bitmap rows are padded to a multiple of four bytes. A width of 300 needs 900 bytes and gets no
  // padding; a width of 201 would need 603 and get 604.
  const std::size_t stride = (static_cast<std::size_t>(bitmap.width) * 3 + 3) & ~std::size_t{3};
  // The size check covers the last row as well, so the pixel loop can use its offsets without
  // further tests.
  bitmap.valid = bitmap.bitsPerPixel == 24
                 && bytes.size() >= offset + stride * static_cast<std::size_t>(bitmap.height);
  if (bitmap.valid) {
    const std::string first = bytes.substr(offset, 3);
    // The break leaves only the inner loop; the condition on blank ends the outer one. One pixel
    // that differs from the first is enough.
    for (int y = 0; y < bitmap.height && bitmap.blank; ++y) {
      for (int x = 0; x < bitmap.width; ++x) {
        if (bytes.compare(offset + y * stride + x * 3, 3, first) != 0) {
          bitmap.blank = false;
          break;
        }
      }
    }
  }
  return bitmap;
}

// Checks the set from four sides: the closing message, the number of files, the size and content
// of each image, and the list in the log.
TEST_F(ConvertTest, WritesTheImageSetWithoutADisplay) {
  // No display and no platform chosen: the converter draws on Qt's off-screen platform.
  const RunOutput run = WithoutDisplay(
      [&] { return Convert("--settings s.ini --to images --out out --name lib example.lia"); });
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Complaints of Qt about a missing display would appear on standard error, so it must stay
  // empty.
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.ends_with("Сформировано 4 изображений корпусов и 4 изображений УГО.\n"))
      << run.out;
  // The height depends on the pad styles: two give 306 + 2 * 15 = 336, one gives 306 + 15 = 321.
  struct Expected {
    const char* file;
    int width;
    int height;
  };
  // 300 wide, 306 high plus 15 per pad style; symbols 200 × 250.
  const Expected images[] = {
      {"Корпуса/DIP8.Primary.bmp",                    300, 336},
      {"Корпуса/КОРПУС_2.Основной.bmp", 300, 321},
      {"Корпуса/КОРПУС_2.Плотный.bmp",   300, 321},
      {"Корпуса/HOLE.Primary.bmp",                    300, 321},
      {"УГО/NAND2.bmp",                                   200, 250},
      {"УГО/NAND2_IEEE.bmp",                              200, 250},
      {"УГО/POWER.bmp",                                   200, 250},
      {"УГО/ДИОД.bmp",                                200, 250},
  };
  // The table below finds missing images but not surplus ones; the count closes that gap. Folders
  // are passed over.
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(mFolder / "out")) {
    files += entry.is_regular_file() ? 1 : 0;
  }
  EXPECT_EQ(files, 8);
  for (const Expected& image : images) {
    // A missing file reads as an empty string, which ReadBitmap reports as not valid, so no
    // separate existence check is needed.
    const Bitmap bitmap = ReadBitmap(ReadFile(mFolder / "out" / "lib" / image.file));
    EXPECT_TRUE(bitmap.valid) << image.file;
    EXPECT_EQ(bitmap.width, image.width) << image.file;
    EXPECT_EQ(bitmap.height, image.height) << image.file;
    EXPECT_FALSE(bitmap.blank) << image.file;
  }
  const std::string log = lorventa::Cp1251ToUtf8(ReadFile(mFolder / "example.log"));
  // The first number goes on from the twelve reading messages, 13 to 20, across both groups. The
  // second counts within a group and starts again at 1 for the symbols.
  EXPECT_NE(log.find("\r\n\tФормирование набора изображений элементов библиотеки.\r\n"
                     "\r\nКорпуса:\r\n"
                     "13:\t1:\tout/lib/Корпуса/DIP8.Primary.bmp\r\n"
                     "14:\t2:\tout/lib/Корпуса/КОРПУС_2.Основной.bmp\r\n"
                     "15:\t3:\tout/lib/Корпуса/КОРПУС_2.Плотный.bmp\r\n"
                     "16:\t4:\tout/lib/Корпуса/HOLE.Primary.bmp\r\n"
                     "\r\n\tУГО:\r\n"
                     "17:\t1:\tout/lib/УГО/NAND2.bmp\r\n"
                     "18:\t2:\tout/lib/УГО/NAND2_IEEE.bmp\r\n"
                     "19:\t3:\tout/lib/УГО/POWER.bmp\r\n"
                     "20:\t4:\tout/lib/УГО/ДИОД.bmp\r\n"
                     "\r\nСформировано 4 изображений корпусов и 4 изображений УГО.\r\n"),
            std::string::npos)
      << log;

  // Again without an answer for the existing files: it stops at the first one.
  const RunOutput again =
      Convert("--settings s.ini --overwrite never --to images --out out --name lib example.lia");
  EXPECT_EQ(again.exitCode, 4) << again.err;
}

TEST_F(ConvertTest, HelpListsTheImageSet) {
  const RunOutput run = Convert("--help");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("images"), std::string::npos);
}

// The first run shows that both files are written. The second meets a folder prepared so that a
// partial export would leave a trace.
TEST_F(ConvertTest, WritesTheKicadLibrariesAndStopsWithFourBeforeReplacingEither) {
  RunOutput run = Convert("--settings s.ini -q --to kicad --out kicad --name lib example.lia");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(ReadFile(mFolder / "kicad" / "lib.lib").starts_with("EESchema-LIBRARY Version 2.3"));
  EXPECT_TRUE(ReadFile(mFolder / "kicad" / "lib.mod").starts_with("PCBNEW-LibModule-V1"));

  // Only the module library is there before: the refusal comes before the symbol library is
  // created, so neither changes.
  std::filesystem::remove(mFolder / "kicad" / "lib.lib");
  // The short text stands in for the user's file: had the export replaced it, the content would no
  // longer be "old".
  std::ofstream(mFolder / "kicad" / "lib.mod", std::ios::binary) << "old";
  run = Convert(
      "--settings s.ini -q --overwrite never --to kicad --out kicad --name lib "
      "example.lia");
  EXPECT_EQ(run.exitCode, 4) << run.out << run.err;
  // The file was removed above, so its presence would mean that the export began writing before it
  // had checked all its targets.
  EXPECT_FALSE(std::filesystem::exists(mFolder / "kicad" / "lib.lib"));
  EXPECT_EQ(ReadFile(mFolder / "kicad" / "lib.mod"), "old");
}

// The same rule where one target is a folder of footprint files: an existing footprint must stop
// the export before the symbol library is created.
TEST_F(ConvertTest, WritesTheNativeKicadLibrariesAndStopsWithFourBeforeReplacingAny) {
  RunOutput run = Convert("--settings s.ini -q --to kicad6 --out kicad6 --name lib example.lia");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(ReadFile(mFolder / "kicad6" / "lib.kicad_sym")
                  .starts_with("(kicad_symbol_lib (version 20211014) (generator lorventa)"));
  const auto footprint = mFolder / "kicad6" / "lib.pretty" / "DIP8.Primary.kicad_mod";
  EXPECT_TRUE(ReadFile(footprint).starts_with("(footprint \"DIP8.Primary\" (version 20211014)"));

  std::filesystem::remove(mFolder / "kicad6" / "lib.kicad_sym");
  // One footprint gets a known text so that a rewrite would show. The others from the first run
  // are still in the folder.
  std::ofstream(footprint, std::ios::binary) << "old";
  run = Convert(
      "--settings s.ini -q --overwrite never --to kicad6 --out kicad6 --name lib "
      "example.lia");
  EXPECT_EQ(run.exitCode, 4) << run.out << run.err;
  EXPECT_FALSE(std::filesystem::exists(mFolder / "kicad6" / "lib.kicad_sym"));
  EXPECT_EQ(ReadFile(footprint), "old");
}

}  // namespace
