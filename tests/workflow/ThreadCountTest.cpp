// Every export builds its records on as many threads as it is given (Expedition, PADS, KiCad
// and KiCad 6 here; the image set beside the Qt canvas), and what it leaves behind is the same
// for every number: the files byte for byte, the folders, the log, the calls to the
// person, the closing text and the library itself. Each library and target runs at 1, 2 and 8
// threads; the runs at 2 and 8 must equal the run at 1. The libraries: the bundled example, the
// real files, and generated ones with the oddities that make the exports log and decide item by
// item (pad shapes no target knows, blanks in names, pins of many lengths). The second set of
// settings merges names through the filters, so later items find their names taken, and turns
// on every option that changes the library or forces a size.
#include "LibraryGenerator.h"
#include "core/Cp1251.h"
#include "export/common/MemoryOutputFolder.h"
#include "export/expedition/ExpeditionExport.h"
#include "export/kicad/KicadExport.h"
#include "export/kicad6/Kicad6Export.h"
#include "export/pads/PadsExport.h"
#include "settings/TargetSettings.h"
#include "support/CaseName.h"
#include "support/ScriptedHost.h"
#include "support/TempPath.h"
#include "workflow/OpenLibrary.h"
#include "workflow/PinNameAgreementCommand.h"
#include "workflow/SaveCommand.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace lorventa {
namespace {

namespace fs = std::filesystem;

// 2026-12-22 09:30:05 UTC; every reading of the clock is one second later than the one before,
// so a timestamp taken out of order would show.
constexpr std::time_t kMoment = 1797931805;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fails the test when the person is called from any thread but the one that runs the command.
class CallingThreadHost : public test::ScriptedHost {
 public:
  void SetStatusText(std::string_view text) override {
    Check();
    ScriptedHost::SetStatusText(text);
  }
  void Repaint() override {
    Check();
    ScriptedHost::Repaint();
  }
  void SetProgressMax(int maximum) override {
    Check();
    ScriptedHost::SetProgressMax(maximum);
  }
  void SetProgressPosition(int position) override {
    Check();
    ScriptedHost::SetProgressPosition(position);
    calls.push_back("position: " + std::to_string(position));
  }
  void StepProgress() override {
    Check();
    ScriptedHost::StepProgress();
  }

 private:
  void Check() const { EXPECT_EQ(std::this_thread::get_id(), mThread); }
  std::thread::id mThread = std::this_thread::get_id();
};

// The same for the output folder: files are created, written and closed by the calling thread.
class CallingThreadFolder : public MemoryOutputFolder {
 protected:
  bool Exists(std::string_view relative) const override {
    EXPECT_EQ(std::this_thread::get_id(), mThread);
    return MemoryOutputFolder::Exists(relative);
  }
  std::unique_ptr<OutputSink> Open(std::string_view relative) override {
    EXPECT_EQ(std::this_thread::get_id(), mThread);
    return MemoryOutputFolder::Open(relative);
  }

 private:
  std::thread::id mThread = std::this_thread::get_id();
};

struct RunResult {
  std::string outcome;
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  std::string log;
  std::vector<std::string> calls;
  int progressPosition = 0;
  std::string closingText;
  std::vector<std::string> libraryAttrs;  // cells' and parts' attributes after the run
  int clockReadings = 0;
};

using LibraryMaker = std::function<fs::path(const fs::path& folder)>;

fs::path CopyInto(const fs::path& source, const fs::path& folder) {
  const fs::path copy = folder / source.filename();
  fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
  return copy;
}

LibraryMaker Copied(fs::path source) {
  return [source](const fs::path& folder) { return CopyInto(source, folder); };
}

LibraryMaker Generated(std::size_t bytes, bool symbolsAndParts, unsigned seed) {
  return [=](const fs::path& folder) {
    bench::GeneratorOptions options;
    options.targetBytes = bytes;
    options.symbolsAndParts = symbolsAndParts;
    options.seed = seed;
    options.oddities = true;
    const std::string text = bench::GenerateLibrary(options);
    const fs::path path = folder / "generated.lia";
    std::ofstream(path, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
  };
}

enum class Target { Expedition, Pads, Kicad, Kicad6 };
enum class Variant { Defaults, MergedNamesAndCapitals };

// Digits become '0' in every name filter: items that differ only in their numbers meet.
void MergeNamesAndForceEverything(Settings& settings) {
  CharTable digits;
  for (char c = '1'; c <= '9'; ++c) {
    digits.push_back({std::string(1, c), "0"});
  }
  for (const SettingsTarget target :
       {SettingsTarget::Expedition, SettingsTarget::Pads, SettingsTarget::Kicad}) {
    const TargetNameFilters& filters = SettingsOf(target).filters;
    for (const auto& table : {filters.fileName, filters.padName, filters.cellName,
                              filters.symbolName, filters.symbolPinName, filters.partName}) {
      if (table) {
        settings.Table(*table) = digits;
      }
    }
  }
  for (const FlagSetting flag :
       {FlagSetting::MG_OnCellAttrUp, FlagSetting::MG_GateSwapEnable, FlagSetting::MG_OnLineSilkDef,
        FlagSetting::MG_OnLineAssyDef, FlagSetting::MG_OnSymbolPinNameHeightDef,
        FlagSetting::MG_OnSymbolPinDesHeightDef, FlagSetting::PS_OnCellAttrUp,
        FlagSetting::PS_OnPartAttrUp, FlagSetting::PS_OnLineSilkDef, FlagSetting::PS_OnLineAssyDef,
        FlagSetting::PS_OnSymbolLineWidthDef, FlagSetting::PS_P2_5__2_54}) {
    settings.SetFlag(flag, true);
  }
  settings.SetChoice(ChoiceSetting::MG_Units, 2);
  settings.SetChoice(ChoiceSetting::PS_Units, 1);
}

RunResult ExportAt(const LibraryMaker& make, Target target, Variant variant, unsigned threads) {
  const fs::path folder = test::TestTempPath("_" + std::to_string(threads));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path library = make(folder);

  RunResult run;
  Document document;
  document.threads = threads;
  if (variant == Variant::MergedNamesAndCapitals) {
    MergeNamesAndForceEverything(document.settings);
  }
  CallingThreadHost host;
  const auto opened = OpenLibrary(document, library, host);
  EXPECT_TRUE(opened && opened->complete) << library;
  if (!opened || !opened->complete) {
    return run;
  }

  BeginSaveCommand(document);
  CallingThreadFolder output;
  const std::thread::id caller = std::this_thread::get_id();
  ExportJob job{document.library,
                document.selection,
                document.settings,
                document.log,
                output,
                host,
                "out",
                {}};
  job.threads = threads;
  job.clock = [&] {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    return kMoment + run.clockReadings++;
  };
  ExportResult result = ExportOutcome::Finished;
  if (target == Target::Expedition) {
    if (auto agreed = AgreePinNamesForExpedition(document, host); !agreed) {
      ADD_FAILURE() << agreed.error().message;
    }
    result = ExportExpedition(job);
  } else if (target == Target::Pads) {
    result = pads::ExportPads(job);
  } else if (target == Target::Kicad) {
    result = ExportKicad(job);
  } else {
    result = ExportKicad6(job);
  }
  document.log.Flush();

  run.outcome =
      result ? std::to_string(static_cast<int>(*result)) : "fatal: " + result.error().message;
  run.files = output.files;
  run.folders = output.folders;
  run.log = ReadFile(document.log.Path());
  run.calls = host.calls;
  run.progressPosition = host.progressPosition;
  run.closingText = job.closingText;
  for (const auto* attrs : {&document.library.cellAttrs, &document.library.partAttrs}) {
    for (const Attr& attr : *attrs) {
      run.libraryAttrs.push_back(attr.name + "=" + attr.value);
    }
  }
  return run;
}

struct LibraryCase {
  const char* name;
  LibraryMaker make;
};

struct ThreadCase {
  std::string name;
  LibraryMaker make;
  Target target;
  Variant variant;
};

std::vector<ThreadCase> Cases() {
  const fs::path realWorld = LORVENTA_REALWORLD;
  std::vector<LibraryCase> libraries;
  libraries.push_back({"example", Copied(fs::path(LORVENTA_EXAMPLES) / "example.lia")});
  libraries.push_back({"board", Copied(realWorld / "AngryTroll_i8048_board__8048_board.PCB")});
  libraries.push_back({"schematic", Copied(realWorld / "AngryTroll_i8048_board__8048_board.SCH")});
  libraries.push_back({"zxinet", Copied(realWorld / "lvd2_zxnet_usb__revC_zxinet.sch")});
  libraries.push_back({"generated", Generated(1 << 20, true, 7)});
  libraries.push_back({"generated_patterns", Generated(400 << 10, false, 11)});
  const std::vector<std::pair<const char*, Target>> targets = {
      {"expedition", Target::Expedition},
      {"pads",       Target::Pads      },
      {"kicad",      Target::Kicad     },
      {"kicad6",     Target::Kicad6    },
  };
  const std::vector<std::pair<const char*, Variant>> variants = {
      {"defaults",     Variant::Defaults              },
      {"merged_names", Variant::MergedNamesAndCapitals},
  };
  std::vector<ThreadCase> cases;
  for (const LibraryCase& library : libraries) {
    for (const auto& [targetName, target] : targets) {
      for (const auto& [variantName, variant] : variants) {
        cases.push_back({std::string(library.name) + "_" + targetName + "_" + variantName,
                         library.make, target, variant});
      }
    }
  }
  return cases;
}

class ThreadCountTest : public testing::TestWithParam<ThreadCase> {
 protected:
  static void SetUpTestSuite() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
};

TEST_P(ThreadCountTest, EveryNumberOfThreadsLeavesWhatOneThreadLeaves) {
  const ThreadCase& c = GetParam();
  const RunResult one = ExportAt(c.make, c.target, c.variant, 1);
  ASSERT_FALSE(one.files.empty());
  EXPECT_FALSE(one.log.empty());
  for (const unsigned threads : {2u, 8u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const RunResult many = ExportAt(c.make, c.target, c.variant, threads);
    EXPECT_EQ(many.outcome, one.outcome);
    EXPECT_EQ(many.folders, one.folders);
    ASSERT_EQ(many.files.size(), one.files.size());
    for (const auto& [name, bytes] : one.files) {
      const auto found = many.files.find(name);
      ASSERT_NE(found, many.files.end()) << name;
      // Not EXPECT_EQ: a difference in a file of megabytes would flood the output.
      EXPECT_TRUE(found->second == bytes) << name << " differs";
    }
    EXPECT_TRUE(many.log == one.log) << "the log differs:\n" << Cp1251ToUtf8(many.log);
    EXPECT_EQ(many.calls, one.calls);
    EXPECT_EQ(many.progressPosition, one.progressPosition);
    EXPECT_EQ(many.closingText, one.closingText);
    EXPECT_EQ(many.libraryAttrs, one.libraryAttrs);
    EXPECT_EQ(many.clockReadings, one.clockReadings);
  }
}

INSTANTIATE_TEST_SUITE_P(LibrariesAndTargets,
                         ThreadCountTest,
                         testing::ValuesIn(Cases()),
                         test::CaseName());

}  // namespace
}  // namespace lorventa
