// KiCad 6 itself loads what the export writes: the .lib through eeschema's legacy symbol plugin,
// the .mod through pcbnew's legacy plugin (the checks beside the repository). A file passes only
// when KiCad loads it with exit 0, its cross-check finds nothing dropped, and what KiCad read
// equals what was written and what the library holds.
#include "KicadFixture.h"
#include "KicadJudge.h"
#include "KicadMends.h"
#include "conditioning/NameFilter.h"
#include "core/Cp1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace lorventa {
namespace {

using test::Json;
using test::KicadFixture;
using test::RunKicadCheck;
using test::Verdict;

struct Judged {
  Verdict lib;
  Verdict mod;
};

// Writes the run's two files and lets KiCad read them.
Judged Judge(const KicadFixture& run, const std::string& modOptions = "--json") {
  const auto folder = test::JudgeFolder();
  test::WriteWholeFile(folder / "out.lib", run.Lib());
  test::WriteWholeFile(folder / "out.mod", run.Mod());
  return {RunKicadCheck("kicad-lib-check", folder / "out.lib"),
          RunKicadCheck("kicad-mod-check", folder / "out.mod", modOptions)};
}

// What KiCad read equals what the files say: every symbol with its units and pins, every
// footprint with its pads and drawings.
void ExpectKicadReadTheFiles(const KicadFixture& run, const Judged& judged) {
  ASSERT_EQ(judged.lib.exitCode, 0) << judged.lib.Explain();
  ASSERT_EQ(judged.mod.exitCode, 0) << judged.mod.Explain();
  const auto writtenSymbols = test::WrittenSymbols(run.Lib());
  const auto loadedSymbols = test::LoadedSymbols(judged.lib.json);
  ASSERT_EQ(loadedSymbols.size(), writtenSymbols.size());
  for (const auto& [name, written] : writtenSymbols) {
    const auto loaded = loadedSymbols.find(name);
    ASSERT_NE(loaded, loadedSymbols.end()) << name;
    EXPECT_EQ(loaded->second.units, written.units) << name;
    EXPECT_EQ(loaded->second.pins, written.pins) << name;
  }
  const auto writtenFootprints = test::WrittenFootprints(run.Mod());
  const auto loadedFootprints = test::LoadedFootprints(judged.mod.json);
  ASSERT_EQ(loadedFootprints.size(), writtenFootprints.size());
  for (const auto& [name, written] : writtenFootprints) {
    const auto loaded = loadedFootprints.find(name);
    ASSERT_NE(loaded, loadedFootprints.end()) << name;
    EXPECT_EQ(loaded->second.pads, written.pads) << name;
    EXPECT_EQ(loaded->second.drawings, written.drawings) << name;
    EXPECT_EQ(loaded->second.texts, written.texts) << name;
  }
}

// And equals what the library holds: a symbol for every checked part that no rule refuses, with
// as many units as its largest gate number (at least one), and a footprint for every graphic of
// every checked cell with that graphic's pads.
void ExpectKicadReadTheLibrary(const KicadFixture& run, const Judged& judged) {
  const Library& library = run.library;
  std::vector<int> units;
  for (const Part& part : library.parts) {
    int gates = 0;
    bool shared = false;
    for (const int pin : library.keys.partPins.Find(part.index)) {
      gates = std::max(gates, library.partPins[static_cast<std::size_t>(pin)].partNum);
      shared = shared || library.partPins[static_cast<std::size_t>(pin)].partNum == -1;
    }
    if (!shared) {
      units.push_back(std::max(gates, 1));
    }
  }
  std::vector<int> loadedUnits;
  for (const Json& symbol : judged.lib.json["symbols"].Items()) {
    loadedUnits.push_back(static_cast<int>(symbol["unit_count"].Number()));
  }
  std::sort(units.begin(), units.end());
  std::sort(loadedUnits.begin(), loadedUnits.end());
  EXPECT_EQ(loadedUnits, units);

  std::multiset<std::size_t> pads;
  for (const Cell& cell : library.cells) {
    for (const CellGraphic& graphic : cell.graphics) {
      if (graphic.name.empty()) {
        break;
      }
      const LayerSlot* slot = graphic.FindLayer(kPadLayer);
      pads.insert(slot != nullptr ? library.keys.cellPads.Find(slot->key).size() : 0);
    }
  }
  std::multiset<std::size_t> loadedPads;
  for (const Json& footprint : judged.mod.json["footprints"].Items()) {
    loadedPads.insert(footprint["pads"].Items().size());
  }
  EXPECT_EQ(loadedPads, pads);
}

TEST(KicadJudgeTest, TheChecksArePresent) {
  const std::filesystem::path checks(LORVENTA_KICAD_CHECKS);
  for (const char* tool : {"kicad-lib-check", "kicad-mod-check"}) {
    EXPECT_TRUE(std::filesystem::exists(checks / tool))
        << (checks / tool) << " is missing: the KiCad export has no judge";
  }
}

TEST(KicadJudgeTest, KicadLoadsTheExampleLibraryAsWritten) {
  KicadFixture run;
  ASSERT_TRUE(
      run.Read(test::ReadWholeFile(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia")));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  const Judged judged = Judge(run);
  ASSERT_NO_FATAL_FAILURE(ExpectKicadReadTheFiles(run, judged));
  ExpectKicadReadTheLibrary(run, judged);

  // The example's quad NAND: four gates of NAND2 and the power gate of POWER; pins at the
  // connection ends, 200 mil long pins growing by 1.016 with "2,5 --> 2.54".
  const auto symbols = test::LoadedSymbols(judged.lib.json);
  ASSERT_TRUE(symbols.contains("К155ЛА3"));
  EXPECT_EQ(symbols.at("К155ЛА3").units, 5);
  EXPECT_EQ(symbols.at("К155ЛА3").pins,
            (std::vector<std::string>{"10|B|I|3", "11|Y|O|4", "12|A|I|4", "13|B|I|4", "1|A|I|1",
                                      "2|B|I|1", "3|Y|O|1", "4|A|I|2", "5|B|I|2", "6|Y|O|2",
                                      "7|GND|W|5", "8|VCC|W|5", "8|Y|O|3", "9|A|I|3"}));
  EXPECT_EQ(symbols.at("КД522").pins, (std::vector<std::string>{"A|A|P|1", "K|K|P|1"}));
  EXPECT_TRUE(symbols.contains("LED_RED"));
  EXPECT_TRUE(symbols.contains("MOUNT"));
  const auto footprints = test::LoadedFootprints(judged.mod.json);
  EXPECT_EQ(footprints.size(), 4u);
  ASSERT_TRUE(footprints.contains("КОРПУС_2.Основной"));
  EXPECT_EQ(footprints.at("КОРПУС_2.Основной").pads,
            (std::vector<std::string>{"A|R|393x787|0", "K|R|393x787|0"}));
  ASSERT_TRUE(footprints.contains("HOLE.Primary"));
  EXPECT_EQ(footprints.at("HOLE.Primary").pads, (std::vector<std::string>{"1|C|787x787|787"}));
  for (const Json& footprint : judged.mod.json["footprints"].Items()) {
    if (footprint["name"].String() == "HOLE.Primary") {
      EXPECT_EQ(footprint["pads"].Items()[0]["attribute"].String(), "HOLE");
    }
  }
}

TEST(KicadJudgeTest, TheRealWorldFilesArePresent) {
  EXPECT_FALSE(test::RealWorldFiles().empty()) << LORVENTA_REALWORLD << " holds no library";
}

class KicadRealWorldTest : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(KicadRealWorldTest, KicadLoadsWhatTheExportWroteFromIt) {
  KicadFixture run;
  ASSERT_TRUE(run.Read(test::ReadWholeFile(GetParam())));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  const Judged judged = Judge(run);
  ASSERT_NO_FATAL_FAILURE(ExpectKicadReadTheFiles(run, judged));
  ExpectKicadReadTheLibrary(run, judged);
}

INSTANTIATE_TEST_SUITE_P(Files,
                         KicadRealWorldTest,
                         testing::ValuesIn(test::RealWorldFiles()),
                         [](const testing::TestParamInfo<std::filesystem::path>& file) {
                           std::string name = file.param.filename().string();
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) {
                               c = '_';
                             }
                           }
                           return name;
                         });

const Json* Named(const Json& list, std::string_view name) {
  for (const Json& item : list.Items()) {
    if (item["name"].String() == name) {
      return &item;
    }
  }
  return nullptr;
}

TEST(KicadJudgeTest, KicadReadsTheMendedNamesTextsAndPads) {
  KicadFixture run;
  ASSERT_TRUE(run.ReadUtf8(test::MmLibrary(test::kMends)));
  ASSERT_EQ(run.Run(), ExportOutcome::Finished);
  const Judged judged = Judge(run);
  ASSERT_NO_FATAL_FAILURE(ExpectKicadReadTheFiles(run, judged));

  // Both parts and both cells meet after the filters; the later ones are numbered, and the
  // symbols name the footprints under the names actually written.
  const Json& symbols = judged.lib.json["symbols"];
  const Json* first = Named(symbols, "Микросхема__8_");
  const Json* second = Named(symbols, "Микросхема__8__2");
  ASSERT_NE(first, nullptr) << run.Lib();
  ASSERT_NE(second, nullptr) << run.Lib();
  EXPECT_EQ((*first)["value"].String(), "Микросхема__8_");
  EXPECT_EQ((*second)["value"].String(), "Микросхема__8__2");
  const Json& footprints = judged.mod.json["footprints"];
  ASSERT_NE(Named(footprints, "Корпус__8_.Основной_вид"), nullptr);
  ASSERT_NE(Named(footprints, "Корпус__8__2.Основной_вид"), nullptr);
  ASSERT_EQ((*first)["fp_filters"].Items().size(), 1u);
  EXPECT_EQ((*first)["fp_filters"].Items()[0].String(), "Корпус__8__2.Основной_вид");
  ASSERT_EQ((*second)["fp_filters"].Items().size(), 1u);
  EXPECT_EQ((*second)["fp_filters"].Items()[0].String(), "Корпус__8_.Основной_вид");

  // Fields keep their texts, quotes and backslashes included; none is lost to KiCad's own.
  const Json& fields = (*first)["fields"];
  EXPECT_EQ(fields["Производитель"].String(), "ООО \\\"Завод\\\" \\\\ Минск");
  EXPECT_EQ(fields["Footprint_1"].String(), "другое");
  EXPECT_EQ(fields["Value_1"].String(), "10 кОм");
  EXPECT_EQ((*first)["reference"].String(), "DD");

  // Pins keep names with blanks, an empty name, and meet the pads of their footprint.
  std::set<std::string> pins;
  for (const Json& pin : (*first)["pins"].Items()) {
    pins.insert(pin["number"].String() + "|" + pin["name"].String());
  }
  EXPECT_EQ(pins, (std::set<std::string>{"1|Вход_А", "2|~", "3|C"}));
  std::set<std::string> secondPins;
  for (const Json& pin : (*second)["pins"].Items()) {
    secondPins.insert(pin["number"].String());
  }
  const Json* body = Named(footprints, "Корпус__8_.Основной_вид");
  std::set<std::string> padNames;
  for (const Json& pad : (*body)["pads"].Items()) {
    padNames.insert(pad["name"].String());
  }
  EXPECT_EQ(secondPins, padNames);
  EXPECT_TRUE(padNames.contains("Очень_длинное_имя_вывода_н")) << "49 bytes at most";

  for (const Json& pad : (*body)["pads"].Items()) {
    const std::string& name = pad["name"].String();
    const auto& size = pad["size"].Items();
    ASSERT_EQ(size.size(), 2u);
    EXPECT_GT(size[0].Number(), 0) << name;
    if (name == "Вход_1") {
      // KiCad places the pad at its hole and moves the copper by the offset, turned with the
      // pad: the copper comes back to where P-CAD has the pad, (1, 2) mm, Y down.
      EXPECT_EQ(pad["shape"].String(), "O");
      const double x = pad["pos"].Items()[0].Number();
      const double y = pad["pos"].Items()[1].Number();
      const double ox = pad["offset"].Items()[0].Number();
      const double oy = pad["offset"].Items()[1].Number();
      const double turn = pad["orientation"].Number() / 10 * 3.14159265358979323846 / 180;
      // KiCad turns counter-clockwise on the screen, whose Y points down.
      EXPECT_NEAR(x + ox * std::cos(turn) + oy * std::sin(turn), 393.7, 1.5);
      EXPECT_NEAR(y - ox * std::sin(turn) + oy * std::cos(turn), -787.4, 1.5);
      EXPECT_NEAR(y, -984.25, 1) << "the hole 0.5 mm above the copper";
    } else if (name.starts_with("Очень")) {
      const auto& layers = pad["layers"].Items();
      std::vector<std::string> names;
      for (const Json& layer : layers) {
        names.push_back(layer.String());
      }
      EXPECT_EQ(names, (std::vector<std::string>{"B.Cu", "B.Paste", "B.Mask"}));
    } else if (name == "3") {
      EXPECT_EQ(pad["attribute"].String(), "HOLE");
    }
  }
  // The second RefDes is a free text, the free text keeps its quotes; the line of 8.89 mm ends
  // at 3500 deci-mils.
  EXPECT_EQ((*body)["reference"].String(), "DD1");
  std::vector<std::string> texts;
  for (const Json& text : (*body)["texts"].Items()) {
    texts.push_back(text.String());
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"DD1", "Текст с \\\"кавычками\\\" и \\\\ чертой"}));
  EXPECT_NE(run.Mod().find("DS 0 0 3500 0 78 21\r\n"), std::string::npos);
}

}  // namespace
}  // namespace lorventa
