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
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace lorventa {
namespace {

using test::Json;
using test::KicadFixture;
using test::RunKicadCheck;
using test::Verdict;

// The outcome of one library exported twice and read by four KiCad checks: lib and mod judge the
// legacy files, sym and pretty the native ones. Tests compare the verdicts pairwise, lib with sym
// and mod with pretty; the logs, the .mod text and the re-saves serve the settings test, which
// looks at what the verdicts do not carry.
struct Readings {
  Verdict lib;
  Verdict mod;
  Verdict sym;
  Verdict pretty;
  std::string legacyLog;
  std::string nativeLog;
  std::string legacyMod;  // the .mod as written
  // KiCad's own re-save of what it read from the .lib and from the .kicad_sym.
  std::filesystem::path legacyResave;
  // Only the paths are kept here; TextHeights opens the files later, so they must still be on disk
  // when a test asks for text heights.
  std::filesystem::path nativeResave;
};

// Both exports of one library, with the settings of a first start changed by adjust, and what
// KiCad reads from each.
Readings ReadBothExports(const std::string& libraryText,
                         const std::function<void(Settings&)>& adjust = {}) {
  // Each export gets a fixture of its own, so the settings, output files and log of one run cannot
  // mix with the other's. The library text and the adjustment are the only things they share.
  KicadFixture legacy;
  KicadFixture native;
  if (!legacy.Read(libraryText) || !native.Read(libraryText)) {
    return {};
  }
  // An empty std::function tests as false, and calling one would throw; without an adjustment both
  // runs keep the fixture's settings.
  if (adjust) {
    adjust(legacy.settings);
    adjust(native.settings);
  }
  // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, so they do not
  // compile in a function that returns Readings. After a failed export the checks still run on
  // whatever was written.
  EXPECT_EQ(legacy.Run("lib"), ExportOutcome::Finished);
  EXPECT_EQ(native.Run("lib", ExportKicad6), ExportOutcome::Finished);
  const auto folder = test::JudgeFolder();
  for (const auto& [name, bytes] : legacy.output.files) {
    test::WriteWholeFile(folder / "legacy" / name, bytes);
  }
  // Folders come from the output's own list and are made before the files, so a folder that
  // received no file still exists when KiCad is pointed at it.
  for (const std::string& name : native.output.folders) {
    std::filesystem::create_directories(folder / "native" / name);
  }
  for (const auto& [name, bytes] : native.output.files) {
    test::WriteWholeFile(folder / "native" / name, bytes);
  }
  // Creates the re-save folder before the check starts and returns the options that name it. Only
  // the two symbol checks use it, because only symbol text heights are read back from a re-save.
  const auto keep = [](const std::filesystem::path& where) {
    std::filesystem::create_directories(where);
    return "--json --keep '" + where.string() + "'";
  };
  // The values fill Readings by position, in the order its members are declared. Several
  // neighbours share a type (two logs and the .mod text, then two paths), so a swapped pair would
  // compile and silently compare the wrong side; change both places together.
  return {RunKicadCheck("kicad-lib-check", folder / "legacy" / "lib.lib",
                        keep(folder / "legacy-resave")),
          RunKicadCheck("kicad-mod-check", folder / "legacy" / "lib.mod"),
          RunKicadCheck("kicad-sym-check", folder / "native" / "lib.kicad_sym",
                        keep(folder / "native-resave")),
          RunKicadCheck("kicad-pretty-check", folder / "native" / "lib.pretty"),
          legacy.LogText(),
          native.LogText(),
          legacy.File("lib.mod"),
          folder / "legacy-resave" / "kicad_resave.kicad_sym",
          folder / "native-resave" / "kicad_resave.kicad_sym"};
}

// Indexes the items of a JSON list by their "name", so two lists can be matched whatever order the
// tools report them in. The map points into the list, which must outlive it; of two items with the
// same name the later one wins.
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
  // Arrays such as a pad's position are compared element by element through recursion, down to
  // plain numbers. For a legacy 1234, a native 1234.5 is 0.5 away and passes, while 1235.5 is 1.5
  // away and fails.
  if (legacy.IsArray()) {
    // Fatal, because the loop below indexes both arrays by the legacy size.
    ASSERT_EQ(legacy.Items().size(), native.Items().size()) << what;
    for (std::size_t i = 0; i < legacy.Items().size(); ++i) {
      ExpectClose(legacy.Items()[i], native.Items()[i], what);
    }
    return;
  }
  EXPECT_LE(std::fabs(legacy.Number() - native.Number()), 1.0)
      << what << ": " << legacy.Text() << " vs " << native.Text();
}

// Puts pins in an order that does not depend on the file: by unit, then number, then name. Numbers
// compare as text, so "10" comes before "2"; that is harmless as long as both sides are sorted by
// this same function. The pointers lead into symbol, which must stay alive.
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

// Matches symbols by name and pins by their place in SortedPins. Texts, flags and counts must be
// equal, while pin positions and lengths go through ExpectClose. An ASSERT here leaves only this
// function, so the caller goes on.
void ExpectSameSymbols(const Json& legacy, const Json& native) {
  const auto legacySymbols = ByName(legacy["symbols"]);
  const auto nativeSymbols = ByName(native["symbols"]);
  // Equal sizes, together with finding each legacy name on the native side below, prove that both
  // sets of names are the same; a surplus native symbol would fail here.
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
    // Footprint filters are compared in the order KiCad reports them, unlike the pins, so a
    // reordered list counts as a difference.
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
    // Pins are paired by index from here on, so the counts must match first; otherwise
    // otherPins[i] could run past its end.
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

// Orders pads by position and attribute rather than by name, since a bare hole may have lost its
// name on the native side and would then sort elsewhere.
std::vector<const Json*> SortedPads(const Json& footprint) {
  std::vector<const Json*> pads;
  for (const Json& pad : footprint["pads"].Items()) {
    pads.push_back(&pad);
  }
  const auto key = [](const Json* pad) {
    // Rounding lets an exact native coordinate sort like the legacy whole number: 1234.4 and 1234
    // both give the key 1234. Without it, a fraction in x would decide the order before y was
    // looked at.
    return std::make_tuple(std::round((*pad)["pos"].Items()[0].Number()),
                           std::round((*pad)["pos"].Items()[1].Number()),
                           (*pad)["attribute"].String());
  };
  std::sort(pads.begin(), pads.end(),
            [&](const Json* a, const Json* b) { return key(a) < key(b); });
  return pads;
}

// The footprint counterpart of ExpectSameSymbols: footprints are matched by name and pads by their
// place in SortedPads. Numbers that the legacy format rounds go through ExpectClose, the rest must
// be equal.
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
    // Copied into maps so that one comparison covers both the kinds and their counts: a kind found
    // on one side only fails, even where the total drawing count agrees.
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
    // Sorting makes the order of the texts irrelevant, while a text that occurs twice must still
    // occur twice on the other side.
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
      // Compared with a tolerance of its own, half a unit, instead of the whole unit that
      // ExpectClose would allow.
      EXPECT_NEAR(a["orientation"].Number(), b["orientation"].Number(), 0.5) << what;
    }
  }
}

// Exit codes are checked first, so a file that KiCad refused is reported with the tool's
// explanation and not as a flood of differences. The legacy reading goes first in both
// comparisons, as the parameters expect.
void ExpectBothLoadAlike(const Readings& readings) {
  ASSERT_EQ(readings.lib.exitCode, 0) << readings.lib.Explain();
  ASSERT_EQ(readings.mod.exitCode, 0) << readings.mod.Explain();
  ASSERT_EQ(readings.sym.exitCode, 0) << readings.sym.Explain();
  ASSERT_EQ(readings.pretty.exitCode, 0) << readings.pretty.Explain();
  ExpectSameSymbols(readings.lib.json, readings.sym.json);
  ExpectSameFootprints(readings.mod.json, readings.pretty.json);
}

// Gives a missing native check a message of its own, apart from the load failures it would cause
// in the other tests.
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
  // A fatal assertion inside a helper ends only that helper. The wrapper ends the test as well, so
  // the counts below are not read from a failed load.
  ASSERT_NO_FATAL_FAILURE(ExpectBothLoadAlike(readings));
  // Fixed counts, because two exports that both lost the same symbol or footprint would still
  // agree with each other.
  EXPECT_EQ(readings.sym.json["symbol_count"].Number(), 4);
  EXPECT_EQ(readings.pretty.json["footprint_count"].Number(), 4);
}

TEST(Kicad6JudgeTest, TheMendedLibraryLoadsAsItsLegacyExport) {
  // The library text is put together as UTF-8 and converted to code page 1251 before it is read.
  // No wrapper is needed, as nothing follows the comparison.
  ExpectBothLoadAlike(ReadBothExports(Utf8ToCp1251(test::MmLibrary(test::kMends))));
}

// KiCad's re-saved symbol library read back: lists, bare atoms and quoted strings with KiCad's
// escapes are all that file holds.
struct Sexpr {
  // Tells the two forms apart: a list fills items and leaves atom empty, anything else fills atom
  // alone. Whether an atom was quoted in the file is not kept.
  bool list = false;
  std::string atom;
  std::vector<Sexpr> items;

  // The first atom of a list, which names it: "size" for (size 1.27 1.27). It returns a reference,
  // so the empty answer for atoms and empty lists needs an object that outlives the call, hence
  // the static.
  const std::string& Head() const {
    static const std::string kNone;
    return list && !items.empty() ? items[0].atom : kNone;
  }
  // The first direct child list with that head; deeper levels are not searched. The pointer holds
  // only while items stays unchanged.
  const Sexpr* Child(std::string_view head) const {
    for (const Sexpr& item : items) {
      if (item.Head() == head) {
        return &item;
      }
    }
    return nullptr;
  }
  // Counts from the head, which is item 0, so Atom(1) is the first value: "1.27" in (size 1.27
  // 1.27). Past the end, and for an item that is itself a list, the result is empty.
  std::string Atom(std::size_t at) const { return at < items.size() ? items[at].atom : ""; }
};

// Recursive descent: reads one item starting at at and leaves at just behind it. It returns false
// without consuming anything but white space when the text ends or a ')' comes next, which is how
// a nested call tells the list around it that there are no more items.
bool ReadSexpr(std::string_view text, std::size_t& at, Sexpr& out) {
  // The cast matters for the Cyrillic names in these files: their UTF-8 bytes can be negative as
  // char, and std::isspace is undefined for such values.
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
    ++at;
  }
  if (at >= text.size() || text[at] == ')') {
    return false;
  }
  if (text[at] == '(') {
    out.list = true;
    ++at;
    for (;;) {
      Sexpr item;
      if (!ReadSexpr(text, at, item)) {
        break;
      }
      out.items.push_back(std::move(item));
    }
    // The loop above stops both at ')' and at the end of the text; here only the first counts as a
    // complete list.
    if (at >= text.size()) {
      return false;
    }
    ++at;  // ')'
    return true;
  }
  if (text[at] == '"') {
    for (++at; at < text.size() && text[at] != '"'; ++at) {
      if (text[at] == '\\' && at + 1 < text.size()) {
        ++at;
      }
      out.atom.push_back(text[at]);
    }
    ++at;
    return true;
  }
  // A bare atom ends before a space or parenthesis and leaves it unread: in (size 1.27) the ')'
  // must remain for the enclosing list to close on.
  while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != '('
         && text[at] != ')') {
    out.atom.push_back(text[at++]);
  }
  return true;
}

// The height of a text whose effects are in item.
double FontHeight(const Sexpr& item) {
  // Walks item, effects, font, size and takes the first number after the head. If a link is
  // missing the result is -1, which no real height equals, so the gap shows up in the comparison.
  const Sexpr* effects = item.Child("effects");
  const Sexpr* font = effects != nullptr ? effects->Child("font") : nullptr;
  const Sexpr* size = font != nullptr ? font->Child("size") : nullptr;
  return size != nullptr ? std::stod(size->Atom(1)) : -1;
}

// The text heights KiCad keeps, in millimetres, keyed "SYMBOL property NAME", "SYMBOL pin NUMBER
// NAME name", "SYMBOL pin NUMBER NAME number" and "SYMBOL text TEXT".
std::map<std::string, double> TextHeights(const std::filesystem::path& resave) {
  const std::string text = test::ReadWholeFile(resave);
  std::size_t at = 0;
  Sexpr library;
  std::map<std::string, double> heights;
  // The function returns a map, so it cannot use ASSERT; it records the failure and hands back an
  // empty map, in which the test's later lookups find nothing.
  if (!ReadSexpr(text, at, library) || library.Head() != "kicad_symbol_lib") {
    ADD_FAILURE() << resave << " is no symbol library: " << text.substr(0, 200);
    return heights;
  }
  for (const Sexpr& symbol : library.items) {
    if (symbol.Head() != "symbol") {
      continue;
    }
    const std::string name = symbol.Atom(1);
    // Properties sit directly in the outer symbol, while pins and texts sit in the symbols nested
    // inside it. The keys use the outer name only, so the same text drawn in two nested symbols
    // shares one entry and the last one read stays.
    for (const Sexpr& item : symbol.items) {
      if (item.Head() == "property") {
        heights[name + " property " + item.Atom(1)] = FontHeight(item);
      }
      if (item.Head() != "symbol") {
        continue;
      }
      for (const Sexpr& drawn : item.items) {
        if (drawn.Head() == "text") {
          heights[name + " text " + drawn.Atom(1)] = FontHeight(drawn);
        } else if (drawn.Head() == "pin" && drawn.Child("number") != nullptr) {
          const std::string pin =
              name + " pin " + drawn.Child("number")->Atom(1) + " " + drawn.Child("name")->Atom(1);
          heights[pin + " name"] = FontHeight(*drawn.Child("name"));
          heights[pin + " number"] = FontHeight(*drawn.Child("number"));
        }
      }
    }
  }
  return heights;
}

// Finds a pin by symbol, number and unit together, and returns nullptr if there is none. The
// result points into symbols, which must outlive it.
const Json* PinOf(const Json& symbols,
                  const std::string& symbol,
                  const std::string& number,
                  int unit) {
  for (const Json& item : symbols.Items()) {
    if (item["name"].String() != symbol) {
      continue;
    }
    for (const Json& pin : item["pins"].Items()) {
      if (pin["number"].String() == number && pin["unit"].Number() == unit) {
        return &pin;
      }
    }
  }
  return nullptr;
}

// The numbered lines of a log, in order.
std::vector<std::string> NumberedLines(const std::string& log) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    // Moves end past the line feed, so each line keeps its terminator, which the refusal texts
    // compared later include; a last line without one runs to the end of the log.
    end = end == std::string::npos ? log.size() : end + 1;
    const std::string line = log.substr(start, end - start);
    // A line counts as numbered if it starts with a digit and has a colon followed by a tab
    // somewhere in it; all others are dropped.
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))
        && line.find(":\t") != std::string::npos) {
      lines.push_back(line);
    }
    start = end;
  }
  return lines;
}

// The example with the KiCad settings moved off their first-start values in every way that
// changes the output: "2,5 --> 2.54" off (so the example's whole mils stay whole mils), pins
// lengthened by 2.54 mm, every forced text height and the silk width changed, and parts without
// a module or a symbol refused.
void OffDefaultSettings(Settings& settings) {
  settings.SetFlag(FlagSetting::KI_P2_5__2_54, false);
  settings.SetFlag(FlagSetting::KI_OnCompPinLengthChange, true);
  // The fixed length goes off and the increment on, so pins grow by the amount set below: 2,54 mm
  // is 100 mil, which turns a 200 mil pin into the 300 mil expected by the test. The real settings
  // are given as text with a decimal comma.
  settings.SetFlag(FlagSetting::KI_OnCompPinLengthFix, false);
  settings.SetFlag(FlagSetting::KI_OnCompPinLengthIncrement, true);
  settings.SetRealText(RealSetting::KI_CompPinLengthIncrement, "2,54");
  settings.SetRealText(RealSetting::KI_CompRefDesHeightDef, "2,54");
  settings.SetRealText(RealSetting::KI_CompTypeHeightDef, "1,524");
  settings.SetRealText(RealSetting::KI_CompPinDesHeightDef, "1,016");
  settings.SetRealText(RealSetting::KI_CompPinNameHeightDef, "2,032");
  settings.SetRealText(RealSetting::KI_CompTextHeightDef, "1,778");
  settings.SetRealText(RealSetting::KI_LineSilkDef, "0,381");
  settings.SetFlag(FlagSetting::KI_CompWOMod, false);
  settings.SetFlag(FlagSetting::KI_CompWOSymbol, false);
}

TEST(Kicad6JudgeTest, TheKicadSettingsReachBothExportsAlike) {
  const Readings readings =
      ReadBothExports(test::ReadWholeFile(std::filesystem::path(LORVENTA_EXAMPLES) / "example.lia"),
                      OffDefaultSettings);
  ASSERT_NO_FATAL_FAILURE(ExpectBothLoadAlike(readings));

  // LED_RED names a cell the library lacks, MOUNT has no gate: both refused, in both runs.
  for (const Verdict* symbols : {&readings.lib, &readings.sym}) {
    std::vector<std::string> names;
    for (const Json& symbol : symbols->json["symbols"].Items()) {
      names.push_back(symbol["name"].String());
    }
    std::sort(names.begin(), names.end());
    // Of the example's four symbols two remain. The names are sorted by bytes: after the shared
    // first letter, the digit 1 comes before the lead byte of a Cyrillic letter, so К155ЛА3 stands
    // first.
    EXPECT_EQ(names, (std::vector<std::string>{"К155ЛА3", "КД522"}));
  }
  const std::vector<std::string> lines = NumberedLines(readings.legacyLog);
  // Whole lines are compared, numbers and order included, so both exports must report the same
  // things in the same sequence.
  EXPECT_EQ(lines, NumberedLines(readings.nativeLog));
  for (const char* refusal :
       {"\tКомпонент \"LED_RED\" не имеет корпуса, в настройках такие компоненты выводить "
        "запрещено.\r\n",
        "\tКомпонент \"MOUNT\" не имеет ни одного УГО, в настройках такие компоненты выводить "
        "запрещено.\r\n"}) {
    // Each refusal must end exactly one line: zero would mean the part was let through silently,
    // two that it was reported twice. ends_with leaves out the varying number in front.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.ends_with(refusal); }),
              1)
        << refusal << readings.legacyLog;
  }

  // Every pin 100 mil longer, its connection end (the far end of the P-CAD pin) moved out by
  // that: NAND2's inputs reach left from x = 0 to -200 and its output right from 400 to 600,
  // POWER's pins up from 0 to 100 and down from -300 to -400, the diode's left from 0 to -100 and
  // right from 200 to 300. No far end lies at the origin, so no unit moves. Pins carry their pad
  // numbers (the cell maps part pin 14 to pad 8).
  struct Pin {
    const char* symbol;
    const char* number;
    int unit;
    double length;
    double x;
    double y;
  };
  std::vector<Pin> pins;
  int unit = 0;
  for (const auto& gate : std::vector<std::vector<const char*>>{
           {"1",  "2",  "3" },
           {"4",  "5",  "6" },
           {"9",  "10", "8" },
           {"12", "13", "11"}
  }) {
    // Raised before use, so the four gates become units 1 to 4 and the power pins below belong to
    // unit 5. In each gate the first two numbers are the inputs and the third is the output.
    ++unit;
    pins.push_back({"К155ЛА3", gate[0], unit, 300, -300, 0});
    pins.push_back({"К155ЛА3", gate[1], unit, 300, -300, -200});
    // The output ended at x = 600 and moves right by 100 to 700; the inputs above went from -200
    // to -300. Lengths grow from 200 to 300, while y stays as it was, because these pins lie flat.
    pins.push_back({"К155ЛА3", gate[2], unit, 300, 700, -100});
  }
  // The power pins stand upright, so here y moves: 100 becomes 200 and -400 becomes -500, each
  // with its length going from 100 to 200.
  pins.push_back({"К155ЛА3", "8", 5, 200, 0, 200});
  pins.push_back({"К155ЛА3", "7", 5, 200, 0, -500});
  pins.push_back({"КД522", "A", 1, 200, -200, 0});
  pins.push_back({"КД522", "K", 1, 200, 400, 0});
  for (const Verdict* symbols : {&readings.lib, &readings.sym}) {
    for (const Pin& expected : pins) {
      const std::string what = std::string(expected.symbol) + " pin " + expected.number + " in "
                               + symbols->json["file"].String();
      const Json* pin =
          PinOf(symbols->json["symbols"], expected.symbol, expected.number, expected.unit);
      // Fatal, because the pointer is dereferenced right below.
      ASSERT_NE(pin, nullptr) << what;
      EXPECT_NEAR((*pin)["length_mil"].Number(), expected.length, 0.01) << what;
      EXPECT_NEAR((*pin)["x_mil"].Number(), expected.x, 0.01) << what;
      EXPECT_NEAR((*pin)["y_mil"].Number(), expected.y, 0.01) << what;
    }
  }

  // The forced heights as KiCad keeps them: RefDes 2.54 mm, other fields from attributes 1.524,
  // pin numbers 1.016, pin names 2.032, free texts 1.778.
  const auto heights = TextHeights(readings.legacyResave);
  const auto nativeHeights = TextHeights(readings.nativeResave);
  ASSERT_EQ(heights.size(), nativeHeights.size());
  for (const auto& [key, height] : heights) {
    const auto found = nativeHeights.find(key);
    ASSERT_NE(found, nativeHeights.end()) << key;
    EXPECT_NEAR(found->second, height, 1e-3) << key;
  }
  const std::map<std::string, double> forced = {
      {"К155ЛА3 property Reference",                  2.54 },
      {"К155ЛА3 property Производитель", 1.524},
      {"К155ЛА3 text И-НЕ",                        1.778},
      {"К155ЛА3 text +5 В",                          1.778},
      {"К155ЛА3 pin 1 A number",                      1.016},
      {"К155ЛА3 pin 1 A name",                        2.032},
      {"К155ЛА3 pin 8 VCC number",                    1.016},
      {"К155ЛА3 pin 8 VCC name",                      2.032},
      {"КД522 pin K K number",                         1.016},
      {"КД522 pin K K name",                           2.032},
  };
  // Looking only at the legacy heights is enough, since the loop above has already tied each of
  // them to its native partner.
  for (const auto& [key, height] : forced) {
    const auto found = heights.find(key);
    ASSERT_NE(found, heights.end()) << key;
    EXPECT_NEAR(found->second, height, 1e-3) << key;
  }

  // Silk lines, arcs and circles 0.381 mm wide: 150 deci-mils, in KiCad's reading of the native
  // footprints and in the legacy records (whose widths the legacy check does not report).
  int silk = 0;
  for (const Json& footprint : readings.pretty.json["footprints"].Items()) {
    for (const Json& shape : footprint["shapes"].Items()) {
      const double layer = shape["layer"].Number();
      // Silk is numbered 36 and 37 in this reading, but 20 and 21 in the .mod records below.
      // Polygons are left out, as the legacy loop counts only DS, DA and DC records.
      if ((layer == 36 || layer == 37) && shape["kind"].String() != "Polygon") {
        ++silk;
        EXPECT_NEAR(shape["width"].Number(), 150, 0.01) << footprint["name"].String();
      }
    }
  }
  // Without this, a reading that contained no silk at all would pass, as the width check above
  // would never run.
  EXPECT_GT(silk, 0);
  int legacySilk = 0;
  std::istringstream mod(readings.legacyMod);
  std::string line;
  while (std::getline(mod, line)) {
    std::istringstream words(line);
    // Splitting at white space also drops a carriage return that getline leaves at the end of a
    // line, so the last word is the bare layer number.
    std::vector<std::string> t{std::istream_iterator<std::string>(words),
                               std::istream_iterator<std::string>()};
    // The layer is the last word and the width the one before it, so both are taken from the end;
    // that works for all three record types, whatever number of coordinates precedes them.
    if (t.size() >= 7 && (t[0] == "DS" || t[0] == "DA" || t[0] == "DC")
        && (t.back() == "20" || t.back() == "21")) {
      ++legacySilk;
      EXPECT_EQ(t[t.size() - 2], "150") << line;
    }
  }
  // Equal counts show that neither loop overlooked silk shapes the other one found.
  EXPECT_EQ(legacySilk, silk);
}

// Carries no state; it exists so that each real-world file becomes a test of its own with the path
// as its parameter.
class Kicad6RealWorldTest : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(Kicad6RealWorldTest, LoadsAsItsLegacyExport) {
  ExpectBothLoadAlike(ReadBothExports(test::ReadWholeFile(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Files,
                         Kicad6RealWorldTest,
                         testing::ValuesIn(test::RealWorldFiles()),
                         [](const testing::TestParamInfo<std::filesystem::path>& file) {
                           // gtest accepts only letters, digits and underscores in a parameter
                           // name, so "a-b.lia" becomes "a_b_lia". Names must also be unique
                           // within the suite, so files have to differ in more than the replaced
                           // characters.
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
