/*
 * Feeds whole library texts with one doubtful number each to the reader and compares the result
 * code, the log and the stored value with what the case expects. A record builder puts the value,
 * as raw text, into an otherwise good record; the library builder then wraps that record in a
 * header and a library list with CR LF line ends. Each case starts from an empty library and a
 * fresh in-memory log, so nothing carries over between cases. The stored value is looked at only
 * after a complete read, because a case that ends in an error code has no value to compare. Plain
 * good values go through the same builders as a control.
 */
#include "core/Cp1251.h"
#include "core/MessageLog.h"
#include "library/LibraryReader.h"
#include "support/CaseName.h"
#include "support/LiaText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lorventa {
namespace {

using test::Crlf;

// This function hides the type of the same name, which is why the type is written struct Library
// further down; without the keyword those lines would name the function and not compile.
std::string Library(std::string_view units, std::string_view records) {
  // The units decide whether a large value stays finite. 1e308 fits a double, but taken as inches
  // it is multiplied by 25.4 to get millimetres, and 2.54e309 is past the largest double of about
  // 1.8e308. The same digits under MM would need no such conversion, so the overflow cases ask for
  // Inch.
  return Crlf("(asciiHeader (fileUnits " + std::string(units) + "))\n(library \"L\"\n"
              + std::string(records) + ")\n");
}

// Top, bottom and inner shapes, as a pad style must have; the top one has the given width.
std::string PadStyle(std::string_view holeDiam, std::string_view shapeWidth) {
  // Both values go in as text, so a case can pass something no numeric type could hold, such as
  // "NaN" or "1.2.3". Just the first shape takes the given width; the other two keep 1, so a check
  // on shapes[0] sees the value under test and nothing else in the record can cause a message.
  return "(padStyleDef \"P1\" (holeDiam " + std::string(holeDiam) + ")\n"
         + "  (padShape (layerNumRef 1) (padShapeType Rect) (shapeWidth " + std::string(shapeWidth)
         + ") (shapeHeight 1))\n"
         + "  (padShape (layerNumRef 2) (padShapeType Rect) (shapeWidth 1) (shapeHeight 1))\n"
         + "  (padShape (layerType Signal) (padShapeType Rect) (shapeWidth 1) (shapeHeight "
           "1))\n)\n";
}

// The point is the one value that varies here: the pad style gets a good hole and width, and the
// pad refers to the style "P1" defined just before it. The argument holds both coordinates, so a
// case can spoil either of them, as "1.2.3 0" does X and "0 1e308" does Y.
std::string PatternWithPadAt(std::string_view point) {
  return PadStyle("0.9", "1")
         + "(textStyleDef \"T\" (font (fontType Stroke) (fontFamily SanSerif) (fontFace "
           "\"Quality\") (fontHeight 1) (strokeWidth 0.1))\n"
           "  (textStyleAllowTType False) (textStyleDisplayTType False))\n"
         + "(patternDefExtended \"C\"\n  (patternGraphicsDef (patternGraphicsNameDef \"Primary\")\n"
         + "    (multiLayer (pad (padNum 1) (padStyleRef \"P1\") (pt " + std::string(point)
         + ")))\n  )\n)\n";
}

// With "0x10" a reader that stopped at the x would also arrive at 0. The stored value alone
// therefore cannot show that the whole word was refused; the expected log line does.
std::string Part(std::string_view partNum) {
  return "(compDef \"U\" (compHeader (numPins 1) (numParts 1) (refDesPrefix \"U\"))\n"
         "  (compPin \"1\" (pinName \"A\") (partNum "
         + std::string(partNum) + ") (symPinNum 1) (gateEq 0) (pinEq 0) (pinType Input))\n)\n";
}

struct NoNumberCase {
  const char* name;
  std::string text;
  int errorCode;        // 0: the library reads completely
  const char* logLine;  // UTF-8, the numbered line the value gives; empty for none
  // Called for complete reads alone. The cases that expect an error still need a callable here,
  // and give an empty one.
  std::function<void(const struct Library&)> check;
};

// A value that is no number, or a length that is not finite, used to read as 2e9 or infinity and
// reached every export so (pad names "rinfdinf", NaN angles, two billion gates). A point now is a
// malformed point; any other field logs one line naming the record and the field and takes 0.
const NoNumberCase kCases[] = {
    {"nan_hole_is_logged_and_0",                                                                                                         Library("MM", PadStyle("NaN",         "1")),                                                                                                                                 0,
     "1:\tВ записи padStyleDef \"P1\" значение \"NaN\" поля holeDiam не является числом, взят "
     "0.\r\n",                                                                                                                                                                                                                                                                                                                                                             [](const struct Library& l) { EXPECT_EQ(l.padStyles.at(0).holeDiam, 0.0); }},
    {"two_points_in_a_width",                                                                                                                                  Library("MM",                                                                                                                        PadStyle("0.9", "1.2.3")), 0,
     "1:\tВ записи padStyleDef \"P1\" значение \"1.2.3\" поля shapeWidth не является числом, взят "
     "0.\r\n",                                        [](const struct Library& l) { EXPECT_EQ(l.padStyles.at(0).shapes[0].width, 0.0); }},
    {"inches_beyond_double",                                                Library("Inch",                                                            PadStyle("0.9",                                                             "1e308")),                                                                                                                                     0,
     "1:\tВ записи padStyleDef \"P1\" значение \"1e308\" поля shapeWidth не является числом, "
     "взят 0.\r\n", [](const struct Library& l) { EXPECT_EQ(l.padStyles.at(0).shapes[0].width, 0.0); }},
    {"hexadecimal_gate",                                                                                                                  Library("MM",                                            Part("0x10")),                                                                  0,
     "1:\tВ записи compDef \"U\" значение \"0x10\" поля partNum не является числом, взят 0.\r\n",
     [](const struct Library& l) { EXPECT_EQ(l.partPins.at(0).partNum, 0); }                                                 },
    {"plain_numbers_log_nothing", Library("MM",                                                                          Part("1")),                                                                                                0,                                                                                                                                                                                                           "",
     [](const struct Library& l) { EXPECT_EQ(l.partPins.at(0).partNum, 1); }                                                                                                           },
    {"pattern_with_a_good_point",                                                                                                                                Library("MM",                                                                          PatternWithPadAt("0 1")),                                                                                                0,                                                                                                                                                                                                           "",
     [](const struct Library& l) { EXPECT_EQ(l.cellPads.at(0).y, 1.0); }},
    {"point_that_is_no_number_is_malformed",                                                                                                                                Library("MM",                                                                              PatternWithPadAt("1.2.3 0")),                                                                                                    315,                                                                                                                                                                                                    "",
     [](const struct Library&) {}                                                                                            },
    {"point_beyond_double_is_malformed",                                                                                                                                Library("Inch",                                                                                                                     PatternWithPadAt("0 1e308")),                                                                                                                                           315,                                                                                                                                                                                                                                               "",
     [](const struct Library&) {}},
};

class NoNumberTest : public testing::TestWithParam<NoNumberCase> {};

TEST_P(NoNumberTest, IsAnErrorOrALoggedZero) {
  const NoNumberCase& c = GetParam();
  struct Library library;
  MessageLog log;
  log.CreateInMemory();

  const auto read = ReadLibraryText(c.text, library, log);

  // The result is dereferenced from the next line on, so a missing result has to end the test
  // here.
  ASSERT_TRUE(read);
  EXPECT_EQ(read->errorCode, c.errorCode);
  EXPECT_EQ(read->complete, c.errorCode == 0);
  EXPECT_EQ(Cp1251ToUtf8(log.MemoryText()), c.logLine);
  // The checks use at(0) on the lists that were read, and after a stopped read the record they
  // look for may not be there.
  if (read->complete) {
    c.check(library);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, NoNumberTest, testing::ValuesIn(kCases), test::CaseName());

}  // namespace
}  // namespace lorventa
