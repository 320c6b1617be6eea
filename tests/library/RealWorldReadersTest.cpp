// The library sections of P-CAD 2006 board and schematic files from public projects: every pad,
// via and text style, pattern, symbol and component in them must read, the counts must be those
// the files hold, and the components must find their suffixed patterns and symbols.
#include "core/MessageLog.h"
#include "library/CellReader.h"
#include "library/FieldReader.h"
#include "library/PartReader.h"
#include "library/Scanner.h"
#include "library/StyleReader.h"
#include "library/SymbolReader.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lorventa {
namespace {

// The rows below fill this by position, and all the counts share one type, so two swapped numbers
// still compile and show up only as a wrong total.
struct RealFile {
  const char* name;
  const char* file;
  std::size_t padStyles;  // pad and via styles together
  std::size_t textStyles;
  std::size_t cells;
  std::size_t symbols;
  // Items of the patterns or the symbols, as the file holds them.
  std::size_t pads;
  std::size_t pins;
  std::size_t lines;
  std::size_t arcsAndCircles;
  std::size_t polys;
  std::size_t attrs;
  std::size_t texts;
  // Components, those whose pattern is in the file, and component pins whose gate has a Normal
  // symbol in it, counted from the files' text.
  std::size_t parts;
  // The board row expects 21 of 21 components here. The schematic rows hold no patterns, so they
  // expect 0 although they have 21 and 25 components.
  std::size_t partsWithCell;
  std::size_t pinsWithSymbol;
};

class RealWorldReadersTest : public testing::TestWithParam<RealFile> {};

struct Kind {
  std::string_view keyword;
  ReadStatus (*reader)(std::string_view, ReadContext&);
};

// A record whose keyword is not listed is passed over without a failure, so a kind missing from
// this table shows only in the totals checked at the end of the test.
constexpr Kind kKinds[] = {
    {"padStyleDef",        ReadPadStyle },
    {"viaStyleDef",        ReadViaStyle },
    {"textStyleDef",       ReadTextStyle},
    {"patternDefExtended", ReadCell     },
    {"symbolDef",          ReadSymbol   },
    {"compDef",            ReadPart     },
};

TEST_P(RealWorldReadersTest, EveryStylePatternAndSymbolReads) {
  const RealFile& c = GetParam();
  const auto path = std::filesystem::path(LORVENTA_REALWORLD) / c.file;
  // A checkout without the files reports a skipped test instead of a failed one.
  if (!std::filesystem::exists(path)) {
    GTEST_SKIP() << path << " is not present";
  }
  // Binary mode keeps CR LF as stored on every platform, so offsets into the text are offsets into
  // the file.
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  // The records are views into this string and their offsets come from pointer differences, so it
  // must stay alive and unchanged while the scanner is in use.
  const std::string text = content.str();

  Scanner scanner(text);
  const auto header = scanner.ExtractRecord();
  ASSERT_TRUE(header);
  const auto units = ParseHeaderUnits(*header);
  ASSERT_TRUE(units);
  ASSERT_TRUE(scanner.EnterList());
  // EnterList leaves the position just past the "(", so one step back is the index of the "("
  // itself, where the balance count has to start.
  const std::size_t libraryOpen = scanner.Position() - 1;
  const std::size_t libraryEnd = libraryOpen + BalancedListLength(text, libraryOpen);
  // For a list that never closes the length is npos, and adding it wraps round to libraryOpen - 1,
  // so this comparison also catches an unclosed library.
  ASSERT_GT(libraryEnd, libraryOpen);

  Library library;
  MessageLog log;
  // One context and one library serve the whole file, because a component can only be matched with
  // patterns and symbols that earlier records have put there.
  ReadContext context{library, *units, log, nullptr, {}};
  while (const auto record = scanner.ExtractRecord()) {
    const auto offset = static_cast<std::size_t>(record->data() - text.data());
    // The scanner goes on with the file's later sections once the library has closed. Without this
    // stop their records would be offered to the readers too.
    if (offset >= libraryEnd) {
      break;
    }
    for (const Kind& kind : kKinds) {
      if (IsListOf(*record, kind.keyword)) {
        const ReadStatus status = kind.reader(*record, context);
        // A reader may leave stop null. The start of the record then takes its place, since the
        // subtraction below needs a pointer into text.
        const char* stop = status.stop != nullptr ? status.stop : record->data();
        EXPECT_TRUE(status.Ok()) << kind.keyword << " on line " << LineNumberAt(text, offset)
                                 << ": error " << status.code << " on line "
                                 << LineNumberAt(text,
                                                 static_cast<std::size_t>(stop - text.data()));
      }
    }
  }
  EXPECT_EQ(library.padStyles.size(), c.padStyles);
  EXPECT_EQ(library.textStyles.size(), c.textStyles);
  EXPECT_EQ(library.cells.size(), c.cells);
  EXPECT_EQ(library.symbols.size(), c.symbols);
  EXPECT_EQ(library.cellPads.size(), c.pads);
  EXPECT_EQ(library.symbolPins.size(), c.pins);
  EXPECT_EQ(library.cellLines.size() + library.symbolLines.size(), c.lines);
  // Only the sum is compared, so the result does not depend on which of the two shapes an item is
  // stored as.
  EXPECT_EQ(library.cellArcs.size() + library.cellCircles.size() + library.symbolArcs.size()
                + library.symbolCircles.size(),
            c.arcsAndCircles);
  EXPECT_EQ(library.cellPolys.size() + library.symbolPolys.size(), c.polys);
  EXPECT_EQ(library.cellAttrs.size() + library.symbolAttrs.size(), c.attrs);
  EXPECT_EQ(library.cellTexts.size() + library.symbolTexts.size(), c.texts);
  for (const Symbol& symbol : library.symbols) {
    // Their only foreign list, originalName, comes before the pins.
    EXPECT_EQ(symbol.content, SymbolContent::PinsThenGraphics) << symbol.name;
    EXPECT_FALSE(symbol.originalName.empty()) << symbol.name;
  }
  for (const Cell& cell : library.cells) {
    EXPECT_FALSE(cell.originalName.empty()) << cell.name;
  }
  EXPECT_EQ(library.parts.size(), c.parts);
  // A negative index means that no pattern was found for the component.
  EXPECT_EQ(
      static_cast<std::size_t>(std::count_if(library.parts.begin(), library.parts.end(),
                                             [](const Part& part) { return part.cell >= 0; })),
      c.partsWithCell);
  // This counts component pins, not symbol pins, so it can exceed the number of symbol pins: the
  // first schematic has 191 of those but expects 255 here.
  EXPECT_EQ(static_cast<std::size_t>(std::count_if(
                library.partPins.begin(), library.partPins.end(),
                [](const PartPin& pin) { return pin.symbolRefs[kNormalSymbol] >= 0; })),
            c.pinsWithSymbol);
}

INSTANTIATE_TEST_SUITE_P(
    Files,
    RealWorldReadersTest,
    testing::Values(RealFile{"board", "AngryTroll_i8048_board__8048_board.PCB", 26, 9, 17, 0, 175,
                             0, 79, 19, 1, 40, 0, 21, 21, 0},
                    RealFile{"schematic", "AngryTroll_i8048_board__8048_board.SCH", 0, 12, 0, 21, 0,
                             191, 173, 4, 5, 50, 2, 21, 0, 255},
                    RealFile{"zxinet", "lvd2_zxnet_usb__revC_zxinet.sch", 0, 17, 0, 22, 0, 374, 279,
                             3, 5, 54, 60, 25, 0, 460}),
    test::CaseName());

}  // namespace
}  // namespace lorventa
