/*
 * Writes small P-CAD ASCII libraries to a temporary folder, opens them through OpenLibrary and
 * checks what is left in the document, the host and the log file beside the library. Texts are
 * assembled from Header, which leaves the library record open, then records, then a closing
 * bracket, and usually pass through Crlf. Three endings are told apart: a complete result, a
 * result that stopped at a reader error and keeps the records before it, and a fatal condition
 * returned as the error of std::expected. Expected line numbers are worked out from the line
 * counts of the text helpers, so changing a helper's layout shifts them.
 */
#include "core/Cp1251.h"
#include "library/LibraryReader.h"
#include "support/CaseName.h"
#include "support/LiaText.h"
#include "support/ScriptedHost.h"
#include "workflow/OpenLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace lorventa {
namespace {

using test::Crlf;
using test::ScriptedHost;

// Reads in binary, so CP1251 bytes and CR LF pairs reach the comparison unchanged. A file that
// cannot be opened gives an empty string rather than a failure.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Header(std::string_view units = "Mil") {
  return "ACCEL_ASCII \"C:\\lib (1)\\x.lia\"\n\n(asciiHeader\n  (asciiVersion 3 0)\n  (fileUnits "
         + std::string(units) + ")\n)\n\n(library \"Library_1\"\n";
}

// Six lines long, which the line numbers expected by the error tests depend on.
std::string PadStyleRecord(std::string_view name) {
  return "  (padStyleDef \"" + std::string(name) +
         "\"\n    (holeDiam 35)\n"
         "    (padShape (layerNumRef 1) (padShapeType Ellipse) (shapeWidth 60) (shapeHeight 60) )\n"
         "    (padShape (layerNumRef 2) (padShapeType Ellipse) (shapeWidth 60) (shapeHeight 60) )\n"
         "    (padShape (layerType Signal) (padShapeType Ellipse) (shapeWidth 60) (shapeHeight 60) )\n"
         "  )\n";
}

// The first text style is what triggers the sorting of the pad styles read so far, so tests append
// this record to get the sort and omit it to avoid it.
const char* const kTextStyle =
    "  (textStyleDef \"(Default)\"\n    (font\n      (fontType Stroke)\n      (fontFace "
    "\"Quality\")\n"
    "      (fontHeight 80.0)\n      (strokeWidth 8.0)\n    )\n    (textStyleAllowTType False)\n  "
    ")\n";

class OpenLibraryTest : public testing::Test {
 protected:
  void SetUp() override {
    mFolder =
        std::filesystem::path(testing::TempDir())
        / ("open_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Some tests assert that a log does not exist, so logs from an earlier run have to go. The
    // name of a parameterised test contains a slash, which makes mFolder a nested path and calls
    // for create_directories.
    std::filesystem::remove_all(mFolder);
    std::filesystem::create_directories(mFolder);
  }

  std::filesystem::path Write(std::string_view name, const std::string& text) {
    const auto path = mFolder / name;
    // Binary mode keeps the line ends exactly as given. The temporary stream is closed at the end
    // of the statement, so the text is on disk before the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Reuses the fixture's document and host, so a second call in one test opens over the library
  // already loaded, and the host's records continue from the first.
  std::expected<OpenResult, Fatal> Open(const std::filesystem::path& path) {
    return OpenLibrary(mDocument, path, mHost);
  }

  std::filesystem::path mFolder;
  Document mDocument;
  ScriptedHost mHost;
};

TEST_F(OpenLibraryTest, UnknownRecordsOnlyReadsAnEmptyLibrary) {
  const auto path = Write("empty.lia", Crlf(Header() + "  (foo \"x\" (bar 1))\n  (baz)\n)\n"));
  const auto result = Open(path);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->complete);
  EXPECT_TRUE(mDocument.libraryReady);
  EXPECT_TRUE(mDocument.library.padStyles.empty());
  EXPECT_TRUE(mDocument.library.cells.empty());
  EXPECT_EQ(result->resultText,
            "Библиотека \"empty\" была успешно прочитана.\n\rИнформационных сообщений "
            "сгенерировано не было.");
  ASSERT_EQ(mHost.results.size(), 1u);
  EXPECT_TRUE(mHost.errors.empty());
  // A completed open clears the status text, unlike a reader error, which leaves the progress
  // message standing.
  EXPECT_EQ(mHost.statusText, "");
  EXPECT_EQ(ReadFile(mFolder / "empty.log"),
            Utf8ToCp1251("****************   Протокол сообщений при конвертировании библиотеки "
                         "\"empty\"   ****************\r\n\r\n\r\n\tЧтение и разбор исходного "
                         "файла\r\n"));
}

TEST_F(OpenLibraryTest, PadStylesAreSortedBeforeTheFirstTextStyle) {
  const auto path =
      Write("sorted.lia", Crlf(Header() + PadStyleRecord("P2") + PadStyleRecord("B")
                               + PadStyleRecord("P10") + PadStyleRecord("B") + kTextStyle + ")\n"));
  ASSERT_TRUE(Open(path));
  std::vector<std::string> names;
  for (const auto& style : mDocument.library.padStyles) {
    names.push_back(style.name);
  }
  // Names compare byte by byte, not as numbers: "P10" precedes "P2" because '1' is below '2'. The
  // duplicate "B" is kept.
  EXPECT_EQ(names, (std::vector<std::string>{"B", "B", "P10", "P2"}));
  EXPECT_EQ(mHost.recordsRead, 5);  // the window hears of every record, the sort included
  // The name index has to follow the sort: "P2" was read first, at position 0, and is now found at
  // position 3.
  EXPECT_EQ(mDocument.library.padStyleNames.Find("P2"), 3);
}

TEST_F(OpenLibraryTest, PadsReadBeforeTheSortKeepTheirPadStyles) {
  // A pattern before the first text style: its pads were resolved against the file order.
  const std::string pattern =
      "  (patternDefExtended \"C\"\n    (patternGraphicsDef (patternGraphicsNameDef \"G\")\n"
      "      (multiLayer (pad (padNum 1) (padStyleRef \"ZZ\") (pt 0 0))\n"
      "                  (pad (padNum 2) (padStyleRef \"AA\") (pt 1 0)))))\n";
  const std::string late =
      "  (patternDefExtended \"D\"\n    (patternGraphicsDef (patternGraphicsNameDef \"G\")\n"
      "      (multiLayer (pad (padNum 1) (padStyleRef \"ZZ\") (pt 0 0)))))\n";
  const auto path = Write("early.lia", Crlf(Header() + PadStyleRecord("ZZ") + PadStyleRecord("AA")
                                            + pattern + kTextStyle + late + ")\n"));
  // On several threads the early pattern's pads still wait to be joined when the sort comes.
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    // The second pass opens the same file into the same document, so the sizes checked below also
    // show that the first library was replaced, not added to.
    mDocument.threads = threads;
    const auto result = Open(path);
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->complete) << result->errorText;
    const Library& library = mDocument.library;
    ASSERT_EQ(library.padStyles.size(), 2u);
    EXPECT_EQ(library.padStyles[0].name, "AA");
    ASSERT_EQ(library.cellPads.size(), 3u);
    // In file order ZZ is 0 and AA is 1; after the sort they trade places. The first pad's
    // reference therefore has to move from 0 to 1, or it would silently point at AA. The third pad
    // belongs to the pattern read after the sort.
    EXPECT_EQ(library.padStyles[library.cellPads[0].padStyle].name, "ZZ");
    EXPECT_EQ(library.padStyles[library.cellPads[1].padStyle].name, "AA");
    EXPECT_EQ(library.padStyles[library.cellPads[2].padStyle].name, "ZZ");
  }
}

TEST_F(OpenLibraryTest, PadStylesKeepFileOrderWithoutATextStyle) {
  const auto path =
      Write("unsorted.lia", Crlf(Header() + PadStyleRecord("Z") + PadStyleRecord("A") + ")\n"));
  // No text style arrives, so no sort takes place, not even at the end of the library.
  ASSERT_TRUE(Open(path));
  ASSERT_EQ(mDocument.library.padStyles.size(), 2u);
  EXPECT_EQ(mDocument.library.padStyles[0].name, "Z");
  EXPECT_EQ(mHost.recordsRead, 2);
}

TEST_F(OpenLibraryTest, SortMatchesThePassUntilNoSwapSort) {
  // A fixed seed makes every run test the same 50 lists.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    Library library;
    // Gives 0 to 11 styles, so empty and single-element lists are covered as well.
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      PadStyle style;
      // Four first letters and two second bytes make only eight possible names, so longer lists
      // are bound to hold duplicates.
      style.name = std::string(1, static_cast<char>('A' + random() % 4))
                   + (random() % 2 ? "\xC0" : "a");  // bytes above 127 compare as unsigned
      style.holeDiam = i;                            // tells equal names apart
      library.padStyles.push_back(style);
    }
    std::vector<PadStyle> literal = library.padStyles;
    // A plain bubble sort serves as the reference. It swaps only when the left name is strictly
    // greater, so equal names keep their file order, and SortPadStyles has to be stable in the
    // same way.
    for (bool swapped = true; swapped;) {
      swapped = false;
      // Written as i + 1 < size because size() - 1 would wrap round to a huge value for an empty
      // list.
      for (std::size_t i = 0; i + 1 < literal.size(); ++i) {
        // Looks at exactly two bytes, which is enough because every generated name is two bytes
        // long. The casts matter where char is signed: 0xC0 would be negative and sort before 'a',
        // while as unsigned it is 192 against 97.
        if (static_cast<unsigned char>(literal[i].name[0])
                > static_cast<unsigned char>(literal[i + 1].name[0])
            || (literal[i].name[0] == literal[i + 1].name[0]
                && static_cast<unsigned char>(literal[i].name[1])
                       > static_cast<unsigned char>(literal[i + 1].name[1]))) {
          std::swap(literal[i], literal[i + 1]);
          swapped = true;
        }
      }
    }
    SortPadStyles(library);
    ASSERT_EQ(library.padStyles.size(), literal.size());
    for (std::size_t i = 0; i < literal.size(); ++i) {
      EXPECT_EQ(library.padStyles[i].name, literal[i].name);
      EXPECT_EQ(library.padStyles[i].holeDiam, literal[i].holeDiam);
    }
  }
}

TEST_F(OpenLibraryTest, AReaderErrorOnTheTenthRecordKeepsNine) {
  std::string text = Header();
  for (int i = 0; i < 9; ++i) {
    text += PadStyleRecord("P" + std::to_string(i));
  }
  // The tenth has no holeDiam (102); after 8 header lines and nine styles of 6 lines it starts on
  // line 63, and the reader looks for it up to the record's end on line 65.
  text += "  (padStyleDef \"BAD\"\n    (padShape (layerNumRef 1) (padShapeType Rect) )\n  )\n";
  text += PadStyleRecord("after") + ")\n";
  const auto result = Open(Write("broken.lia", Crlf(text)));
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->complete);
  EXPECT_FALSE(mDocument.libraryReady);
  // The valid style placed after the bad one is not read either; otherwise there would be ten.
  EXPECT_EQ(mDocument.library.padStyles.size(), 9u);
  EXPECT_EQ(result->errorCode, 102);
  EXPECT_EQ(result->errorText, "Ошибка 102 в строке " + std::to_string(result->errorLine));
  EXPECT_EQ(result->errorLine, 65);
  ASSERT_EQ(mHost.errors.size(), 1u);
  EXPECT_EQ(mHost.errors[0], result->errorText);
  EXPECT_TRUE(mHost.results.empty());
  // The progress text stays, because the open stopped before the point where the status is
  // cleared.
  EXPECT_EQ(mHost.statusText, "Анализ исходной библиотеки...");
}

TEST_F(OpenLibraryTest, AnUnclosedRecordStopsTheOpenAndSaysWhereItBegan) {
  // The second style has lost its ")", so it would run up to the library's own and hold the
  // third: nothing of it is read.
  std::string second = PadStyleRecord("P2");
  // The last ")" in the text is the one that closes the style itself, so the inner shapes stay
  // balanced and only the record is left open.
  second.erase(second.rfind(')'), 1);
  const auto result = Open(Write("damaged.lia", Crlf(Header() + PadStyleRecord("P1") + second
                                                     + PadStyleRecord("P3") + ")\n")));
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->complete);
  EXPECT_EQ(result->errorCode, kUnclosedRecord);
  EXPECT_EQ(result->errorLine, 15);
  EXPECT_EQ(result->errorText,
            "Ошибка 900 в строке 15\nФайл повреждён: запись, начатая в строке 15, не закрыта.");
  EXPECT_EQ(mHost.errors, (std::vector<std::string>{result->errorText}));
  EXPECT_EQ(mDocument.library.padStyles.size(), 1u);
  EXPECT_FALSE(mDocument.libraryReady);
}

TEST(ReaderErrorTextTest, LinesPastTwoToTheThirtyFirstKeepTheirValue) {
  // 3000000000 does not fit a signed 32-bit integer, and 4294967297 is 2^32 + 1, which would come
  // out as 1 if cut to 32 bits.
  EXPECT_EQ(ReaderErrorText(102, 3000000000), "Ошибка 102 в строке 3000000000");
  EXPECT_EQ(ReaderErrorText(kUnclosedRecord, 4294967297),
            "Ошибка 900 в строке 4294967297\nФайл повреждён: запись, начатая в строке 4294967297, "
            "не закрыта.");
}

// The text as UTF-16 code units, each ASCII byte beside a zero byte.
std::string Utf16(std::string_view mark, std::string_view text, bool bigEndian) {
  std::string out(mark);
  for (char c : text) {
    // The braces build a two-character string from a list, zero byte included. Pairing each byte
    // with a zero is right for ASCII only, which is what the callers pass.
    out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return out;
}

constexpr const char* kUtf16LogLine =
    "\r\n1:\tФайл записан в UTF-16 и не является файлом P-CAD ASCII! Аварийное завершение "
    "программы.\r\n";
constexpr const char* kUtf16Box = "Файл записан в UTF-16 и не является файлом P-CAD ASCII!";

// The text is a std::string because the UTF-16 cases contain zero bytes, at which a C string would
// end. The log line and the box are kept apart since the log adds a sentence about the program
// ending.
struct FatalCase {
  const char* name;
  std::string text;
  const char* logLine;
  const char* box;
};

// Deriving from OpenLibraryTest gives each case its own folder, document and host.
class OpenFatalTest : public OpenLibraryTest, public testing::WithParamInterface<FatalCase> {};

TEST_P(OpenFatalTest, WritesTheLogLineAndReturnsTheBoxText) {
  const FatalCase& c = GetParam();
  const auto result = Open(Write("fatal.lia", c.text));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, c.box);
  // A fatal condition has to close the log as well, so that its last line is on disk when the file
  // is read below.
  EXPECT_FALSE(mDocument.log.IsOpen());
  const std::string log = ReadFile(mFolder / "fatal.log");
  // Only the end is compared, because the log's heading precedes the entry. The comparison is made
  // in CP1251, and the text is converted to UTF-8 just for the failure message.
  EXPECT_TRUE(log.ends_with(Utf8ToCp1251(c.logLine))) << Cp1251ToUtf8(log);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions,
    OpenFatalTest,
    testing::Values(
        FatalCase{"empty_file", "",
                  "\r\n1:\tОшибка в заголовке файла! Аварийное завершение программы.\r\n",
                  "Ошибка в заголовке файла!"},
        // Shorter than the buffer a string reserves by itself, where reading once went wrong.
        FatalCase{"short_file", "no record here\r\n",
                  "\r\n1:\tОшибка в заголовке файла! Аварийное завершение программы.\r\n",
                  "Ошибка в заголовке файла!"},
        FatalCase{"no_unit", Crlf("(asciiHeader (asciiVersion 3 0))\n(library \"x\")\n"),
                  "\r\n1:\tВ заголовке отсутствует указание единицы измерения размеров! Аварийное "
                  "завершение программы.\r\n",
                  "В заголовке отсутствует указание единицы измерения размеров!"},
        FatalCase{"unknown_unit", Crlf("(asciiHeader (fileUnits Metric))\n(library \"x\")\n"),
                  "\r\n1:\tСистема измерения не распознана! Аварийное завершение программы.\r\n",
                  "Система измерения не распознана!"},
        // Saved as UTF-16, with its byte-order mark or without (zero bytes beside ASCII).
        FatalCase{"utf16_with_mark", Utf16("\xFF\xFE", Crlf(Header() + ")\n"), false),
                  kUtf16LogLine, kUtf16Box},
        FatalCase{"utf16_big_endian_without_mark", Utf16("", Crlf(Header() + ")\n"), true),
                  kUtf16LogLine, kUtf16Box}),
    lorventa::test::CaseName());

TEST_F(OpenLibraryTest, ALogThatCannotBeCreatedIsFatal) {
  const auto path = Write("locked.lia", Crlf(Header() + ")\n"));
  // A directory already using the log's name makes creating the file fail without relying on
  // permissions.
  std::filesystem::create_directory(mFolder / "locked.log");  // a folder where the log should go
  const auto result = Open(path);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "Не удалось создать Log-файл!");
}

TEST_F(OpenLibraryTest, AFileThatCannotBeReadNamesTheFile) {
  const auto result = Open(mFolder / "missing.lia");
  ASSERT_FALSE(result);
  EXPECT_NE(result.error().message.find("missing.lia"), std::string::npos);
  // A library that cannot be read must not leave a log behind.
  EXPECT_FALSE(std::filesystem::exists(mFolder / "missing.log"));
}

TEST_F(OpenLibraryTest, AFolderIsAFileThatCannotBeRead) {
  // On some platforms a stream opens a directory without complaint and fails only on reading, so a
  // successful open does not prove there is a file to read.
  std::filesystem::create_directory(mFolder / "dir.lia");
  const auto result = Open(mFolder / "dir.lia");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message,
            "Не удалось прочитать файл \"" + (mFolder / "dir.lia").string() + "\"!");
  EXPECT_FALSE(std::filesystem::exists(mFolder / "dir.log"));
}

// Every library file gets a log of its own beside it, named so that no two libraries of one
// folder, and no library itself, share it.
struct LogNameCase {
  const char* name;
  const char* library;
  const char* log;
};

// Each case opens the same text under a different file name and checks three places that must
// agree on the log: the file on disk, the document's log and the result text.
class LogNameTest : public OpenLibraryTest, public testing::WithParamInterface<LogNameCase> {};

TEST_P(LogNameTest, TheLogIsNamedAfterTheWholeFileUnlessItIsALia) {
  const LogNameCase& c = GetParam();
  // One finding (an empty RefDes), so that the result names the log file.
  const std::string text =
      Crlf(Header() + kTextStyle
           + "  (compDef \"U\" (compHeader (numPins 0) (numParts 0) (refDesPrefix \"\")))\n)\n");
  const auto path = Write(c.library, text);
  const auto result = Open(path);
  ASSERT_TRUE(result);
  ASSERT_TRUE(result->complete) << result->errorText;
  // Matters most for the library called "x.log": a log that took the same name would overwrite it.
  EXPECT_EQ(ReadFile(path), text) << "the library is never written";
  EXPECT_TRUE(
      ReadFile(mFolder / c.log).starts_with(Utf8ToCp1251("****************   Протокол сообщений")));
  EXPECT_EQ(mDocument.log.FileName(), c.log);
  // With a single finding, the range of log lines runs from 1 to 1.
  EXPECT_NE(result->resultText.find("в файле \"" + std::string(c.log) + "\" в строках с 1 по 1."),
            std::string::npos)
      << result->resultText;
}

// Only the lia extension is replaced, in either letter case, and the stem keeps its own case:
// "X.LIA" gives "X.log". Any other name gets ".log" added to the whole of it, so "x.log" gives
// "x.log.log".
INSTANTIATE_TEST_SUITE_P(Names,
                         LogNameTest,
                         testing::Values(LogNameCase{"library", "x.lia", "x.log"},
                                         LogNameCase{"upper_case_library", "X.LIA", "X.log"},
                                         LogNameCase{"board", "board.pcb", "board.pcb.log"},
                                         LogNameCase{"schematic", "board.sch", "board.sch.log"},
                                         LogNameCase{"named_like_a_log", "x.log", "x.log.log"},
                                         LogNameCase{"no_extension", "lib", "lib.log"}),
                         lorventa::test::CaseName());

TEST_F(OpenLibraryTest, ABoardAndItsSchematicKeepTheirOwnLogs) {
  const std::string text = Crlf(Header() + PadStyleRecord("P") + ")\n");
  ASSERT_TRUE(Open(Write("board.pcb", text)));
  // Opens into the same document, which has to move on from the first log to a new one. Replacing
  // the extension would have sent both files to "board.log".
  ASSERT_TRUE(Open(Write("board.sch", text)));
  EXPECT_TRUE(std::filesystem::exists(mFolder / "board.pcb.log"));
  EXPECT_TRUE(std::filesystem::exists(mFolder / "board.sch.log"));
  EXPECT_FALSE(std::filesystem::exists(mFolder / "board.log"));
}

TEST_F(OpenLibraryTest, ALibraryThatWouldBeItsOwnLogIsRefusedAndKept) {
  const std::string text = Crlf(Header() + PadStyleRecord("P") + ")\n");
  const auto path = Write("self.lia", text);
  // The link makes two different names lead to one file, so comparing names would not reveal the
  // clash, and creating the log would empty the library.
  std::filesystem::create_symlink(path, mFolder / "self.log");
  const auto result = Open(path);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message,
            "Log-файл \"self.log\" — это сама библиотека \"self.lia\": библиотека не прочитана "
            "и не изменена.");
  EXPECT_EQ(ReadFile(path), text);
}

// Replaces each CR LF pair with end and copies everything else, a lone CR or LF included. Passing
// "\r\n" returns the text unchanged, which gives the tests their baseline.
std::string ToLineEnds(const std::string& crlf, std::string_view end) {
  std::string out;
  for (std::size_t i = 0; i < crlf.size(); ++i) {
    if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') {
      out.append(end);
      // Skips the LF of the pair; the loop's own increment passes the CR.
      ++i;
    } else {
      out.push_back(crlf[i]);
    }
  }
  return out;
}

TEST_F(OpenLibraryTest, LineEndsDoNotChangeWhatIsReadNorTheErrorLine) {
  const std::string example = ReadFile(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia");
  ASSERT_FALSE(example.empty());
  // The same library, then one with an error near its end so the reported line is compared too.
  std::string broken = example;
  // The last bracket closes the library, so the faulty record goes in just before it and is still
  // inside.
  broken.insert(broken.rfind(")"),
                "  (textStyleDef \"X\"\r\n    (font (fontFace \"Q\"))\r\n  )\r\n");
  for (const std::string& original : {example, broken}) {
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t, std::size_t, int, int>> outcomes;
    for (std::string_view end : {"\r\n", "\r", "\n"}) {
      // A new document and host for each line ending keep one outcome from leaking into the next.
      Document document;
      ScriptedHost host;
      const auto result =
          OpenLibrary(document, Write("endings.lia", ToLineEnds(original, end)), host);
      ASSERT_TRUE(result);
      const Library& library = document.library;
      outcomes.emplace_back(library.padStyles.size(), library.cells.size(), library.symbols.size(),
                            library.parts.size(), result->errorCode, result->errorLine);
    }
    // The CR LF outcome is the reference. Equal error lines mean that a lone CR and a lone LF each
    // count as one line end, just as the pair does.
    EXPECT_EQ(outcomes[0], outcomes[1]);
    EXPECT_EQ(outcomes[0], outcomes[2]);
  }
}

}  // namespace
}  // namespace lorventa
