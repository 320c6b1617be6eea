// Inputs that once cost quadratic time or memory, at the sizes that showed it, so a return of the
// quadratic cost shows here as seconds instead of milliseconds: a name filter of two million rows,
// a gate of 100 000 pins named alike, a settings file of 200 000 sections and one of a 12 MB
// table, and a pad map of 3 000 repeated pairs.
#include "GeneratedLibraries.h"
#include "conditioning/EqualPinNames.h"
#include "conditioning/NameFilter.h"
#include "core/MessageLog.h"
#include "library/LibraryReader.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace lorventa::bench {
namespace {

void NameFilterOfTwoMillionRows(benchmark::State& state) {
  std::vector<CharTableRow> table(2'000'000, CharTableRow{"a", "b"});
  table.front() = {"A", "x"};
  for (auto _ : state) {
    const NameFilter filter(table);
    benchmark::DoNotOptimize(filter.Apply("aAc"));
  }
}
BENCHMARK(NameFilterOfTwoMillionRows)->Unit(benchmark::kMillisecond);

void HundredThousandPinsNamedAlike(benchmark::State& state) {
  std::vector<int> numbers(100000);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    numbers[i] = static_cast<int>(i + 1);
  }
  for (auto _ : state) {
    std::vector<std::string> names(numbers.size(), "GND");
    benchmark::DoNotOptimize(SuffixEqualPinNames(names, numbers));
  }
}
BENCHMARK(HundredThousandPinsNamedAlike)->Unit(benchmark::kMillisecond);

void SettingsOfTwoHundredThousandSections(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 200000; ++i) {
    text += "[Section" + std::to_string(i) + "]\r\nkey=value\r\n";
  }
  text += "[ViewTools]\r\nFontSize=12\r\n";
  for (auto _ : state) {
    Settings settings;
    benchmark::DoNotOptimize(ReadSettingsText(settings, text));
  }
}
BENCHMARK(SettingsOfTwoHundredThousandSections)->Unit(benchmark::kMillisecond);

// Peak memory beside the 12 MB of text: the rows of the table and little else.
void SettingsOfATwelveMegabyteTable(benchmark::State& state) {
  const std::string row = "92=95\r\n";
  const std::size_t rows = 12'000'000 / row.size();
  std::string text = "[ViewTools]\r\nFontSize=12\r\n[MG_CellsNameFilter]\r\n";
  text.reserve(text.size() + rows * row.size());
  for (std::size_t i = 0; i < rows; ++i) {
    text += row;
  }
  ResetPeakMemory();
  for (auto _ : state) {
    Settings settings;
    benchmark::DoNotOptimize(ReadSettingsText(settings, text));
  }
  state.counters["peak_rss_mb"] = PeakResidentMegabytes();
  state.counters["table_mb"] = static_cast<double>(rows * sizeof(CharTableRow)) / (1 << 20);
}
BENCHMARK(SettingsOfATwelveMegabyteTable)->Unit(benchmark::kMillisecond)->Iterations(3);

// 3 000 pins "1", 3 000 pads 1 named "1" and 3 000 pairs (1, "1"): matched pin by pin and pad by
// pad this was 2.7 * 10^10 steps.
std::string RepeatedPadMapLibrary(int count) {
  std::string text =
      "(asciiHeader (fileUnits Mil))\r\n(library \"scale\"\r\n"
      "(padStyleDef \"P\" (holeDiam 0) (padShape (layerNumRef 1) (padShapeType Rect) "
      "(shapeWidth 10) (shapeHeight 10) ) (padShape (layerNumRef 2) (padShapeType Rect) "
      "(shapeWidth 10) (shapeHeight 10) ) (padShape (layerType Signal) (padShapeType Rect) "
      "(shapeWidth 10) (shapeHeight 10) ) )\r\n"
      "(patternDefExtended \"C\" (patternGraphicsDef (patternGraphicsNameDef \"Primary\") "
      "(multiLayer\r\n";
  for (int i = 0; i < count; ++i) {
    text += "(pad (padNum 1) (padStyleRef \"P\") (pt 0 0) (defaultPinDes \"1\") )\r\n";
  }
  text += ") ) )\r\n(compDef \"X\" (compHeader (numPins " + std::to_string(count)
          + ") (numParts 1) (refDesPrefix \"X\") )\r\n";
  for (int i = 0; i < count; ++i) {
    text += "(compPin \"1\" (partNum 1) (symPinNum 1) (gateEq 0) (pinEq 0) )\r\n";
  }
  text += "(attachedPattern (patternNum 1) (patternName \"C\") (numPads " + std::to_string(count)
          + ") (padPinMap\r\n";
  for (int i = 0; i < count; ++i) {
    text += "(padNum 1) (compPinRef \"1\")\r\n";
  }
  return text + ") ) )\r\n)\r\n";
}

void PadMapOfThreeThousandRepeatedPairs(benchmark::State& state) {
  const std::string text = RepeatedPadMapLibrary(3000);
  for (auto _ : state) {
    Library library;
    MessageLog log;
    log.CreateInMemory();
    const auto read = ReadLibraryText(text, library, log);
    if (!read || !read->complete || library.partPins.size() != 3000) {
      state.SkipWithError("the library did not read whole");
      break;
    }
  }
}
BENCHMARK(PadMapOfThreeThousandRepeatedPairs)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorventa::bench
