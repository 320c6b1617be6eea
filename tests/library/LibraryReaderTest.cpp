// A whole library text read from bytes: what damage to the file's parentheses and quotes does to
// the read, and where it is reported.
#include "core/MessageLog.h"
#include "library/LibraryReader.h"
#include "library/Scanner.h"
#include "support/CaseName.h"
#include "support/LiaText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace lorventa {
namespace {

using test::Crlf;

// Lines 1 to 4; the library list opens on line 3.
constexpr const char* kHeader = "(asciiHeader\n  (fileUnits MM))\n(library \"L\"\n";

std::string Pad(std::string_view name, bool closed = true) {
  return "  (padStyleDef \"" + std::string(name)
         + "\" (holeDiam 0)\n"
           "    (padShape (layerNumRef 1) (padShapeType Rect) (shapeWidth 1) (shapeHeight 1))\n"
           "    (padShape (layerNumRef 2) (padShapeType Rect) (shapeWidth 1) (shapeHeight 1))\n"
           "    (padShape (layerType Signal) (padShapeType Rect) (shapeWidth 1) (shapeHeight 1))\n"
         + (closed ? "  )\n" : "");
}

struct DamageCase {
  const char* name;
  std::string text;  // LF line ends
  int code;          // 0: read whole
  std::int64_t line;
  std::size_t padStyles;  // what was read
};

class LibraryDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(LibraryDamageTest, StopsAtTheUnclosedRecordOrReadsEverything) {
  const DamageCase& c = GetParam();
  const std::string text = Crlf(c.text);
  Library library;
  MessageLog log;
  log.CreateInMemory();
  const auto read = ReadLibraryText(text, library, log);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->complete, c.code == 0);
  EXPECT_EQ(read->errorCode, c.code);
  if (c.code != 0) {
    EXPECT_EQ(read->errorLine, c.line);
  }
  EXPECT_EQ(library.padStyles.size(), c.padStyles);
}

// Pad styles are five lines each: A on lines 4 to 8, B on 9 to 13, C on 14 to 18.
INSTANTIATE_TEST_SUITE_P(
    Files,
    LibraryDamageTest,
    testing::Values(
        DamageCase{"whole", std::string(kHeader) + Pad("A") + Pad("B") + Pad("C") + ")\n", 0, 0, 3},
        // B's ")" is gone: B runs up to the library's ")" and would swallow C.
        DamageCase{"record_lost_its_parenthesis",
                   std::string(kHeader) + Pad("A") + Pad("B", false) + Pad("C") + ")\n",
                   kUnclosedRecord, 9, 1},
        DamageCase{
            "file_cut_inside_a_record",
            std::string(kHeader) + Pad("A") + "  (padStyleDef \"B\" (holeDiam 0)\n    (padSh",
            kUnclosedRecord, 9, 1},
        // The library's own ")" cannot be told from the last record's by counting parentheses;
        // the last record is named.
        DamageCase{"library_lost_its_parenthesis", std::string(kHeader) + Pad("A") + Pad("B"),
                   kUnclosedRecord, 9, 1},
        DamageCase{"empty_library_left_open", std::string(kHeader), kUnclosedRecord, 3, 0},
        DamageCase{"header_lost_its_parenthesis",
                   "(asciiHeader\n  (fileUnits MM)\n(library \"L\"\n" + Pad("A") + ")\n",
                   kUnclosedRecord, 1, 0},
        DamageCase{"header_cut", "(asciiHeader\n  (fileUnits MM)\n", kUnclosedRecord, 1, 0},
        // A board: B takes the library's ")" and the netlist becomes a record of the library.
        DamageCase{"board_record_lost_its_parenthesis",
                   std::string(kHeader) + Pad("A") + Pad("B", false) + ")\n\n(netlist \"N\"\n)\n",
                   kUnclosedRecord, 9, 1},
        DamageCase{
            "board_with_sections_after_the_library",
            std::string(kHeader) + Pad("A") + ")\n\n(netlist \"N\"\n)\n(pcbDesign \"D\"\n)\n", 0, 0,
            1},
        // P-CAD leaves a schematic's design section unclosed; nothing of it is read.
        DamageCase{"design_section_left_open",
                   std::string(kHeader) + Pad("A") + ")\n\n(schematicDesign \"S\"\n  (sheet\n  )\n",
                   0, 0, 1},
        // A quote between records that does not close on its line hides nothing.
        DamageCase{"library_name_not_closed",
                   "(asciiHeader\n  (fileUnits MM))\n(library \"L\n" + Pad("A") + Pad("B") + ")\n",
                   0, 0, 2},
        DamageCase{"lone_quote_between_records",
                   std::string(kHeader) + Pad("A") + "  \"\n" + Pad("B") + Pad("C") + ")\n", 0, 0,
                   3}),
    test::CaseName());

TEST(LibraryDamageTest, EveryParenthesisTakenOutOfTheExampleStopsTheRead) {
  std::ifstream in(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia", std::ios::binary);
  const std::string original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(original.empty());
  // Every ")" outside a quoted string, taken out one at a time: none may read as a success.
  bool quoted = false;
  int deletions = 0;
  for (std::size_t i = 0; i < original.size(); ++i) {
    if (original[i] == '"') {
      quoted = !quoted;
    }
    if (quoted || original[i] != ')') {
      continue;
    }
    const std::string text = original.substr(0, i) + original.substr(i + 1);
    Library library;
    MessageLog log;
    log.CreateInMemory();
    const auto read = ReadLibraryText(text, library, log);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->complete) << "the \")\" on line " << LineNumberAt(original, i);
    ++deletions;
  }
  EXPECT_GT(deletions, 700);
}

}  // namespace
}  // namespace lorventa
