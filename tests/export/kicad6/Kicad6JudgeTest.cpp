// KiCad 6 itself loads the native files: the .kicad_sym through eeschema's s-expression symbol
// plugin, the .pretty through pcbnew's s-expression footprint plugin. Both load with exit 0, and
// what KiCad reads from them equals what it reads from the legacy export of the same library:
// the same symbols, units, pins, footprints, pads and drawings, positions and sizes up to the
// legacy files' whole mils and deci-mils.
#include "export/kicad/KicadFixture.h"
#include "export/kicad/KicadJudge.h"
#include "export/kicad/KicadMends.h"
#include "export/kicad6/Kicad6Export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace lorventa {
namespace {

using test::Json;
using test::KicadFixture;
using test::RunKicadCheck;
using test::Verdict;

struct Readings {
  Verdict lib;
  Verdict mod;
  Verdict sym;
  Verdict pretty;
};

// Both exports of one library, and what KiCad reads from each.
Readings ReadBothExports(const std::string& libraryText) {
  KicadFixture legacy;
  KicadFixture native;
  if (!legacy.Read(libraryText) || !native.Read(libraryText)) {
    return {};
  }
  EXPECT_EQ(legacy.Run("lib"), ExportOutcome::Finished);
  EXPECT_EQ(native.Run("lib", ExportKicad6), ExportOutcome::Finished);
  const auto folder = test::JudgeFolder();
  for (const auto& [name, bytes] : legacy.output.files) {
    test::WriteWholeFile(folder / "legacy" / name, bytes);
  }
  for (const std::string& name : native.output.folders) {
    std::filesystem::create_directories(folder / "native" / name);
  }
  for (const auto& [name, bytes] : native.output.files) {
    test::WriteWholeFile(folder / "native" / name, bytes);
  }
  return {RunKicadCheck("kicad-lib-check", folder / "legacy" / "lib.lib"),
          RunKicadCheck("kicad-mod-check", folder / "legacy" / "lib.mod"),
          RunKicadCheck("kicad-sym-check", folder / "native" / "lib.kicad_sym"),
          RunKicadCheck("kicad-pretty-check", folder / "native" / "lib.pretty")};
}

std::map<std::string, const Json*> ByName(const Json& list) {
  std::map<std::string, const Json*> items;
  for (const Json& item : list.Items()) {
    items[item["name"].String()] = &item;
  }
  return items;
}

// The whole numbers of a legacy file against the native file's exact values: at most one unit
// apart.
void ExpectClose(const Json& legacy, const Json& native, const std::string& what) {
  if (legacy.IsArray()) {
    ASSERT_EQ(legacy.Items().size(), native.Items().size()) << what;
    for (std::size_t i = 0; i < legacy.Items().size(); ++i) {
      ExpectClose(legacy.Items()[i], native.Items()[i], what);
    }
    return;
  }
  EXPECT_LE(std::fabs(legacy.Number() - native.Number()), 1.0)
      << what << ": " << legacy.Text() << " vs " << native.Text();
}

std::vector<const Json*> SortedPins(const Json& symbol) {
  std::vector<const Json*> pins;
  for (const Json& pin : symbol["pins"].Items()) {
    pins.push_back(&pin);
  }
  std::sort(pins.begin(), pins.end(), [](const Json* a, const Json* b) {
    return std::make_tuple((*a)["unit"].Number(), (*a)["number"].String(), (*a)["name"].String())
           < std::make_tuple((*b)["unit"].Number(), (*b)["number"].String(), (*b)["name"].String());
  });
  return pins;
}

void ExpectSameSymbols(const Json& legacy, const Json& native) {
  const auto legacySymbols = ByName(legacy["symbols"]);
  const auto nativeSymbols = ByName(native["symbols"]);
  ASSERT_EQ(legacySymbols.size(), nativeSymbols.size());
  for (const auto& [name, symbol] : legacySymbols) {
    const auto found = nativeSymbols.find(name);
    ASSERT_NE(found, nativeSymbols.end()) << name;
    const Json& other = *found->second;
    for (const char* key : {"reference", "value"}) {
      EXPECT_EQ((*symbol)[key].String(), other[key].String()) << name << " " << key;
    }
    for (const char* key : {"unit_count", "draw_count"}) {
      EXPECT_EQ((*symbol)[key].Number(), other[key].Number()) << name << " " << key;
    }
    for (const char* key : {"units_locked", "power"}) {
      EXPECT_EQ((*symbol)[key].Bool(), other[key].Bool()) << name << " " << key;
    }
    std::vector<std::string> filters;
    std::vector<std::string> otherFilters;
    for (const Json& filter : (*symbol)["fp_filters"].Items()) {
      filters.push_back(filter.String());
    }
    for (const Json& filter : other["fp_filters"].Items()) {
      otherFilters.push_back(filter.String());
    }
    EXPECT_EQ(filters, otherFilters) << name;
    const auto pins = SortedPins(*symbol);
    const auto otherPins = SortedPins(other);
    ASSERT_EQ(pins.size(), otherPins.size()) << name;
    for (std::size_t i = 0; i < pins.size(); ++i) {
      const Json& a = *pins[i];
      const Json& b = *otherPins[i];
      const std::string what = name + " pin " + a["number"].String();
      for (const char* key : {"number", "name", "type_letter", "shape", "orientation"}) {
        EXPECT_EQ(a[key].String(), b[key].String()) << what << " " << key;
      }
      for (const char* key : {"unit", "convert"}) {
        EXPECT_EQ(a[key].Number(), b[key].Number()) << what << " " << key;
      }
      EXPECT_EQ(a["hidden"].Bool(), b["hidden"].Bool()) << what;
      for (const char* key : {"x_mil", "y_mil", "length_mil"}) {
        ExpectClose(a[key], b[key], what + " " + key);
      }
    }
  }
}

std::vector<const Json*> SortedPads(const Json& footprint) {
  std::vector<const Json*> pads;
  for (const Json& pad : footprint["pads"].Items()) {
    pads.push_back(&pad);
  }
  const auto key = [](const Json* pad) {
    return std::make_tuple(std::round((*pad)["pos"].Items()[0].Number()),
                           std::round((*pad)["pos"].Items()[1].Number()),
                           (*pad)["attribute"].String());
  };
  std::sort(pads.begin(), pads.end(),
            [&](const Json* a, const Json* b) { return key(a) < key(b); });
  return pads;
}

void ExpectSameFootprints(const Json& legacy, const Json& native) {
  const auto legacyFootprints = ByName(legacy["footprints"]);
  const auto nativeFootprints = ByName(native["footprints"]);
  ASSERT_EQ(legacyFootprints.size(), nativeFootprints.size());
  for (const auto& [name, footprint] : legacyFootprints) {
    const auto found = nativeFootprints.find(name);
    ASSERT_NE(found, nativeFootprints.end()) << name;
    const Json& other = *found->second;
    EXPECT_EQ((*footprint)["reference"].String(), other["reference"].String()) << name;
    EXPECT_EQ((*footprint)["value"].String(), other["value"].String()) << name;
    EXPECT_EQ((*footprint)["drawing_count"].Number(), other["drawing_count"].Number()) << name;
    std::map<std::string, double> kinds;
    std::map<std::string, double> otherKinds;
    for (const auto& [kind, count] : (*footprint)["drawings_by_kind"].Members()) {
      kinds[kind] = count.Number();
    }
    for (const auto& [kind, count] : other["drawings_by_kind"].Members()) {
      otherKinds[kind] = count.Number();
    }
    EXPECT_EQ(kinds, otherKinds) << name;
    std::vector<std::string> texts;
    std::vector<std::string> otherTexts;
    for (const Json& text : (*footprint)["texts"].Items()) {
      texts.push_back(text.String());
    }
    for (const Json& text : other["texts"].Items()) {
      otherTexts.push_back(text.String());
    }
    std::sort(texts.begin(), texts.end());
    std::sort(otherTexts.begin(), otherTexts.end());
    EXPECT_EQ(texts, otherTexts) << name;
    const auto pads = SortedPads(*footprint);
    const auto otherPads = SortedPads(other);
    ASSERT_EQ(pads.size(), otherPads.size()) << name;
    for (std::size_t i = 0; i < pads.size(); ++i) {
      const Json& a = *pads[i];
      const Json& b = *otherPads[i];
      const std::string what = name + " pad " + a["name"].String();
      for (const char* key : {"shape", "attribute", "drill_shape"}) {
        EXPECT_EQ(a[key].String(), b[key].String()) << what << " " << key;
      }
      // KiCad 6 keeps no number on a bare hole read from its own format.
      if (a["attribute"].String() != "HOLE") {
        EXPECT_EQ(a["name"].String(), b["name"].String()) << what;
      }
      std::vector<std::string> layers;
      std::vector<std::string> otherLayers;
      for (const Json& layer : a["layers"].Items()) {
        layers.push_back(layer.String());
      }
      for (const Json& layer : b["layers"].Items()) {
        otherLayers.push_back(layer.String());
      }
      EXPECT_EQ(layers, otherLayers) << what;
      for (const char* key : {"size", "drill", "offset", "pos"}) {
        ExpectClose(a[key], b[key], what + " " + key);
      }
      EXPECT_NEAR(a["orientation"].Number(), b["orientation"].Number(), 0.5) << what;
    }
  }
}

void ExpectBothLoadAlike(const Readings& readings) {
  ASSERT_EQ(readings.lib.exitCode, 0) << readings.lib.Explain();
  ASSERT_EQ(readings.mod.exitCode, 0) << readings.mod.Explain();
  ASSERT_EQ(readings.sym.exitCode, 0) << readings.sym.Explain();
  ASSERT_EQ(readings.pretty.exitCode, 0) << readings.pretty.Explain();
  ExpectSameSymbols(readings.lib.json, readings.sym.json);
  ExpectSameFootprints(readings.mod.json, readings.pretty.json);
}

TEST(Kicad6JudgeTest, TheChecksArePresent) {
  const std::filesystem::path checks(LORVENTA_KICAD_CHECKS);
  for (const char* tool : {"kicad-sym-check", "kicad-pretty-check"}) {
    EXPECT_TRUE(std::filesystem::exists(checks / tool))
        << (checks / tool) << " is missing: the native KiCad export has no judge";
  }
}

TEST(Kicad6JudgeTest, TheExampleLoadsAsItsLegacyExport) {
  const Readings readings = ReadBothExports(
      test::ReadWholeFile(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia"));
  ASSERT_NO_FATAL_FAILURE(ExpectBothLoadAlike(readings));
  EXPECT_EQ(readings.sym.json["symbol_count"].Number(), 4);
  EXPECT_EQ(readings.pretty.json["footprint_count"].Number(), 4);
}

TEST(Kicad6JudgeTest, TheMendedLibraryLoadsAsItsLegacyExport) {
  ExpectBothLoadAlike(ReadBothExports(Utf8ToCp1251(test::MmLibrary(test::kMends))));
}

class Kicad6RealWorldTest : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(Kicad6RealWorldTest, LoadsAsItsLegacyExport) {
  ExpectBothLoadAlike(ReadBothExports(test::ReadWholeFile(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Files,
                         Kicad6RealWorldTest,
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

}  // namespace
}  // namespace lorventa
